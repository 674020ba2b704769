#pragma once

#include <functional>

class QWidget;

// Runs action once, as soon as the window has painted for the first time, so
// that what it opens (a modal dialog) appears over a drawn window.
void AfterFirstPaint(QWidget* window, std::function<void()> action);
