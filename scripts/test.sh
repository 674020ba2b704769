#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a
# database server start a private one on loopback and stop it themselves.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DORVEX_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# Every test runs once: a test that fails only sometimes is a fault to find.
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600
