/*
 * Owns the one installed prompter: setPrompter must run before prompter(), and installing another
 * destroys the previous one.
 */
#include "app/Prompter.h"

#include <stdexcept>

namespace {
std::unique_ptr<Prompter>& slot() {
    static std::unique_ptr<Prompter> p;
    return p;
}
}  // namespace

Prompter& prompter() {
    if (!slot())
        throw std::logic_error("no prompter installed");
    return *slot();
}

void setPrompter(std::unique_ptr<Prompter> p) { slot() = std::move(p); }
