#pragma once

#include <QString>

class HelpViewer;

// The help commands. They open the help viewer on the application help file
// (globals().helpFile, a folder of pages); a missing folder, page or topic is
// ignored without a message.
void HelpContents();
void HelpIndex();
void HelpTopic(int helpContext);

// Opens a topic of the given help folder.
void ShowHelpTopic(const QString& helpFile, int helpContext);

// The open help viewer, or nullptr; CloseHelp closes and deletes it.
HelpViewer* CurrentHelpViewer();
void CloseHelp();
