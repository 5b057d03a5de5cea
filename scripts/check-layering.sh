#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes a layer it must not depend on, and lists every such include.
#   src/core/          never includes ui/ or platform/pipewire/ (the core builds without Qt and PipeWire)
#   src/core/models/   never includes core/profiles/ (records stay free of the catalog)
#   src/platform/      never includes ui/, nor core/ outside core/support/ (the platform layer sits
#                      below the audio engine and the records, and uses only the core's helpers)
#   src/ui/<folder>/   depends only on the UI folders of an earlier line of UI_ORDER, through its C++
#                      includes, its QML imports (modules, import Zephra.Store, and directories or
#                      scripts, import "../../store/qml") and the libraries its CMakeLists.txt links,
#                      and links (directly or through another) every folder it uses: the static UI
#                      libraries never form a cycle, which links only by luck of the order and build type
# Include paths are read as the compiler finds them: a quoted path from the including file's folder
# when it is there, otherwise from src/; "ui//store/x.h" and "ui/kit/../store/x.h" both mean ui/store/.
# Usage: check-layering.sh [ROOT]   (ROOT: the tree to check, the repository by default)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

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

# from_src <path from the tree's root>: sets seen to the path as seen from src/ ("../tests/x.h" when
# outside it), with empty and "." parts dropped and each ".." taking back the part before it
# ("src/ui//kit/../store/x.h" -> "ui/store/x.h"). No subshell: it runs for every include.
from_src() {
    local part parts out=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
            "" | .) ;;
            ..) if [ ${#out[@]} -gt 0 ] && [ "${out[-1]}" != .. ]; then unset 'out[-1]'; else out+=(..); fi ;;
            *) out+=("$part") ;;
        esac
    done
    local IFS=/
    seen=${out[*]}
    if [[ $seen == src/* ]]; then seen=${seen#src/}; else seen=../${seen}; fi
}

# includes <folder>: every include of the folder's sources as "file:line:path", with the path as the
# compiler finds it, seen from src/: a quoted path from the including file's folder when it starts
# with "./" or "../" or names a file there, any other path from src/.
includes() {
    local file line text path seen
    [ -d "$1" ] || return 0
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$1" |
        while IFS=: read -r file line text; do
            [[ $text =~ include[[:space:]]*([\"\<])([^\">]+) ]] || continue
            path=${BASH_REMATCH[2]}
            if [[ ${BASH_REMATCH[1]} == '"' && ($path == ./* || $path == ../* || -e ${file%/*}/$path) ]]; then
                from_src "${file%/*}/${path}"
            else
                from_src "src/${path}"
            fi
            echo "${file}:${line}:${seen}"
        done
}

# qml_directory_imports <folder>: every QML import of a directory or script by path in the folder's
# views as "file:line:path", the path resolved from the importing file's folder and seen from src/.
qml_directory_imports() {
    local file line path seen
    grep -rnoE --include='*.qml' --include='*.js' --include='*.mjs' \
        '^[[:space:]]*\.?import[[:space:]]+"[^"]+"' "$1" |
        sed -E 's|^([^:]*):([0-9]+):[^"]*"([^"]+)"$|\1:\2:\3|' |
        while IFS=: read -r file line path; do
            [[ $path =~ ^[a-z]+: ]] && continue
            from_src "${file%/*}/${path}"
            echo "${file}:${line}:${seen}"
        done
}

# check <folder> <include prefix> <reason> [allowed prefix]: reports every include of the folder's
# sources under the prefix (except those under the allowed one).
check() {
    local folder=$1 prefix=$2 reason=$3 allowed=${4:-} file line path
    while IFS=: read -r file line path; do
        [[ $path == "$prefix"* ]] || continue
        [[ -n $allowed && $path == "$allowed"* ]] && continue
        echo "layering: ${file}:${line}: includes ${path} (${reason})"
        violations=$((violations + 1))
    done < <(includes "$folder")
}

check src/core ui/ "the core has no Qt user interface"
check src/core platform/pipewire/ "the core is independent of PipeWire"
check src/core/models core/profiles/ "records do not reach the catalog"
check src/platform ui/ "the platform layer sits below the user interface"
check src/platform core/ "the platform layer uses only the core's helpers" core/support/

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
    while IFS=: read -r file line path; do
        [[ $path =~ ^ui/([a-z_]+)/ ]] || continue
        used=${BASH_REMATCH[1]}
        ui_use "$folder" "$used" "${file}:${line}" "imports ${path}"
    done < <(qml_directory_imports "$dir")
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
