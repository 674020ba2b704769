/*
 * Passes each event to the witness, if one is set, and then to Qt's accessibility bridge.
 */
#include "app/ui/ScreenReader.h"

#include <QAccessible>

namespace {

// Built on first use, so the order of static initialisation does not matter.
std::function<void(QAccessibleEvent&)>& witness() {
    static std::function<void(QAccessibleEvent&)> w;
    return w;
}

}  // namespace

bool ScreenReaderListens() {
    return QAccessible::isActive() || witness();
}

void TellScreenReader(QAccessibleEvent& event) {
    if (witness())
        witness()(event);
    QAccessible::updateAccessibility(&event);
}

void SetScreenReaderWitness(std::function<void(QAccessibleEvent&)> w) {
    witness() = std::move(w);
}
