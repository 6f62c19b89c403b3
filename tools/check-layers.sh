#!/usr/bin/env bash
# check-layers.sh [SRC_DIR] - fails when a file includes a header of a
# library that its own library does not use, directly or through the
# libraries it uses, as SRC_DIR/CMakeLists.txt declares them
# (kyv_add_layer and target_link_libraries); when a library declares a use
# of which none of its files includes a header; when engine code (outside the
# ui/ folders) includes Qt; when a file outside a folder includes a header
# private to it (the compiler's state, compiler/Compilation.h); or when code
# outside the error state's own header touches the error number directly
# instead of through HasError, ClearError, SetError and their kin; or when
# code outside the document status's owner writes its fields (DocumentSaved,
# CalcDone, CompiledOK) instead of telling it; or when code keeps the
# property unit conversion outside core/catalog/PropertyUnits or, outside
# the property engines and the evaluator's property call, switches it other
# than by a scope; or when a file outside the run policies reads a run-mode
# flag. Prints each offending line.
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}

# The declared graph, one line per library: NAME FOLDER USED... (FOLDER "-"
# for libraries without a folder of their own). Comments are dropped and
# the commands read whole across lines.
graph=$(sed 's/#.*$//' "$src/CMakeLists.txt" | tr '\n' ' ' | tr ')' '\n' |
  awk '
    function add(name, folder) {
      if (!(name in dir)) { order[++n] = name; dir[name] = "-" }
      if (folder != "") dir[name] = folder
    }
    {
      sub(/^[ \t]*/, "")
      cmd = $0; sub(/[ \t]*\(.*$/, "", cmd)
      args = $0; sub(/^[^(]*\(/, "", args)
      m = split(args, a, /[ \t]+/)
      if (cmd == "kyv_add_layer") {
        add(a[1], a[2]); first = 3
      } else if (cmd == "add_executable" && a[2] ~ /^[a-z]+\//) {
        folder = a[2]; sub(/\/.*$/, "", folder); add(a[1], folder); first = 2
      } else if (cmd == "target_link_libraries" || cmd == "add_library") {
        if (cmd == "add_library" && a[2] != "INTERFACE") next
        add(a[1], ""); first = 2
      } else next
      for (i = first; i <= m; i++)
        if (a[i] ~ /^kyv/ && a[i] != a[1]) uses[a[1]] = uses[a[1]] " " a[i]
    }
    END { for (i = 1; i <= n; i++) print order[i], dir[order[i]], uses[order[i]] }')

find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v src="$src/" -v graph="$graph" '
    BEGIN {
      n = split(graph, line, "\n")
      for (i = 1; i <= n; i++) {
        k = split(line[i], w, " ")
        name[i] = w[1]; folder[i] = w[2]; index_of[w[1]] = i
        for (j = 3; j <= k; j++) direct[i, j - 2] = w[j]
        ndirect[i] = k - 2
      }
      # reach[i, j]: library i uses library j, directly or through others.
      for (i = 1; i <= n; i++) visit(i, i)
      # Headers only their own folder may include.
      private_to["compiler/Compilation.h"] = "compiler/"
    }
    function visit(from, at,    j, to) {
      for (j = 1; j <= ndirect[at]; j++) {
        if (!(direct[at, j] in index_of)) continue
        to = index_of[direct[at, j]]
        if ((from, to) in reach) continue
        reach[from, to] = 1
        visit(from, to)
      }
    }
    # The library of a path relative to src: the one whose folder is the
    # longest leading part of it; 0 when none is. A ui/ folder is the
    # desktop layer (-1), which may use every library.
    function library_of(path,    i, best, best_len) {
      if (("/" path "/") ~ /\/ui\//) return -1
      best = 0; best_len = 0
      for (i = 1; i <= n; i++)
        if (folder[i] != "-" && index(path, folder[i] "/") == 1 &&
            length(folder[i]) > best_len) {
          best = i; best_len = length(folder[i])
        }
      return best
    }
    FNR == 1 {
      rel = substr(FILENAME, length(src) + 1)
      own = library_of(rel)
      if (own == 0) {
        print rel ": folder of no library in CMakeLists.txt"; bad = 1
      }
    }
    own == 0 { next }
    /^[ \t]*#[ \t]*include[ \t]*"[a-z]+\// {
      target = $0
      sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      dep = library_of(target)
      if (own > 0 && dep > 0) needs[own, dep] = 1
      if (dep == 0 || (own > 0 && (dep < 0 || (dep != own && !((own, dep) in reach))))) {
        print rel ":" FNR ": includes \"" target "\" of a library " \
              (own > 0 ? name[own] : "the desktop") " does not use"
        bad = 1
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*"[a-z]+\// {
      target = $0
      sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      if ((target in private_to) && index(rel, private_to[target]) != 1) {
        print rel ":" FNR ": includes \"" target "\", private to " \
              private_to[target]
        bad = 1
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*<Q/ && own > 0 {
      print rel ":" FNR ": engine code includes Qt"; bad = 1
    }
    /(\.|->)ErrorNo([^A-Za-z0-9_]|$)/ && rel != "core/model/ErrorState.h" {
      code = $0; sub(/\/\/.*$/, "", code)
      if (code ~ /(\.|->)ErrorNo([^A-Za-z0-9_]|$)/) {
        print rel ":" FNR ": uses ErrorNo directly"; bad = 1
      }
    }
    # The document status has one owner: an assignment, or a reference
    # through which one could assign, is refused elsewhere.
    /(DocumentSaved|CalcDone|CompiledOK)/ &&
        rel != "core/document/DocumentStatus.cpp" {
      code = $0; sub(/\/\/.*$/, "", code)
      if (code ~ /(\.|->)(DocumentSaved|CalcDone|CompiledOK)[ \t]*([|&^]?=[^=]|=$)/ ||
          code ~ /[^&]&[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*=[^=;]*(\.|->)(DocumentSaved|CalcDone|CompiledOK)[ \t]*;/) {
        print rel ":" FNR ": writes the document status; tell its owner (core/document/DocumentStatus.h)"
        bad = 1
      }
    }
    # The property unit conversion belongs to the property framework: no
    # shared copy of it, and it is chosen by a scope that puts it back.
    /ConvertPropertyUnits/ && rel !~ /^core\/catalog\/PropertyUnits\.(h|cpp)$/ {
      code = $0; sub(/\/\/.*$/, "", code)
      if (code ~ /(^|[^A-Za-z0-9_])ConvertPropertyUnits([^A-Za-z0-9_]|$)/) {
        print rel ":" FNR ": keeps the property unit conversion outside its owner (core/catalog/PropertyUnits.h)"
        bad = 1
      }
    }
    /SetPropertyConversion/ && rel !~ /^core\/catalog\/PropertyUnits\.(h|cpp)$/ {
      code = $0; sub(/\/\/.*$/, "", code)
      if (code ~ /(^|[^A-Za-z0-9_])SetPropertyConversion[ \t]*\(/) {
        print rel ":" FNR ": switches the property unit conversion for good; use a PropertyConversion scope (core/catalog/PropertyUnits.h)"
        bad = 1
      }
    }
    END {
      # A declared use no file of the library includes only widens what
      # the check lets through; libraries without a folder (the programs
      # gathering the engine, the Qt parts) are not included by path.
      for (i = 1; i <= n; i++) {
        if (folder[i] == "-") continue
        for (j = 1; j <= ndirect[i]; j++) {
          if (!(direct[i, j] in index_of)) continue
          to = index_of[direct[i, j]]
          if (folder[to] == "-" || ((i, to) in needs)) continue
          print "CMakeLists.txt: " name[i] " declares " name[to] \
                ", which no file of " folder[i] "/ includes"
          bad = 1
        }
      }
      if (bad) exit 1
      print "layers: every include is of a library its own uses, and every declared use is included; private headers stay in their folders; the error number is read and set through its routines; the document status is written only by its owner; the property unit conversion is chosen through its owner"
    }'

# The run modes: who started a run and how it reports. Only the run
# policies read them (and core/model, which declares them); code elsewhere
# asks the policies. An assignment is not a read.
mode_flags='TableRunNo|MacroRunning|DistributableMode|LoadingLibrary|DiagramStatement|DiagramButtonRun|PurgeRunning|BatchMode|RemoteCommandRunning|AnimationRunning|SkipConfirmDialogs|ProgramHidden|ShowProgressInMacro|UncertaintyMode|UncertaintyTableMode|UncertaintyPerturbing|MinMaxMode|MacroLogOn|SuppressWarnings|WarningsDialogOn'
find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v src="$src/" -v flags="$mode_flags" '
    BEGIN { pattern = "(^|[^A-Za-z0-9_])(" flags ")([^A-Za-z0-9_]|$)" }
    FNR == 1 { rel = substr(FILENAME, length(src) + 1) }
    rel ~ /^core\/model\// || rel == "core/errors/RunPolicies.cpp" { next }
    {
      code = $0; sub(/\/\/.*$/, "", code)
      while (match(code, pattern)) {
        code = substr(code, RSTART + RLENGTH - 1)
        if (code ~ /^[ \t]*=[^=]/) continue
        print rel ":" FNR ": reads a run-mode flag; ask the run policies (core/errors/RunPolicies.h)"
        bad = 1
        break
      }
    }
    END {
      if (bad) exit 1
      print "modes: run-mode flags are read only by the run policies"
    }'
