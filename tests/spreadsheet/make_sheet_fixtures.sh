#!/usr/bin/env bash
# Writes the spreadsheet fixtures of this folder as instructors' files come
# about: class_sheet.csv, typed as a comma-separated file (a title and a
# blank line above the header, the shuttle runs as people type them), opened
# in LibreOffice Calc and saved by it as .xlsx, .ods and tab-separated text.
# Run it again after changing the class: tests/spreadsheet/make_sheet_fixtures.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save() {
    HOME="$work" soffice "-env:UserInstallation=file://$work/profile" --headless --infilter="CSV:44,34,76,1" \
        --convert-to "$1" --outdir "$work/out" "$here/class_sheet.csv" >/dev/null
}
save xlsx
save ods
save 'csv:Text - txt - csv (StarCalc):9,34,76,1'
cp "$work/out/class_sheet.xlsx" "$work/out/class_sheet.ods" "$here/"
cp "$work/out/class_sheet.csv" "$here/class_sheet_tabs.txt"
