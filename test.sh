#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset test
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)"
# The window on a real X server without a GPU: Xvfb, with SDL's renderer
# held to software as on such a machine. The X and GL client libraries SDL
# loads leak at exit, so leak checks are off for this one run.
SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 xvfb-run -a \
  ./build/test/tests/engine_render_test_window_software --gtest_filter='Drivers/*'
