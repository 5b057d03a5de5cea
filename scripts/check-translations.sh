#!/usr/bin/env bash
# Fails when a translation source still has entries without a finished translation, and lists
# their English texts. Run after scripts/update-translations.sh.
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
[ $status -eq 0 ] && echo "check-translations: every entry is translated"
exit $status
