#pragma once

#include <QString>

// Small helpers for the private database servers the tests start.

// A TCP port on 127.0.0.1 that was free a moment ago; 0 when none could be
// had. The caller retries when another process takes it first.
int freeLoopbackPort();

// A random password of letters and digits (no characters that need quoting
// in a connection string or SQL literal).
QString randomTestPassword(int length = 24);
