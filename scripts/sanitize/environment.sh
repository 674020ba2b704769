# shellcheck shell=bash
# The sanitizers' settings for running the sanitizer build's tests and fuzz
# targets (sourced by scripts/test.sh and scripts/fuzz.sh). Any report fails
# the run; the suppression files name third-party faults one by one.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1:check_initialization_order=1:suppressions=$here/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
