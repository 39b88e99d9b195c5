#!/bin/sh
# Runs the monkey in the sanitizer build on a fresh data folder, with the sanitizers set to
# stop at the first report and to check for leaks when the game shuts down.
#   tools/monkey/run.sh [SEED [EVENTS]] [-- MORE GAME OPTIONS]
#   tools/monkey/run.sh 7 500000
# The recording goes to monkey-SEED.json in the working folder (replay: README.md here).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
seed=1
events=100000
if [ $# -gt 0 ] && [ "$1" != "--" ]; then seed=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then events=$1; shift; fi
[ "${1:-}" = "--" ] && shift
monkey="${MONKEY:-$root/build-sanitize/tools/monkey/monkey}"
if [ ! -x "$monkey" ]; then
    echo "no $monkey: build it with scripts/test-sanitize -R NONE" >&2
    exit 2
fi
data="$(mktemp -d "${TMPDIR:-/tmp}/fistline-monkey-$seed.XXXXXX")"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
echo "monkey: data folder $data"
exec "$monkey" --seed "$seed" --events "$events" -- --headless --mute --log-level warning --data-dir "$data" "$@"
