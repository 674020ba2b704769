#!/usr/bin/env bash
# Builds the Debian package of Dorvex from the build in ./build (or
# $DORVEX_BUILD_DIR) and checks it with lintian:
#   scripts/package.sh            -> build/package/dorvex_<version>_<arch>.deb
# Only the program's own targets are built; the tests need not be.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DORVEX_BUILD_DIR:-$top/build}
jobs=${DORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs" --target dorvex dorvex_sqlite dorvex_postgres dorvex_odbc dorvex_keyring dorvex_xlsx dorvex_help dorvex_icons \
  dorvex_docs dorvex_sample
out="$build/package"
mkdir -p "$out"
(cd "$build" && cpack --config CPackConfig.cmake -B "$out")
deb=$(ls -t "$out"/dorvex_*.deb | head -n 1)
echo "Package: $deb"
if command -v lintian >/dev/null 2>&1; then
  # Errors fail the script; warnings are shown.
  lintian --fail-on error "$deb"
else
  echo "lintian is not installed; the package was not checked" >&2
fi
