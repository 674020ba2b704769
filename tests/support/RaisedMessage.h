#pragma once

#include "app/AppError.h"

#include <QString>

#include <functional>

// The description of the AppError that action raises, or "<nothing raised>",
// so a test can compare a message in one expectation.
inline QString raisedMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& e) {
        return e.description();
    }
    return QStringLiteral("<nothing raised>");
}
