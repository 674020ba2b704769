#pragma once

class dlgAsync;

// The progress dialog of the Database windows a benchmark makes without a
// frame. Made when first asked for; UnloadBenchProgress ends its run and
// deletes it.
dlgAsync& BenchProgress();
void UnloadBenchProgress();
