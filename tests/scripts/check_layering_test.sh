#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering check against a small tree: the tree as it is passes, and each wrong use placed in it
# (one file of layering/wrong/, in the folder its row names) fails the check, which names that file
# and line. The tree itself uses every allowed spelling.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check-layering.sh
fixtures=$here/layering
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wrong file | folder it is placed in | line the check must name
cases=(
    "kit_double_slash.h|src/ui/kit|5"
    "kit_dot_dot.h|src/ui/kit|5"
    "kit_angle_dot_dot.h|src/ui/kit|5"
    "KitDirectoryImport.qml|src/ui/kit/qml|4"
    "KitScriptImport.qml|src/ui/kit/qml|4"
    "platform_ui.h|src/platform|5"
    "platform_core_record.h|src/platform|5"
    "platform_core_through_support.h|src/platform|5"
)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cp -r "$fixtures/tree" "$work/clean"
if ! output=$(bash "$check" "$work/clean" 2>&1); then
    fail "the clean tree is refused: $output"
fi

for row in "${cases[@]}"; do
    IFS='|' read -r file folder line <<<"$row"
    tree=$work/${file%.*}
    cp -r "$fixtures/tree" "$tree"
    cp "$fixtures/wrong/$file" "$tree/$folder/"
    if output=$(bash "$check" "$tree" 2>&1); then
        fail "$file in $folder passes the check"
    elif [[ $output != *"layering: $folder/$file:$line: "* ]]; then
        fail "$file in $folder: the check does not name $folder/$file:$line: $output"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "check-layering: every wrong use refused, the clean tree passes"
