#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a
# database server start a private one on loopback and stop it themselves.
#
#   scripts/test.sh             the usual build, in ./build ($DORVEX_BUILD_DIR)
#   scripts/test.sh --sanitize  the same suite built with clang under
#                               AddressSanitizer and UndefinedBehaviorSanitizer,
#                               in ./build-sanitize ($DORVEX_SANITIZE_BUILD_DIR),
#                               with the fuzz targets (scripts/fuzz.sh)
# DORVEX_JOBS sets the number of build and test jobs (default: all cores).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
jobs=${DORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}

"$top/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
if [ "$sanitize" -eq 0 ]; then
  build=${DORVEX_BUILD_DIR:-$top/build}
  DORVEX_BUILD_DIR=$build "$top/scripts/build.sh"
else
  build=${DORVEX_SANITIZE_BUILD_DIR:-$top/build-sanitize}
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDORVEX_SANITIZE=ON -DDORVEX_BUILD_FUZZ=ON -DDORVEX_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" -j "$jobs"
  # shellcheck source=sanitize/environment.sh
  source "$top/scripts/sanitize/environment.sh"
fi
cd "$build"
# Every test runs once: a test that fails only sometimes is a fault to find.
ctest --output-on-failure -j "$jobs" --timeout 600
