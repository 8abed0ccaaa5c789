#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job on the embedded default: the demo
# invoice report is made (its SQLite database and its .MRV file) and printed with mrvprint
# on the built-in PDF printer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_BUILD_DIR:-$root/build}
bash "$root/scripts/install.sh"
MORVANE_BUILD_DIR=$build bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export MORVANE_CONFIG_DIR=${MORVANE_CONFIG_DIR:-$build/demo-config}
demo=$build/demo-output
mkdir -p "$demo" "$MORVANE_CONFIG_DIR"
/usr/bin/python3 "$root/demo/make_demo_db.py" "$demo/fatture.db" 300
"$build/demo/mrvdemo" "$demo/fatture.MRV" "$demo/fatture.db"
"$build/apps/mrvprint/mrvprint" -p "$demo" -c "DATABASE NAME=$demo/fatture.db" \
    -o "$demo/fatture.pdf" fatture "$@"
pages=$(pdfinfo "$demo/fatture.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
echo "morvane: demo invoices printed into $demo/fatture.pdf (${pages:-?} pages)"
