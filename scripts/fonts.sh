#!/usr/bin/env bash
# Puts the fonts the program ships into its font folder data/fonts/ (see data/fonts/README.md):
#   data/fonts/text/     DejaVu, copied from the Debian package fonts-dejavu-core, with its licence
#   data/fonts/bravura/  Bravura (SMuFL music font) from its npm package, pinned and checked by
#                        SHA-256, with metadata.json and LICENSE.txt
# Does nothing for a font that is already there. The font files are not in git.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fonts="$root/data/fonts"
text_dir="$fonts/text"
music_dir="$fonts/bravura"
mkdir -p "$text_dir" "$music_dir"

dejavu_dir=/usr/share/fonts/truetype/dejavu
dejavu_license=/usr/share/doc/fonts-dejavu-core/copyright
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf \
         DejaVuSerif.ttf DejaVuSerif-Bold.ttf; do
  if [[ ! -f "$text_dir/$f" && -f "$dejavu_dir/$f" ]]; then
    cp "$dejavu_dir/$f" "$text_dir/$f"
  fi
done
if [[ ! -f "$text_dir/DejaVu-LICENSE.txt" && -f "$dejavu_license" ]]; then
  cp "$dejavu_license" "$text_dir/DejaVu-LICENSE.txt"
fi

bravura_package=@vexflow-fonts/bravura@1.0.2
bravura_sha256=dca2d90c88437a701b1c2e71fa54e76f9fa41d7deee935d74dc871ea66ecfdd2
if [[ -f "$music_dir/bravura.otf" ]] \
   && echo "$bravura_sha256  $music_dir/bravura.otf" | sha256sum --check --status; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "fonts.sh: npm is missing; Bravura is not installed (music glyphs fall back)" >&2
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# npm pack only downloads the tarball: no install scripts run.
if ! (cd "$work" && npm pack --silent "$bravura_package" >/dev/null); then
  echo "fonts.sh: npm pack $bravura_package failed; Bravura is not installed (music glyphs fall back)" >&2
  exit 0
fi
tar -xzf "$work"/*.tgz -C "$work"
package="$work/package"
if [[ ! -f "$package/bravura.otf" ]] \
   || ! echo "$bravura_sha256  $package/bravura.otf" | sha256sum --check --status; then
  echo "fonts.sh: bravura.otf from $bravura_package is missing or fails its SHA-256 check" >&2
  exit 1
fi
for f in metadata.json LICENSE.txt bravura.otf; do
  install -m 0644 "$package/$f" "$music_dir/$f"
done
echo "Installed Bravura into $music_dir"
