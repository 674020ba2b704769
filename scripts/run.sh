#!/usr/bin/env bash
# Installs what is missing, builds, and starts Dorvex.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DORVEX_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
if [ -x "$top/scripts/first-run.sh" ]; then
  "$top/scripts/first-run.sh" "$build/bin"
fi
exec "$build/bin/dorvex"
