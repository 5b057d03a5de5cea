#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes the translation sources: collects every translatable text of src/ and app/ into
# resources/translations/zephra_<code>.ts (new texts arrive unfinished, texts that are gone are
# dropped). Translate the unfinished entries afterwards; the build compiles the .ts files to .qm.
#   scripts/update-translations.sh            every shipped language
#   scripts/update-translations.sh de fr      only these (a new code starts a new file)
#   scripts/update-translations.sh --into DIR every zephra_<code>.ts in DIR instead (for checks)
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
    for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)" "$(command -v lupdate || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then lupdate=$candidate; break; fi
    done
fi
if [ -z "$lupdate" ]; then
    echo "update-translations: lupdate not found (qt6-l10n-tools); set LUPDATE" >&2
    exit 1
fi

folder=resources/translations
if [ "${1:-}" = "--into" ]; then
    folder=$2
    shift 2
fi
codes=("$@")
if [ ${#codes[@]} -eq 0 ]; then
    for file in "$folder"/zephra_*.ts; do
        [ -e "$file" ] || continue
        code=${file#"$folder"/zephra_}
        codes+=("${code%.ts}")
    done
fi
if [ ${#codes[@]} -eq 0 ]; then codes=(de); fi

for code in "${codes[@]}"; do
    # English is the source language: its table holds only the forms of the texts that count (%n).
    only=()
    [ "$code" = en ] && only=(-pluralonly)
    "$lupdate" -silent -locations none -no-obsolete "${only[@]}" -source-language en -target-language "$code" \
        -extensions cpp,h,qml src app -ts "$folder/zephra_${code}.ts"
    echo "update-translations: $folder/zephra_${code}.ts"
done
