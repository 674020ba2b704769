#!/usr/bin/env bash
# First run: creates the program's sample SQLite database next to the
# executable, and, when there is no settings file yet, a Dorvex.ini.xml that
# lists it captioned "Sample", so the Connect dialog opens with a connection
# to try.
# Usage: first-run.sh <folder of the dorvex executable>
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:?usage: first-run.sh <bin-folder>}
mkdir -p "$bin"
bin=$(cd "$bin" && pwd)
db="$bin/DorvexSample.db"

if [ ! -f "$db" ]; then
  if ! command -v sqlite3 >/dev/null 2>&1; then
    echo "first-run: the sqlite3 shell is missing; no sample database made" >&2
    exit 0
  fi
  tmp="$db.tmp.$$"
  rm -f "$tmp"
  if sqlite3 -bail "$tmp" < "$top/scripts/sample/sample.sql"; then
    mv -f "$tmp" "$db"
  else
    rm -f "$tmp"
    echo "first-run: the sample database could not be made" >&2
    exit 1
  fi
fi

if [ ! -e "$bin/Dorvex.ini.xml" ] && [ ! -e "$bin/Dorvex.ini" ]; then
  case "$db" in
    *";"*) echo "first-run: the folder name holds ';', which a connection string cannot carry" >&2 ;;
    *)
      # The path as an XML attribute value.
      value=$(printf '%s' "$db" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g')
      tmp="$bin/Dorvex.ini.xml.tmp.$$"
      {
        printf '<?xml version="1.0" encoding="UTF-8"?>\n<Dorvex>\n  <Connections>\n'
        printf '    <Connection connectionString="Provider=SQLite;Data Source=%s" caption="Sample" backColor="80000005" foreColor="80000008"/>\n' "$value"
        printf '  </Connections>\n</Dorvex>\n'
      } > "$tmp"
      mv -f "$tmp" "$bin/Dorvex.ini.xml"
      ;;
  esac
fi
