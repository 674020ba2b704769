#pragma once

// Sets the application help file (globals().helpFile): the folder of help
// pages, next to the executable or in the installed share/dorvex/help.
void InitHelpFile();
