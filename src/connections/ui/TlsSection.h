#pragma once

#include "connections/TlsFields.h"

#include <QList>
#include <QString>

class QGroupBox;
class QWidget;

// The TLS section of a connection form: a group box of the given fields, each
// labelled; a file field has a browse button "..." beside it that opens the
// open dialog over it (through the prompter), a pass phrase is masked. The
// controls carry the fields' names, so the forms read and write them like
// their other fields.
QGroupBox* NewTlsSection(QWidget* parent, const QString& title,
                         const QList<TlsFields::Field>& fields);
