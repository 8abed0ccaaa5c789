#!/usr/bin/env bash
# The invoice benchmark: the shared data generator, the bare Qt floor program and mrvprint
# printing the same invoices into a PDF, timed on this machine in one run.
#
#   bash bench/invoice_bench.sh [INVOICES] [ROUNDS]
#
# INVOICES defaults to 3750: the shared 3,900 invoices need more than the 1,024 pages a
# logical page may have under Morvane's split rules (a continuing invoice keeps room for its
# total row), 3,750 make about 1,000 pages. ROUNDS (default 3) runs of each program are
# made, floor and Morvane alternating, and the medians are shown: wall time and peak memory
# of the whole process. The same is done at a quarter and at half of the invoices, so that
# the growth of time and memory with the data shows. The PDFs of 1, 2 and 4 threads are
# compared byte for byte (the creation date fixed through SOURCE_DATE_EPOCH).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_BUILD_DIR:-$root/build}
shared=${MORVANE_SHARED_DIR:-$root/../shared}
invoices=${1:-3750}
rounds=${2:-3}
work=$build/invoice-bench
mkdir -p "$work"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export MORVANE_CONFIG_DIR=$work/config
export MORVANE_PDF_DIR=$work/pdf
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1700000000}
mkdir -p "$MORVANE_CONFIG_DIR" "$MORVANE_PDF_DIR"

JOBS=${JOBS:-4} MORVANE_BUILD_DIR=$build bash "$root/scripts/build.sh" >/dev/null
# The floor is built beside the product, never inside it.
cmake -S "$shared/bench/floor" -B "$work/floor-build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/floor-build" >/dev/null
floor=$work/floor-build/floor
mrvprint=$build/apps/mrvprint/mrvprint
report=$work/invoice.MRV

threads=(1)
if "$mrvprint" --help | grep -q -- --threads; then
    threads=(1 2 4)
fi

# One run: "SECONDS KB" of the whole process appended to the file named first.
timed() {
    local out=$1
    shift
    /usr/bin/time -f "%e %M" -a -o "$out" "$@" >/dev/null 2>"$work/last-run.err" || {
        cat "$work/last-run.err" >&2
        return 1
    }
}
# The median of a column (1 time, 2 memory) of a file of runs.
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR]=$c} END {print v[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

sizes=($((invoices / 4)) $((invoices / 2)) "$invoices")
for n in "${sizes[@]}"; do
    db=$work/bench-$n.db
    [[ -f $db ]] || /usr/bin/python3 "$shared/bench/gen_bench_db.py" "$db" "$n"
done
"$build/bench/bench_invoice_report" "$report" "$work/bench-$invoices.db"

echo "Invoice benchmark: $invoices invoices, medians of $rounds runs (floor and Morvane alternating)"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-9s %-6s %-13s %8s %9s %10s %10s\n" invoices pages program "time s" "peak MiB" "time/floor" "mem/floor"
for n in "${sizes[@]}"; do
    db=$work/bench-$n.db
    rm -f "$work"/runs-"$n"-*
    for ((r = 1; r <= rounds; ++r)); do
        timed "$work/runs-$n-floor" "$floor" "$db" "$work/floor-$n.pdf"
        for t in "${threads[@]}"; do
            args=(-c "DATABASE NAME=$db" -o "$work/morvane-$n-t$t.pdf")
            if ((${#threads[@]} > 1)); then args+=(--threads "$t"); fi
            timed "$work/runs-$n-t$t" "$mrvprint" "${args[@]}" "$report"
        done
    done
    pages=$(pdfinfo "$work/morvane-$n-t1.pdf" | awk '/^Pages:/ {print $2}')
    ft=$(median "$work/runs-$n-floor" 1)
    fm=$(median "$work/runs-$n-floor" 2)
    printf "%-9s %-6s %-13s %8s %9s %10s %10s\n" "$n" "$pages" floor "$ft" "$(mib "$fm")" 1.00 1.00
    for t in "${threads[@]}"; do
        mt=$(median "$work/runs-$n-t$t" 1)
        mm=$(median "$work/runs-$n-t$t" 2)
        printf "%-9s %-6s %-13s %8s %9s %10s %10s\n" "$n" "$pages" "morvane $t th" "$mt" \
            "$(mib "$mm")" "$(ratio "$mt" "$ft")" "$(ratio "$mm" "$fm")"
    done
done

# Growth with the data: memory of the whole data against a quarter of it, time per invoice.
q=${sizes[0]}
mq=$(median "$work/runs-$q-t1" 2)
mw=$(median "$work/runs-$invoices-t1" 2)
tq=$(median "$work/runs-$q-t1" 1)
tw=$(median "$work/runs-$invoices-t1" 1)
echo "memory, whole data / quarter (1 thread): $(ratio "$mw" "$mq")"
echo "time, whole data / quarter (1 thread): $(ratio "$tw" "$tq") (4.00 is linear)"

whole=$work/morvane-$invoices
same=yes
for t in "${threads[@]}"; do
    cmp -s "$whole-t1.pdf" "$whole-t$t.pdf" || same=no
done
echo "PDF bytes equal for threads ${threads[*]}: $same"
if command -v qpdf >/dev/null; then
    qpdf --check "$whole-t1.pdf" >/dev/null && echo "qpdf --check: passed"
fi
