#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own, or of a library its CMake target does
# not name in its DEPS. Layers, from the bottom up (the model and the layout are one layer, the score
# library); a test folder sits at the layer of the code it tests, and the shared test helpers
# (tests/support) at the drawing layer. The registry is a leaf beside the layers: it stands on the
# platform, and only its user, the app, includes it.
# It also fails when code outside the engine reaches past its doors: the model lock, or a document
# field named through an engine.
set -euo pipefail
cd "$(dirname "$0")/.."

layers="foundation platform graphics model=layout formats engine control app"
# leaf:the layer it stands on:the folders that may include it
leaves="registry:platform:app"

sources=$(git ls-files -co --exclude-standard -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp')
includes=$(xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' <<<"$sources" || true)

status=0
violations=$(
  awk -v layers="$layers" -v leaves="$leaves" '
    BEGIN {
      n = split(layers, names, " ")
      for (i = 1; i <= n; i++) {
        m = split(names[i], same, "=")
        for (j = 1; j <= m; j++) rank[same[j]] = i
      }
      rank["support"] = rank["graphics"]
      n = split(leaves, entries, " ")
      for (i = 1; i <= n; i++) {
        split(entries[i], leaf, ":")
        rank[leaf[1]] = rank[leaf[2]]
        users[leaf[1]] = " " leaf[1] " " leaf[3] " "
      }
    }
    {
      split($0, parts, ":")
      split(parts[1], path, "/")
      own = path[2]
      match($0, /"[a-z_]+\//)
      included = substr($0, RSTART + 1, RLENGTH - 2)
      if (!(own in rank) || !(included in rank)) next
      if (included == "support" && path[1] == "tests") next
      if (included in users && index(users[included], " " own " ") == 0) print
      else if (rank[included] > rank[own]) print
    }' <<<"$includes"
)

if [[ -n "$violations" ]]; then
  echo "These includes point up the layer order ($layers; leaves $leaves):" >&2
  echo "$violations" >&2
  status=1
fi

# Each folder's target names in its DEPS every library it includes from: src/<folder> is built into
# its vexnor_library, tests/<folder> into its vexnor_test (which links the shared helpers itself).
undeclared=$(
  git ls-files -co --exclude-standard -- 'src/CMakeLists.txt' 'src/*/CMakeLists.txt' 'tests/*/CMakeLists.txt' |
    perl -e '
      my %library = map { $_ => "vexnor_$_" } qw(foundation platform graphics registry formats engine control app);
      $library{$_} = "vexnor_score" for qw(model layout);
      $library{support} = "vexnor_testsupport";
      my (%deps, %testOf);
      for my $file (map { chomp; $_ } <STDIN>) {
        open(my $in, "<", $file) or die "$file: $!";
        my $text = do { local $/; <$in> };
        $text =~ s/#[^\n]*//g;
        while ($text =~ /\b(vexnor_library|vexnor_test)\(\s*(\w+)(.*?)\n\)/sg) {
          my ($kind, $name, $body) = ($1, $2, $3);
          $deps{$name} //= {};
          if ($body =~ /\bDEPS\s+(.*)/s) {
            for (split(/\s+/, $1)) { last if /^(SOURCES|PKGS)$/; $deps{$name}{$_} = 1; }
          }
          if ($kind eq "vexnor_test") {
            $deps{$name}{vexnor_testsupport} = 1;
            $testOf{(split m{/}, $file)[1]} = $name;
          }
        }
        while ($text =~ /\btarget_link_libraries\(\s*(\w+)\s+(?:PRIVATE|PUBLIC|INTERFACE)\s+([^)]*)\)/sg) {
          my $name = $1;
          $deps{$name}{$_} = 1 for split(/\s+/, $2);
        }
      }
      open(my $includes, "<", $ARGV[0]) or die;
      while (my $line = <$includes>) {
        my ($top, $folder) = $line =~ m{^(src|tests)/([a-z_]+)/} or next;
        my ($included) = $line =~ /"([a-z_]+)\// or next;
        my $target = $top eq "tests" && $folder ne "support" ? $testOf{$folder} : $library{$folder};
        my $needed = $library{$included};
        next unless defined $target && defined $needed && exists $deps{$target};
        next if $needed eq $target || $deps{$target}{$needed};
        print "$target does not name $needed: $line";
      }' <(echo "$includes")
)

if [[ -n "$undeclared" ]]; then
  echo "These includes reach a library their target's DEPS do not name:" >&2
  echo "$undeclared" >&2
  status=1
fi

# The engine's document is read and changed only through its doors: outside src/engine/ nothing takes
# its lock or names a document field through an engine (a name with "engine" in it, or one declared
# as a ScoreEngine in the same file).
{
  fields=$(sed -nE 's/^  [A-Za-z_:<>, 0-9]+[&]? ([a-zA-Z]+)( = [^;]*)?;$/\1/p' src/engine/score_document.h |
    grep -vx settings | paste -sd'|')
  reaching=$(
    git ls-files -co --exclude-standard -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' |
      grep -v '^src/engine/' | xargs perl -ne '
      BEGIN { $fields = shift @ARGV }
      %names = () if $. == 1;
      $names{$1} = 1 while /\bScoreEngine\s*[&*]?\s*(\w+)\b/g;
      my $engines = join("|", "\\w*[eE]ngine\\w*", map { quotemeta } keys %names);
      if (/"engine\/model_lock\.h"|\b(?:modelLock|ModelLock)\b/
          || /\b(?:$engines)(?:\(\))?(?:\.|->)(?:$fields)\b/) {
        print "$ARGV:$.: $_";
      }
    } continue { close ARGV if eof; ' "$fields"
  )
  if [[ -n "$reaching" ]]; then
    echo "These lines reach past the engine's read and change doors (its lock or document fields):" >&2
    echo "$reaching" >&2
    status=1
  fi
}
exit $status
