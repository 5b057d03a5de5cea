#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a translation source still has entries without a finished translation, or when the
# sources ask for a text (in the context they look it up in) that the translation source does not
# hold yet, and lists their English texts. What the views show at run time is checked by the
# window text test (tests/app/window_text_test.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
for file in resources/translations/zephra_*.ts; do
    [ -e "$file" ] || continue
    unfinished=$(python3 - "$file" <<'PY'
import sys
import xml.etree.ElementTree as tree

for message in tree.parse(sys.argv[1]).getroot().iter("message"):
    translation = message.find("translation")
    if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
        print("  " + (message.findtext("source") or "").replace("\n", " "))
        continue
    forms = translation.findall("numerusform")
    texts = [form.text for form in forms] if forms else [translation.text]
    if any(not text for text in texts):
        print("  " + (message.findtext("source") or "").replace("\n", " "))
PY
)
    if [ -n "$unfinished" ]; then
        echo "check-translations: $file has unfinished entries:"
        echo "$unfinished"
        status=1
    fi
done
# The texts the sources ask for, collected into a scratch copy of each file in one pass.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp resources/translations/zephra_*.ts "$scratch/" 2>/dev/null || true
bash scripts/update-translations.sh --into "$scratch" >/dev/null 2>&1 || true
for file in resources/translations/zephra_*.ts; do
    [ -e "$file" ] || continue
    missing=$(python3 - "$file" "$scratch/$(basename "$file")" <<'PY'
import sys
import xml.etree.ElementTree as tree

def keys(path):
    found = set()
    for context in tree.parse(path).getroot().iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            found.add((name, message.findtext("source") or ""))
    return found

for context, source in sorted(keys(sys.argv[2]) - keys(sys.argv[1])):
    print("  [" + context + "] " + source.replace("\n", " "))
PY
)
    if [ -n "$missing" ]; then
        echo "check-translations: $file lacks texts the sources ask for (run scripts/update-translations.sh):"
        echo "$missing"
        status=1
    fi
done
[ $status -eq 0 ] && echo "check-translations: every entry is translated"
exit $status
