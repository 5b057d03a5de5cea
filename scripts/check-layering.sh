#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes a layer it must not depend on, and lists every such include.
#   src/core/          never includes ui/ or platform/pipewire/ (the core builds without Qt and PipeWire)
#   src/core/models/   never includes core/profiles/ (records stay free of the catalog)
#   src/platform/      never includes core/audio/ (the audio engine sits on top of the platform layer)
#   src/ui/<folder>/   depends only on the UI folders of an earlier line of UI_ORDER, through its C++
#                      includes (in every spelling: "ui/store/…", <ui/store/…> and "../store/…", a
#                      relative path read from the including file's folder), its QML imports and the
#                      libraries its CMakeLists.txt links, and links
#                      (directly or through another) every folder it uses: the static UI libraries
#                      never form a cycle, which links only by luck of the order and build type
set -euo pipefail
cd "$(dirname "$0")/.."

# The UI folders, lowest first. A folder may use the folders of earlier lines, never its own line's
# or a later one's; every folder under src/ui/ has its place here.
UI_ORDER=(
    "system kit"                                   # system integration, the visual kit
    "analysis engagement language layouts playback" # the state the route store owns
    "store"                                        # the route store
    "editor player settings shell"                 # the views that read the store
    "desk"                                         # the window that places the views
)

violations=0

# includes <folder>: every include of the folder's sources as "file:line:path", with the path as seen
# from src/: "ui/store/x.h" and <ui/store/x.h> as written, a relative "../store/x.h" resolved from the
# including file's folder.
includes() {
    local file line text path
    [ -d "$1" ] || return 0
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$1" |
        while IFS=: read -r file line text; do
            [[ $text =~ include[[:space:]]*[\"\<]([^\">]+) ]] || continue
            path=${BASH_REMATCH[1]}
            if [[ $path == ./* || $path == ../* || $path == */../* ]]; then
                path=$(realpath -m --relative-to=src "$(dirname "$file")/$path")
            fi
            echo "${file}:${line}:${path}"
        done
}

# check <folder> <include prefix> <reason>
check() {
    local folder=$1 prefix=$2 reason=$3 file line path
    while IFS=: read -r file line path; do
        [[ $path == "$prefix"* ]] || continue
        echo "layering: ${file}:${line}: includes ${prefix}... (${reason})"
        violations=$((violations + 1))
    done < <(includes "$folder")
}

check src/core ui/ "the core has no Qt user interface"
check src/core platform/pipewire/ "the core is independent of PipeWire"
check src/core/models core/profiles/ "records do not reach the catalog"
check src/platform core/audio/ "the platform layer sits below the audio engine"

declare -A ui_rank=() ui_links=()
for line in "${!UI_ORDER[@]}"; do
    for folder in ${UI_ORDER[$line]}; do ui_rank[$folder]=$line; done
done
for dir in src/ui/*/; do
    ui_links[$(basename "$dir")]=$(grep -ohE 'sorvane_ui_[a-z_]+' "${dir}CMakeLists.txt" 2>/dev/null | sed 's/^sorvane_ui_//' | sort -u || true)
done

# links_to <folder> <used folder>: whether the folder's library links the other's, directly or
# through the libraries it links; a static library used but not linked lands anywhere on the line.
links_to() {
    local seen=" $1 " queue=("$1") next link
    while [ ${#queue[@]} -gt 0 ]; do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        for link in ${ui_links[$next]:-}; do
            [ "$link" = "$2" ] && return 0
            [[ "$seen" == *" $link "* ]] && continue
            seen+="$link "
            queue+=("$link")
        done
    done
    return 1
}

# ui_use <folder> <used folder> <where> <what> [linked]: reports a use against UI_ORDER, and a use
# of a folder the library does not link (unless the use is the link itself).
ui_use() {
    local folder=$1 used=$2 where=$3 what=$4 linked=${5:-}
    [ "$used" = "$folder" ] && return 0
    if [ -z "${ui_rank[$used]+set}" ]; then
        echo "layering: ${where}: ${what} (src/ui/${used}/ has no place in UI_ORDER)"
    elif [ "${ui_rank[$used]}" -ge "${ui_rank[$folder]}" ]; then
        echo "layering: ${where}: ${what} (ui/${folder} sits below or beside ui/${used} in UI_ORDER)"
    elif [ -z "$linked" ] && ! links_to "$folder" "$used"; then
        echo "layering: ${where}: ${what} (src/ui/${folder}/CMakeLists.txt does not link sorvane_ui_${used})"
    else
        return 0
    fi
    violations=$((violations + 1))
}

for dir in src/ui/*/; do
    folder=$(basename "$dir")
    if [ -z "${ui_rank[$folder]+set}" ]; then
        echo "layering: src/ui/${folder}/ has no place in UI_ORDER (scripts/check-layering.sh)"
        violations=$((violations + 1))
        continue
    fi
    while IFS=: read -r file line path; do
        [[ $path =~ ^ui/([a-z_]+)/ ]] || continue
        used=${BASH_REMATCH[1]}
        ui_use "$folder" "$used" "${file}:${line}" "includes ui/${used}/"
    done < <(includes "$dir")
    while IFS=: read -r file line used; do
        ui_use "$folder" "${used,,}" "${file}:${line}" "imports Zephra.${used}"
    done < <(grep -rnoE --include='*.qml' '^[[:space:]]*import[[:space:]]+Zephra\.[A-Za-z]+' "$dir" |
        sed -E 's|^([^:]*):([0-9]+):.*Zephra\.([A-Za-z]+)$|\1:\2:\3|')
    while IFS=: read -r file line used; do
        ui_use "$folder" "$used" "${file}:${line}" "links sorvane_ui_${used}" linked
    done < <(grep -noE 'sorvane_ui_[a-z_]+' "${dir}CMakeLists.txt" 2>/dev/null |
        sed -E "s|^([0-9]+):sorvane_ui_([a-z_]+)$|${dir}CMakeLists.txt:\1:\2|")
done

if [ "$violations" -gt 0 ]; then
    echo "layering: $violations use(s) cross a layer boundary" >&2
    exit 1
fi
echo "layering: ok"
