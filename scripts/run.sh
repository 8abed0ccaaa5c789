#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job on the embedded default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_BUILD_DIR:-$root/build}
bash "$root/scripts/install.sh"
MORVANE_BUILD_DIR=$build bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export MORVANE_CONFIG_DIR=${MORVANE_CONFIG_DIR:-$build/demo-config}
# The designer starts, reads its command line and shuts down again.
"$build/apps/morvane/morvane" "$@"
echo "morvane: start-up and shut-down completed"
