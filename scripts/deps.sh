#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing;
# does nothing when all are present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

missing=()
while read -r pkg needs; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  # "command:X" after a package: a program X already on the PATH serves instead (npm comes with
  # a Node.js of other origin on some machines, which Debian's npm package conflicts with).
  if [[ "$needs" == command:* ]] && command -v "${needs#command:}" >/dev/null; then
    continue
  fi
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$here/packages.txt"

if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The fonts the program ships (skipped when they are present).
"$here/fonts.sh"
