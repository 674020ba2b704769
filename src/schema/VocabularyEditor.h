#pragma once

// Edit > Vocabulary...: the custom words in the Text window, one a line;
// confirming replaces the "_Global" list and rewrites the vocabulary file
// (a write failure is shown in a critical box), cancelling changes nothing.
void EditVocabulary();
