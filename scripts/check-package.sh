#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the built Debian package as a clean system meets it: lintian reports no error; the binary
# is stripped; every library it links or opens belongs to a package in the closure of its Depends; every
# Qt Quick module the views import that this machine has as a module folder comes from such a
# package too; and the extracted binary runs.
#   check-package.sh BUILD_DIR
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
debs=("$1"/zephra_*.deb)
[ -f "${debs[0]}" ] || { echo "check-package: no zephra_*.deb in $1" >&2; exit 1; }
deb=${debs[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

# The package names a dependency field lists, alternatives included, versions and arches dropped.
names() { tr ',|' '\n\n' | sed 's/([^)]*)//g; s/:[a-z0-9]*//; s/[[:space:]]//g' | grep -v '^$' || true; }

# Which package installed a file; the merged /usr means a library may be registered under either path.
owner() {
  local path=$1 candidate
  for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
    if dpkg -S "$candidate" >/dev/null 2>&1; then
      dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 { print $1 }'
      return
    fi
  done
}

echo "check-package: $(basename "$deb")"
echo "  Depends: $(dpkg-deb -f "$deb" Depends)"

if ! lintian --fail-on error "$deb"; then
  fail "lintian reports errors"
fi

# The closure of the Depends field over the packages installed here.
declare -A closure=()
mapfile -t pending < <(dpkg-deb -f "$deb" Depends | names)
while [ ${#pending[@]} -gt 0 ]; do
  package=${pending[-1]}
  unset 'pending[-1]'
  [ -n "${closure[$package]:-}" ] && continue
  closure[$package]=1
  mapfile -t -O "${#pending[@]}" pending < <(dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' "$package" 2>/dev/null | names)
done

dpkg-deb -x "$deb" "$work/root"
binary=$work/root/usr/bin/zephra
[ -x "$binary" ] || { echo "check-package: the package holds no usr/bin/zephra" >&2; exit 1; }
# Every reader here reads its input to the end: one that stops early would end the writer with
# SIGPIPE, which pipefail turns into a failure (or, in a condition, into a wrong answer).
if readelf -S "$binary" | grep '\.symtab\|\.debug_info' >/dev/null; then
  fail "usr/bin/zephra is not stripped"
fi

while read -r library _ path _; do
  case $library in linux-vdso.so*) continue ;; esac
  if [ "$path" = "not" ] || [ -z "$path" ]; then
    [ "$library" = "${library#/}" ] || path=$library
  fi
  [ -e "$path" ] || { fail "$library does not resolve"; continue; }
  package=$(owner "$path")
  if [ -z "$package" ]; then
    fail "$library ($path) belongs to no package"
  elif [ -z "${closure[$package]:-}" ]; then
    fail "$library comes from $package, which the package does not depend on"
  fi
done < <(ldd "$binary")

# FFmpeg's libraries, which the binary opens itself when the first audio file is opened: ldd does not
# list them.
libraries=$(ldconfig -p)
for library in libavformat libavcodec libswresample libavutil; do
  path=$(awk -v name="$library.so." 'index($1, name) == 1 && !found { print $NF; found = 1 }' <<<"$libraries")
  [ -n "$path" ] || { fail "$library is not installed here"; continue; }
  package=$(owner "$path")
  if [ -z "$package" ] || [ -z "${closure[$package]:-}" ]; then
    fail "$library ($path) comes from ${package:-no package}, which the package does not depend on"
  fi
done

qml_dir=$(qtpaths6 --query QT_INSTALL_QML)
while read -r module; do
  folder=$qml_dir/${module//.//}
  [ -f "$folder/qmldir" ] || continue # built into a Qt library
  package=$(owner "$folder/qmldir")
  if [ -z "${closure[$package]:-}" ]; then
    fail "the views import $module from $package, which the package does not depend on"
  fi
done < <(grep -rhoE '^import [A-Za-z0-9_.]+' "$here/../src" --include='*.qml' | awk '{print $2}' | grep -v '^Zephra' | sort -u)

version=$(dpkg-deb -f "$deb" Version)
version=${version%-*} # the upstream version, without the Debian revision
printed=$("$binary" --version 2>&1) || fail "the extracted zephra --version failed: $printed"
[ "$printed" = "zephra $version" ] || fail "the extracted zephra --version printed '$printed', not 'zephra $version'"

if [ $failures -gt 0 ]; then
  echo "check-package: $failures problem(s)" >&2
  exit 1
fi
echo "check-package: the package installs, depends on what it loads and runs"
