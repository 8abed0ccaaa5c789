#!/usr/bin/env bash
# Builds the .deb from this build tree, checks it with lintian, installs it with apt on this
# system, runs the installed programs and purges the package again, checking nothing is left.
set -euo pipefail
build=$1
source_tree=$2

# One package test at a time on this machine, whichever build tree runs it.
exec 9>/tmp/morvane-package-test.lock
flock 9

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: installing a package needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' morvane 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: a morvane package is installed already; the test leaves it alone"
    exit 77
fi

work=$(mktemp -d /tmp/morv-deb-XXXXXX)
installed=0
cleanup() {
    if ((installed)); then
        apt-get purge -y -qq morvane >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not build the package"; }
deb=$(ls "$work"/out/morvane_*.deb)

lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
    cat "$work/lintian.log"
    fail "lintian reports errors"
fi

# Dependencies come from the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libcups2 libcurl4 libc6 libqt6sql6-sqlite; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
installed=1
files=$(dpkg -L morvane)

[[ $(command -v mrvprint) == /usr/bin/mrvprint ]] || fail "mrvprint is not on the path"
set +e
/usr/bin/mrvprint >/dev/null 2>"$work/usage.txt"
status=$?
set -e
((status == 2)) || fail "mrvprint without a report exits $status"
grep -q 'mrvprint' "$work/usage.txt" || fail "mrvprint without a report shows no usage"

# Each installed program names the package's version on standard output, and nothing else
# reaches standard error, also without a session's runtime folder.
version=$(dpkg-deb -f "$deb" Version)
for program in mrvprint mrvtool morvane; do
    said=$(env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "/usr/bin/$program" --version 2>"$work/version-err.txt") ||
        fail "$program --version exits non-zero"
    [[ $said == "$program (MORVANE) $version" ]] || fail "$program --version says '$said'"
    [[ ! -s $work/version-err.txt ]] || fail "$program --version writes to stderr: $(cat "$work/version-err.txt")"
done
env -u XDG_RUNTIME_DIR /usr/bin/mrvprint --help >"$work/help.txt" 2>"$work/help-err.txt" ||
    fail "mrvprint --help exits non-zero"
grep -q '^uso: mrvprint' "$work/help.txt" || fail "mrvprint --help shows no usage"
[[ ! -s $work/help-err.txt ]] || fail "mrvprint --help writes to stderr"

# The demo report prints from the installed copy alone.
export MORVANE_CONFIG_DIR=$work/config
mkdir -p "$MORVANE_CONFIG_DIR"
demo=/usr/share/morvane/demo
(cd "$work" && /usr/bin/mrvprint -p "$demo" -c "DATABASE NAME=$demo/fatture.db" \
    -o "$work/fatture.pdf" fatture) || fail "the demo does not print"
pages=$(pdfinfo "$work/fatture.pdf" | awk '/^Pages:/ {print $2}')
((pages > 100)) || fail "the demo printed $pages pages"

# Report and page files are known to the desktop: by name, and by content under another name.
type=$(xdg-mime query filetype "$demo/fatture.MRV")
[[ $type == application/x-morvane-report ]] || fail "fatture.MRV is $type"
cp "$demo/fatture.MRV" "$work/report-without-extension"
type=$(xdg-mime query filetype "$work/report-without-extension")
[[ $type == application/x-morvane-report ]] || fail "a report named otherwise is $type"
desktop-file-validate /usr/share/applications/morvane.desktop || fail "desktop entry"
[[ -f /usr/share/icons/hicolor/scalable/apps/morvane.svg ]] || fail "no icon"
[[ -f /usr/share/morvane/help/morvane/parametri_connessione_DB.htm ]] || fail "no help pages"

# Manual pages and completions.
for page in mrvprint mrvtool morvane; do
    man -w "$page" >/dev/null 2>&1 || fail "man $page finds no page"
done
reply=$(bash -c 'source /usr/share/bash-completion/bash_completion
    source /usr/share/bash-completion/completions/mrvtool
    COMP_WORDS=(mrvtool up); COMP_CWORD=1; COMP_LINE="mrvtool up"; COMP_POINT=10
    _mrvtool; echo "${COMPREPLY[*]}"')
[[ $reply == upgrade ]] || fail "completion of 'mrvtool up' gives '$reply'"

apt-get purge -y -qq morvane >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "purge"; }
installed=0
while IFS= read -r f; do
    [[ -d $f ]] && continue
    [[ -e $f ]] && fail "left behind after purge: $f"
done <<<"$files"
echo "package ok: $deb"
