#pragma once

// Makes the Text window readable by a screen reader: its large-text view
// (TextWindowView) answers as a read-only text, from its own lines, and the
// window leaves its hidden text box out of the accessible tree. Installed
// once, by the first Text window or view made.
void InstallTextWindowAccessibility();
