#!/usr/bin/env bash
# Fails when a source file includes a layer it must not depend on, and lists every such include.
#   src/core/          never includes ui/ or platform/pipewire/ (the core builds without Qt and PipeWire)
#   src/core/models/   never includes core/profiles/ (records stay free of the catalog)
#   src/platform/      never includes core/audio/ (the audio engine sits on top of the platform layer)
set -euo pipefail
cd "$(dirname "$0")/.."

violations=0

# check <folder> <include prefix> <reason>
check() {
    local folder=$1 prefix=$2 reason=$3 hits
    [ -d "$folder" ] || return 0
    hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]${prefix}" "$folder" || true)
    [ -n "$hits" ] || return 0
    while IFS= read -r hit; do
        local file=${hit%%:*} rest=${hit#*:}
        echo "layering: ${file}:${rest%%:*}: includes ${prefix}... (${reason})"
        violations=$((violations + 1))
    done <<<"$hits"
}

check src/core ui/ "the core has no Qt user interface"
check src/core platform/pipewire/ "the core is independent of PipeWire"
check src/core/models core/profiles/ "records do not reach the catalog"
check src/platform core/audio/ "the platform layer sits below the audio engine"

if [ "$violations" -gt 0 ]; then
    echo "layering: $violations include(s) cross a layer boundary" >&2
    exit 1
fi
echo "layering: ok"
