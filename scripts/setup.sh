#!/usr/bin/env bash
# Installs every Debian package Dorvex needs to build, run and test, and only
# those that are missing. Runs as root, or through sudo for another user.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins fonts-dejavu-core libfontconfig-dev
  libsqlite3-dev sqlite3 libxlsxwriter-dev python3-openpyxl
  libpq-dev libssl-dev postgresql postgresql-contrib
  unixodbc unixodbc-dev odbc-postgresql libsqliteodbc odbc-mdbtools odbc-mariadb tdsodbc
  mariadb-server mariadb-client
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
  openssh-client openssh-server pgbouncer openssl
  qtkeychain-qt6-dev gnome-keyring dbus dbus-x11 libsecret-tools at-spi2-core
  appstream desktop-file-utils lintian dpkg-dev fakeroot
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

install_missing() {
  echo "Installing: ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

if [ ${#missing[@]} -gt 0 ]; then
  install_missing
fi

# The ODBC drivers the program and its tests reach, registered under the names
# they use (Debian's packages normally do this; a missing entry is added, an
# existing one left alone).
register_odbc_driver() {
  local name="$1" library="$2" description="$3"
  if odbcinst -q -d -n "$name" >/dev/null 2>&1; then
    return 0
  fi
  local path
  path=$(ls /usr/lib/*/odbc/"$library" 2>/dev/null | head -n 1)
  if [ -z "$path" ]; then
    return 0
  fi
  local tmp
  tmp=$(mktemp)
  printf '[%s]\nDescription=%s\nDriver=%s\n' "$name" "$description" "$path" >"$tmp"
  local SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=(sudo)
  fi
  "${SUDO[@]}" odbcinst -i -d -f "$tmp" >/dev/null
  rm -f "$tmp"
  echo "Registered ODBC driver: $name"
}

if command -v odbcinst >/dev/null 2>&1; then
  register_odbc_driver "MariaDB Unicode" libmaodbc.so "MariaDB Connector/ODBC (Unicode)"
  register_odbc_driver "PostgreSQL Unicode" psqlodbcw.so "PostgreSQL ODBC driver (Unicode version)"
  register_odbc_driver "PostgreSQL ANSI" psqlodbca.so "PostgreSQL ODBC driver (ANSI version)"
  register_odbc_driver "SQLite3" libsqlite3odbc.so "SQLite3 ODBC Driver"
  register_odbc_driver "MDBTools" libmdbodbc.so "MDBTools Driver"
  register_odbc_driver "FreeTDS" libtdsodbc.so "TDS driver (Sybase/MS SQL)"
fi
