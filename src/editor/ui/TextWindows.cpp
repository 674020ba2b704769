#include "editor/ui/TextWindows.h"

// Placeholder until the Text window and the text prompt exist.
bool ShowText(int, QString&, const QString&, double, double, bool, bool) { return false; }

bool GetText(int, const QString&, QString&) { return false; }
