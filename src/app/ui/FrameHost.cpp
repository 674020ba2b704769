/*
 * Keeps the one frame pointer, without owning it, for child windows.
 */
#include "app/ui/FrameHost.h"

namespace {

FrameHost* gHost = nullptr;

}  // namespace

FrameHost* frameHost() {
    return gHost;
}

void setFrameHost(FrameHost* host) {
    gHost = host;
}
