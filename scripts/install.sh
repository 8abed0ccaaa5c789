#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbz2-dev libcurl4-openssl-dev libssl-dev libcups2-dev libshp-dev
  cups cups-client cups-filters cups-ipp-utils printer-driver-cups-pdf
  unixodbc unixodbc-dev odbc-postgresql libsqliteodbc postgresql
  python3 python3-aiosmtpd python3-dbfread python3-openpyxl dbview imagemagick libxlsxwriter-dev
  xdg-utils libfile-mimeinfo-perl shared-mime-info fonts-dejavu-core fonts-liberation2 fontconfig
  poppler-utils qpdf zbar-tools locales sqlite3 libsqlite3-dev time
  nodejs
  xvfb x11-utils
  clang libclang-rt-14-dev
  lintian desktop-file-utils bash-completion man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install.sh: missing packages (${missing[*]}); run as root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The formula tests run under an Italian locale as well as C.
if ! locale -a 2>/dev/null | grep -qi '^it_IT\.utf8$'; then
  if [[ $(id -u) -eq 0 ]]; then
    sed -i 's/^# *it_IT.UTF-8 UTF-8/it_IT.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen || echo 'it_IT.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
  fi
fi

# Debian's npm comes as its own package; some builds of nodejs bring npm themselves and
# refuse the separate one.
if ! command -v npm >/dev/null 2>&1; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install.sh: npm is missing; run as root" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
fi

# The bar-code tests draw their symbols in the free Code 39 font of the npm package
# @fontsource/libre-barcode-39; it is fetched here, once, so that no test needs the network.
FONT_DIR="${MORVANE_FONT_DIR:-/usr/local/share/morvane/fonts}"
FONT_FILE="$FONT_DIR/node_modules/@fontsource/libre-barcode-39/files/libre-barcode-39-latin-400-normal.woff"
if [[ ! -f "$FONT_FILE" ]]; then
  if ! mkdir -p "$FONT_DIR" 2>/dev/null || [[ ! -w "$FONT_DIR" ]]; then
    echo "install.sh: cannot write $FONT_DIR; run as root or set MORVANE_FONT_DIR" >&2
    exit 1
  fi
  npm install --silent --no-audit --no-fund --no-save --prefix "$FONT_DIR" @fontsource/libre-barcode-39
  if [[ ! -f "$FONT_FILE" ]]; then
    echo "install.sh: npm did not install $FONT_FILE" >&2
    exit 1
  fi
fi
