#!/usr/bin/env bash
# Runs the fuzz targets of the sanitizer build (scripts/test.sh --sanitize
# builds them) for a number of seconds each, starting from the seeds in
# fuzz/corpus/<target>/. An input that crashes a target is kept in
# <build>/fuzz/artifacts/ and fails the run.
#
#   scripts/fuzz.sh [seconds] [target...]   default: 60 seconds, every target
#   targets: ConnectionString SchemaFile SettingsFile SqlFile TagText
#            VocabularyFile
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DORVEX_SANITIZE_BUILD_DIR:-$top/build-sanitize}
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$top"/fuzz/*Fuzz.cpp; do
    name=$(basename "$f" Fuzz.cpp)
    targets+=("$name")
  done
fi
# shellcheck source=sanitize/environment.sh
source "$top/scripts/sanitize/environment.sh"
# Leaks are reported once at the end of a run, not per input.
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe is missing (build with scripts/test.sh --sanitize)" >&2
    exit 2
  fi
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "$top/fuzz/corpus/$name" ]; then
    cp -r "$top/fuzz/corpus/$name/." "$corpus/"
  fi
  echo "fuzz: $name for $seconds s"
  log="$work/$name.log"
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name-" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz: $name failed; the input is in $artifacts" >&2
    exit 1
  fi
  grep -E '^(Done|stat::(number_of_executed_units|new_units_added))' "$log" || true
done
