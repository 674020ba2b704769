#pragma once

// Makes the completion list readable by a screen reader: a list with an item
// per choice it offers (named by the choice's text, selected and focused on
// the current one), so a reader says the choice and its place among them.
// Installed once, by the first completion list made.
void InstallCompletionListAccessibility();
