#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own. Layers, from the bottom up
# (the model and the layout are one layer, the score library); a test folder sits at the layer
# of the code it tests, and the shared test helpers (tests/support) at the drawing layer.
set -euo pipefail
cd "$(dirname "$0")/.."

layers="foundation platform graphics registry model=layout formats engine control app"

status=0
violations=$(
  git ls-files -co --exclude-standard -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' |
    xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' |
    awk -v layers="$layers" '
      BEGIN {
        n = split(layers, names, " ")
        for (i = 1; i <= n; i++) {
          m = split(names[i], same, "=")
          for (j = 1; j <= m; j++) rank[same[j]] = i
        }
        rank["support"] = rank["graphics"]
      }
      {
        split($0, parts, ":")
        split(parts[1], path, "/")
        own = path[2]
        match($0, /"[a-z_]+\//)
        included = substr($0, RSTART + 1, RLENGTH - 2)
        if (!(own in rank) || !(included in rank)) next
        if (included == "support" && path[1] == "tests") next
        if (rank[included] > rank[own]) print
      }'
) || true

if [[ -n "$violations" ]]; then
  echo "These includes point up the layer order ($layers):" >&2
  echo "$violations" >&2
  status=1
fi
exit $status
