#pragma once

// Sets the application help file: the folder of help pages next to the
// executable (globals().helpFile).
void InitHelpFile();
