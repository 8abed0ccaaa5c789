#!/usr/bin/env bash
# The dynamic symbols libmorvrt.so defines are exactly the functions morvrt.h declares
# (25 of them), it has a SONAME, and no C++ symbol is exported.
set -euo pipefail
lib=$1
header=$2
defined=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort)
declared=$(grep -oE '^(mrv_[a-z_]+|void) +(MRV_[A-Za-z_]+|set_universal_callback)\(' "$header" \
           | sed -E 's/.* ([A-Za-z_]+)\($/\1/' | sort)
count=$(echo "$declared" | wc -l)
if [ "$count" -ne 25 ]; then
    echo "morvrt.h declares $count functions, not 25:"; echo "$declared"; exit 1
fi
if [ "$defined" != "$declared" ]; then
    echo "exported and declared differ:"; diff <(echo "$declared") <(echo "$defined") || true; exit 1
fi
if nm -D --defined-only "$lib" | grep -q ' _Z'; then
    echo "C++ symbols exported"; exit 1
fi
readelf -d "$lib" | grep -q 'SONAME.*libmorvrt.so.2' || { echo "no SONAME"; exit 1; }
echo "25 exports, as declared"
