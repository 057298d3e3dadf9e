#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and runs the installed program from there: it
# must name its version and find its shipped folder beside its bin/ folder; the desktop entry,
# the document type and the icon must be where desktops look for them.
# Usage: install_tree.sh build-folder version
set -euo pipefail
build=$1 version=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/opt/vexnor-install-test
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$root/install.log"
tree=$root$prefix
fail() {
  echo "install_tree: $*" >&2
  exit 1
}
unset VEXNOR_BASE_DIR
export ASAN_OPTIONS=detect_leaks=0
[[ "$("$tree/bin/vexnor" --version)" == "vexnor $version" ]] || fail "the version answer is wrong"
folder=$("$tree/bin/vexnor" --data-folder)
[[ "$(realpath "$folder")" == "$(realpath "$tree/share/vexnor")" ]] || fail "the data folder is $folder"
for file in share/vexnor/data/menu-items.def share/vexnor/data/vexnor.png share/applications/vexnor.desktop \
  share/mime/packages/vexnor.xml share/icons/hicolor/scalable/apps/vexnor.svg; do
  [[ -f "$tree/$file" ]] || fail "$file is missing"
done
[[ ! -e "$tree/share/vexnor/data/desktop" ]] || fail "the desktop files were copied into the data folder"
echo "install_tree: ok"
