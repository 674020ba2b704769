#pragma once

// Copies the program's help pages (help/pages of the source tree) into the
// test's help folder, globals().helpFile, so that the help commands find them.
void InstallHelpPages();

class QWidget;
class QString;

// Gives target the focus, presses F1 on it and checks that the help viewer
// shows page; closes the viewer again.
void ExpectF1OpensPage(QWidget* target, const QString& page);
