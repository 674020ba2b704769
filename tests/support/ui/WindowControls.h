#pragma once

#include <gtest/gtest.h>
#include <QObject>
#include <QString>

// A window's control, menu or menu item found by its object name, as the
// window names it; a missing one fails the test.
template <class T>
T* Control(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "the window has no " << name;
    return found;
}
