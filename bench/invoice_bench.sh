#!/usr/bin/env bash
# The invoice benchmark: the shared data generator, the bare Qt floor program and Morvane's
# pagination of the same invoices, timed on this machine in one run.
#
#   bash bench/invoice_bench.sh [INVOICES]
#
# INVOICES defaults to 3750: the shared 3,900 invoices need more than the 1,024 pages a
# logical page may have under Morvane's split rules (a continuing invoice keeps room for its
# total row), 3,750 make about 1,000 pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_BUILD_DIR:-$root/build}
shared=${MORVANE_SHARED_DIR:-$root/../shared}
invoices=${1:-3750}
work=$build/invoice-bench
mkdir -p "$work"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export MORVANE_CONFIG_DIR=$work/config
export MORVANE_PDF_DIR=$work/pdf
mkdir -p "$MORVANE_CONFIG_DIR" "$MORVANE_PDF_DIR"

MORVANE_BUILD_DIR=$build bash "$root/scripts/build.sh"
# The floor is built beside the product, never inside it.
cmake -S "$shared/bench/floor" -B "$work/floor-build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/floor-build" >/dev/null

db=$work/bench-$invoices.db
[[ -f $db ]] || /usr/bin/python3 "$shared/bench/gen_bench_db.py" "$db" "$invoices"

measure() { /usr/bin/time -f "%e s, %M KB peak" "$@"; }
echo "== floor, reading and formatting only"; measure "$work/floor-build/floor" "$db" --no-draw
echo "== floor, with PDF";                    measure "$work/floor-build/floor" "$db" "$work/floor.pdf"
echo "== morvane, pagination";                measure "$build/bench/bench_pagination" "$db" --layout invoice
echo "== morvane, pagination and PDF";        measure "$build/bench/bench_pagination" "$db" --layout invoice --pdf
