#pragma once

// Lets the clipboard tags read the system clipboard's plain text. Start-up
// calls it once; until then the clipboard tags find the clipboard empty.
void InstallTagClipboardReader();
