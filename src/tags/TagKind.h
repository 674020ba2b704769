#pragma once

#include <QtGlobal>

// Bit set of the tag types met in a statement. The substitution adds bits to
// its caller's value; the history keeps it to colour its resubstitute buttons.
using TagKind = qint32;

inline constexpr TagKind TagKindField = 1;      // "=": a field of the shown records
inline constexpr TagKind TagKindStored = 2;     // "?": a stored tag
inline constexpr TagKind TagKindClipboard = 4;  // "^": the clipboard text
