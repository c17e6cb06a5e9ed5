#!/bin/bash
# Builds Pocopoco with its tests and benchmarks and runs every test.
# Usage: scripts/test.sh [sanitize]
#   (no argument)  the ordinary build (preset "default", folder build/)
#   sanitize       the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#                  (preset "sanitize", folder build-sanitize/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${1:-default}"
case "$preset" in
  default) build="$root/build" ;;
  sanitize) build="$root/build-sanitize" ;;
  *) echo "unknown preset: $preset" >&2; exit 2 ;;
esac

"$root/scripts/deps.sh"
cmake --preset "$preset" -S "$root" >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ "$preset" = sanitize ]; then
  # Any finding, leaks included, fails the test that met it.
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
