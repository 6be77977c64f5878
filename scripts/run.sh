#!/usr/bin/env bash
# Builds an optimised release of Pinvault and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPINVAULT_TESTS=OFF -DPINVAULT_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target Pinvault
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Pinvault is built (build/release/Pinvault), but there is no display to show its window on."
  echo "Run it inside a virtual display instead:  xvfb-run -a build/release/Pinvault"
  exit 2
fi
exec build/release/Pinvault
