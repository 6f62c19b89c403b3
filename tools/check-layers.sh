#!/usr/bin/env bash
# check-layers.sh [SRC_DIR] - fails when a file includes a header of a
# library above its own in SRC_DIR/Layers.txt, when engine code (outside
# the ui/ folders) includes Qt, or when code outside the error state's own
# header touches the error number directly instead of through HasError,
# ClearError, SetError and their kin. Prints each offending line.
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
layers=$(grep -v '^[[:space:]]*\(#\|$\)' "$src/Layers.txt" | tr '\n' ' ')

find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v src="$src/" -v list="$layers" '
    BEGIN { n = split(list, layer, " ") }
    # The layer index of a path relative to src: its longest listed folder;
    # a ui/ folder sits above every engine layer; 0 when none matches.
    function layer_of(path,    i, best, best_len) {
      if (("/" path "/") ~ /\/ui\//) return n + 1
      best = 0; best_len = 0
      for (i = 1; i <= n; i++)
        if (index(path, layer[i] "/") == 1 && length(layer[i]) > best_len) {
          best = i; best_len = length(layer[i])
        }
      return best
    }
    FNR == 1 {
      rel = substr(FILENAME, length(src) + 1)
      own = layer_of(rel)
      if (own == 0) { print rel ": folder not listed in Layers.txt"; bad = 1 }
    }
    own == 0 { next }
    /^[ \t]*#[ \t]*include[ \t]*"[a-z]+\// {
      target = $0
      sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      dep = layer_of(target)
      if (dep == 0 || dep > own) {
        print rel ":" FNR ": includes \"" target "\" from a higher layer"
        bad = 1
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*<Q/ && own <= n {
      print rel ":" FNR ": engine code includes Qt"; bad = 1
    }
    /(\.|->)ErrorNo([^A-Za-z0-9_]|$)/ && rel != "core/model/ErrorState.h" {
      code = $0; sub(/\/\/.*$/, "", code)
      if (code ~ /(\.|->)ErrorNo([^A-Za-z0-9_]|$)/) {
        print rel ":" FNR ": uses ErrorNo directly"; bad = 1
      }
    }
    END {
      if (bad) exit 1
      print "layers: every include follows Layers.txt; the error number is read and set through its routines"
    }'
