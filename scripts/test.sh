#!/usr/bin/env bash
# Builds Pinvault with the sanitizers and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# No two files of different components include each other (docs/ARCHITECTURE.md).
python3 scripts/include-cycles.py
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPINVAULT_SANITIZE=ON -DPINVAULT_BENCHMARKS=OFF >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
# The leak checker does not read thread-local storage: this toolchain's checker can read a
# stale slot of the dynamic part of it and crash after every test has passed. Reading less
# can only report more, never hide a leak; GLib's one block that only such storage holds is
# suppressed.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build/test --output-on-failure -j2
