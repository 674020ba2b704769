#pragma once

#include <QChar>
#include <QString>

// Bits of the form argument of TagText: the menus pass their item index.
inline constexpr int TagFormQuoted = 1;  // "*" instead of "%"
inline constexpr int TagFormSet = 2;     // "{...}" instead of "<...>"

// The text of a tag for the insertion menus, e.g. TagText("ID", 2, '=') is
// "{%=ID%}" and TagText("", 0, '^') is "<%^%>".
QString TagText(const QString& name, int form, QChar typeChar);
