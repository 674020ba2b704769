#pragma once

class dlgAsync;

// The progress dialog of the Database windows and dialogs a test makes on
// its own, without a frame (a frame has its own: frmMDI::progressDialog).
// Made when first asked for; UnloadTestProgress ends its run and deletes it,
// so the next test starts with a fresh one.
dlgAsync& TestProgress();
void UnloadTestProgress();
