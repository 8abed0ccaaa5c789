#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Exits non-zero when anything fails.
# JOBS=N sets the parallel jobs of the build and the test run (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_BUILD_DIR:-$root/build}
bash "$root/scripts/install.sh"
MORVANE_BUILD_DIR=$build bash "$root/scripts/build.sh"
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
