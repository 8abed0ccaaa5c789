#!/usr/bin/env bash
# Installs the runtime library's files into a throwaway prefix, builds examples/c-host
# against them with pkg-config and with find_package(morvrt), and prints the fixture report
# with each build: the PDF must show the two variables.
set -euo pipefail
build=$1
example=$2
fixture=$3
work=$(mktemp -d /tmp/morvrt-c-host-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component morvrt_sdk > /dev/null
test -f "$prefix/include/morvrt.h" && test -f "$prefix/include/morvmm.h"
libdir=$(dirname "$(find "$prefix" -name 'libmorvrt.so' | head -1)")
pcdir=$(dirname "$(find "$prefix" -name morvrt.pc | head -1)")

export QT_QPA_PLATFORM=offscreen MORVANE_CONFIG_DIR=$work/config CUPS_SERVER=$work/nobody.sock
export LD_LIBRARY_PATH=$libdir
cp "$fixture" "$work/fatture.MRV"

print_with() {
    local program=$1 out=$2
    mkdir -p "$out"
    MORVANE_PDF_DIR=$out "$program" "$work" fatture "INTESTAZIONE=Copia dal programma C" ANNO=2026
    local pdf
    pdf=$(ls "$out"/*.pdf)
    local text
    text=$(pdftotext -layout "$pdf" -)
    grep -q "Copia dal programma C" <<< "$text" || { echo "INTESTAZIONE missing in $pdf"; exit 1; }
    grep -q "2026" <<< "$text" || { echo "ANNO missing in $pdf"; exit 1; }
}

# pkg-config, with nothing from the source tree on the include path.
cp -r "$example" "$work/make"
PKG_CONFIG_PATH=$pcdir make -s -C "$work/make" print_report
print_with "$work/make/print_report" "$work/pdf-make"

# The CMake package.
cp -r "$example" "$work/cmake"
cmake -S "$work/cmake" -B "$work/cmake/build" -DCMAKE_PREFIX_PATH="$prefix" > /dev/null
cmake --build "$work/cmake/build" > /dev/null
print_with "$work/cmake/build/print_report" "$work/pdf-cmake"

# A report that does not exist: exit 1 with the library's message.
if MORVANE_PDF_DIR=$work/pdf-none "$work/make/print_report" "$work" nessuno 2> "$work/err"; then
    echo "a missing report printed"; exit 1
fi
grep -q "Il report non esiste." "$work/err"
echo "c host: built both ways and printed"
