/*
 * Copies the help folder from globals().paths, which must be set first.
 */
#include "app/HelpFile.h"

#include "app/AppGlobals.h"

void InitHelpFile() {
    globals().helpFile = globals().paths.helpFolder();
}
