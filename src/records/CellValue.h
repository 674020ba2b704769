#pragma once

#include <QString>
#include <QVariant>

namespace db {
struct FieldInfo;
}

// The value a text typed into a grid cell (or edited in the text window)
// stands for, in the one form the grid shows whatever the user's regional
// settings: numbers with a point, ISO dates and times, True/False.
struct CellValue {
    bool ok = false;
    QVariant value;  // invalid for NULL
    QString error;   // why the text is not a value of the field's type
};

// Parses text for a field of the given type. An empty text is NULL, except in
// a text field, where it is the empty text. Texts and unknown types are taken
// as they are.
CellValue ParseCellText(const db::FieldInfo& field, const QString& text);

// True when a control character typed into the grid reaches the cell:
// Backspace, Tab, Enter and Escape, and Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z
// (copy, paste, cut and undo). Others (below 32) are dropped, so the window's
// Ctrl shortcuts never type into a cell. Characters from 32 up always pass.
bool KeepsTypedCharacter(int code);
