#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and runs the installed program from there: it
# must name its version and find its shipped folder beside its bin/ folder; the desktop entry,
# the document type and the icon must be where desktops look for them.
# Started under a private X server from a folder outside the source tree, it shows its menus.
# Usage: install_tree.sh build-folder version grabber
set -euo pipefail
build=$1 version=$2 grabber=$3
here=$(cd "$(dirname "$0")" && pwd)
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
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  mkdir "$root/run"
  GSETTINGS_BACKEND=memory GDK_SCALE=1 NO_AT_BRIDGE=1 VEXNOR_USER_DATA_DIR=$root/run/user \
    timeout 120 xvfb-run -a -n 320 -s '-screen 0 1024x768x24' \
    "$here/installed_menus.sh" "$tree/bin/vexnor" "$grabber" "$root/run" || fail "the installed program showed no menus"
elif [[ "${CI:-}" == true ]]; then
  fail "xvfb-run or xdotool is missing (Debian packages xvfb, xauth and xdotool; required in CI)"
else
  echo "install_tree: xvfb-run or xdotool is missing: the installed program's window is not checked"
fi
echo "install_tree: ok"
