#!/usr/bin/env bash
# check_layers_test.sh ROOT - the layer check passes on the tree and fails,
# naming the line, on each planted fault: an upward include, an include of
# a library that is not a declared dependency, a declared use that no file
# of the library includes, Qt in engine code (also beside a ui/ folder), an
# engine file including a window, a folder of no library, a header private to a folder included from outside it, a direct
# use of ErrorNo, a write of the document status outside its owner, the
# property unit conversion kept or switched for good outside its owner, a
# run-mode flag read outside the run policies. The tree itself, whose ui/
# folders use Qt, passes.
set -uo pipefail
root=$1
check="$root/tools/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

"$check" "$root/src" >/dev/null || { echo "FAIL: the tree itself"; fail=1; }

# expect_fault NAME PATTERN: plants nothing itself; runs the check on the
# copy in $work/src and wants a failure whose output matches PATTERN.
expect_fault() {
  local name=$1 pattern=$2 out
  if out=$("$check" "$work/src" 2>&1); then
    echo "FAIL: $name: the check passed"; fail=1
  elif ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL: $name: output does not name it:"; echo "$out"; fail=1
  else
    echo "ok: $name"
  fi
}

fresh_copy() { rm -rf "$work/src"; cp -r "$root/src" "$work/src"; }

fresh_copy
echo '#include "compiler/MainPass.h"' >>"$work/src/core/model/Globals.cpp"
expect_fault "upward include" 'core/model/Globals.cpp:[0-9]*: includes "compiler/MainPass.h"'

fresh_copy
echo '#include "solver/Evaluator.h"' >>"$work/src/units/UnitsTable.h"
expect_fault "upward include in a header" 'units/UnitsTable.h:[0-9]*: includes "solver/Evaluator.h"'

# Reports and the diagram are neither above the other: reports do not use
# the diagram.
fresh_copy
echo '#include "diagram/DiagramForm.h"' >>"$work/src/reports/ReportModel.cpp"
expect_fault "undeclared include" 'reports/ReportModel.cpp:[0-9]*: includes "diagram/DiagramForm.h" of a library kyv_reports does not use'

# The same include passes once CMakeLists.txt declares the use.
sed -i 's/^kyv_add_layer(kyv_reports reports kyv_plots_model)/kyv_add_layer(kyv_reports reports kyv_plots_model kyv_diagram)/' \
  "$work/src/CMakeLists.txt"
"$check" "$work/src" >/dev/null || { echo "FAIL: declared use refused"; fail=1; }

# The plots' parts are libraries of their own: the model does not use the
# editing above it.
fresh_copy
echo '#include "plots/edit/PlotUndo.h"' >>"$work/src/plots/model/PlotList.cpp"
expect_fault "plot model includes the editing" 'plots/model/PlotList.cpp:[0-9]*: includes "plots/edit/PlotUndo.h" of a library kyv_plots_model does not use'

# The solver reaches the property engines only through the factory: it
# does not use them, app does.
fresh_copy
echo '#include "properties/martinhou/MartinHouClasses.h"' >>"$work/src/solver/Evaluator.cpp"
expect_fault "solver includes an engine" 'solver/Evaluator.cpp:[0-9]*: includes "properties/martinhou/MartinHouClasses.h" of a library kyv_solver does not use'

# The compiler produces what the typesetter shows; it does not use the
# typesetter.
fresh_copy
echo '#include "typeset/FormattedLayout.h"' >>"$work/src/compiler/MainPass.cpp"
expect_fault "compiler includes typeset" 'compiler/MainPass.cpp:[0-9]*: includes "typeset/FormattedLayout.h" of a library kyv_compiler does not use'

# The compiler parses the data directives; the library above it carries
# them out ($EXPORT, $SAVETABLE ...), reached through the compile hooks.
fresh_copy
echo '#include "analysis/DataDirectives.h"' >>"$work/src/compiler/DirectiveScanner.cpp"
expect_fault "compiler includes the data directives' work" 'compiler/DirectiveScanner.cpp:[0-9]*: includes "analysis/DataDirectives.h" of a library kyv_compiler does not use'

# The compiler asks the tables' data; what the table windows do after a
# compile's change they do through the actions they register.
fresh_copy
echo '#include "tables/TableWindow.h"' >>"$work/src/compiler/IntegralTableSetup.cpp"
expect_fault "compiler includes the table windows" 'compiler/IntegralTableSetup.cpp:[0-9]*: includes "tables/TableWindow.h" of a library kyv_compiler does not use'

# The tables' data asks the data, never a window's record.
fresh_copy
echo '#include "tables/TableForm.h"' >>"$work/src/tables/data/TableCells.cpp"
expect_fault "table data includes the window records" 'tables/data/TableCells.cpp:[0-9]*: includes "tables/TableForm.h" of a library kyv_tables_data does not use'

# A declared use that no file includes, as a sed on CMakeLists.txt and the
# use it names; reaching a library through the use does not count.
while IFS='|' read -r name edit pattern; do
  fresh_copy
  sed -i "$edit" "$work/src/CMakeLists.txt"
  cmp -s "$root/src/CMakeLists.txt" "$work/src/CMakeLists.txt" &&
    { echo "FAIL: $name: the edit changed nothing"; fail=1; continue; }
  expect_fault "$name" "$pattern"
done <<'ROWS'
a declared use no file needs|s/^kyv_add_layer(kyv_reports reports kyv_plots_model)/kyv_add_layer(kyv_reports reports kyv_plots_model kyv_diagram)/|CMakeLists.txt: kyv_reports declares kyv_diagram, which no file of reports/ includes
an engine declared on the solver|s/^kyv_add_layer(kyv_solver solver /kyv_add_layer(kyv_solver solver kyv_properties_martinhou /|CMakeLists.txt: kyv_solver declares kyv_properties_martinhou, which no file of solver/ includes
units/check declared on the compiler|s/^kyv_add_layer(kyv_compiler compiler /kyv_add_layer(kyv_compiler compiler kyv_units_check /|CMakeLists.txt: kyv_compiler declares kyv_units_check, which no file of compiler/ includes
a use needed only for what it reaches|s/^kyv_add_layer(kyv_core_catalog core\/catalog kyv_core_errors)/kyv_add_layer(kyv_core_catalog core\/catalog kyv_core_text)/|CMakeLists.txt: kyv_core_catalog declares kyv_core_text, which no file of core/catalog/ includes
ROWS

fresh_copy
echo '#include <QString>' >>"$work/src/solver/Evaluator.cpp"
expect_fault "Qt in engine code" 'solver/Evaluator.cpp:[0-9]*: engine code includes Qt'

# Beside its ui/ folder, a subsystem's engine files still may not use Qt
# nor reach up into the windows.
fresh_copy
echo '#include <QWidget>' >>"$work/src/app/StartupShutdown.cpp"
expect_fault "Qt beside a ui folder" 'app/StartupShutdown.cpp:[0-9]*: engine code includes Qt'

fresh_copy
echo '#include "app/ui/MainWindow.h"' >>"$work/src/app/StartupShutdown.cpp"
expect_fault "engine includes a window" 'app/StartupShutdown.cpp:[0-9]*: includes "app/ui/MainWindow.h"'

fresh_copy
mkdir -p "$work/src/stray"
echo '// nothing' >"$work/src/stray/Stray.cpp"
expect_fault "folder of no library" 'stray/Stray.cpp: folder of no library'

# The application uses the compiler, but not the compiler's own state.
fresh_copy
echo '#include "compiler/Compilation.h"' >>"$work/src/app/CalculationCommands.cpp"
expect_fault "private header from outside" 'app/CalculationCommands.cpp:[0-9]*: includes "compiler/Compilation.h", private to compiler/'

fresh_copy
printf 'void F() {\n  if (G().ErrorNo > 0) return;\n}\n' >>"$work/src/solver/Evaluator.cpp"
expect_fault "direct use of the error number" 'solver/Evaluator.cpp:[0-9]*: uses ErrorNo directly'

# The document status is written only by its owner: rows of the file that
# gets the code and the code. Reading it is no write.
while IFS='|' read -r name file code; do
  fresh_copy
  printf 'void F() {\n  %s\n}\n' "$code" >>"$work/src/$file"
  expect_fault "$name" "$file:[0-9]*: writes the document status"
done <<'ROWS'
a view writes CalcDone|editor/ui/TEquationForm.cpp|G().CalcDone = false;
a dialog writes DocumentSaved|tables/ui/TSortForm.cpp|G().DocumentSaved = false;
the compiler writes CompiledOK|compiler/MainPass.cpp|g.CompiledOK = true;
a write through a reference|plots/model/Plot3DPanel.cpp|bool& saved = DocumentState().DocumentSaved;
a neighbour of the owner writes|core/document/Disposal.cpp|G().CalcDone = true;
ROWS

fresh_copy
printf 'bool F() {\n  return G().CalcDone == true;\n}\n' \
  >>"$work/src/editor/ui/TEquationForm.cpp"
"$check" "$work/src" >/dev/null || { echo "FAIL: a status read counted as a write"; fail=1; }

# The property unit conversion has one owner: no shared copy of it, and no
# switch that outlives its caller. Rows: name, file, code, what the check
# says.
while IFS='|' read -r name file code said; do
  fresh_copy
  printf 'void F() {\n  %s\n}\n' "$code" >>"$work/src/$file"
  expect_fault "$name" "$file:[0-9]*: $said"
done <<'ROWS'
a plot read-out writes a shared flag|plots/propplot/PlotReadout.cpp|G().ConvertPropertyUnits = true;|keeps the property unit conversion outside its owner
the compiler reads a shared flag|compiler/PropertyCalls.cpp|const bool c = g.ConvertPropertyUnits;|keeps the property unit conversion outside its owner
an engine keeps a copy|properties/steam/SteamPlots.cpp|static bool ConvertPropertyUnits = false;|keeps the property unit conversion outside its owner
the compiler switches for good|compiler/PropertyCalls.cpp|SetPropertyConversion(false);|switches the property unit conversion for good
a plot switches for good|plots/propplot/PlotReadout.cpp|SetPropertyConversion (true);|switches the property unit conversion for good
the solver beside its property call|solver/Evaluator.cpp|SetPropertyConversion(true);|switches the property unit conversion for good
the evaluator's property call|solver/PropertyCalls.cpp|SetPropertyConversion(true);|switches the property unit conversion for good
an engine|properties/substances/MoistAir.cpp|SetPropertyConversion(true);|switches the property unit conversion for good
an engine's plot data|properties/steam/SteamPlots.cpp|SetPropertyConversion(true);|switches the property unit conversion for good
ROWS

# Engines and the others alike take a scope.
fresh_copy
printf 'void F() {\n  const PropertyConversion converted(true);\n}\n' \
  >>"$work/src/properties/substances/MoistAir.cpp"
printf 'void G() {\n  const PropertyConversion on(true);\n}\n' \
  >>"$work/src/plots/propplot/PlotReadout.cpp"
"$check" "$work/src" >/dev/null || { echo "FAIL: a scope refused"; fail=1; }

# Solving blocks is no policy's business: a run-mode read there is refused,
# an assignment is not a read.
fresh_copy
printf 'bool F() {\n  return G().MacroRunning != MacroRunKind::None;\n}\n' \
  >>"$work/src/solver/BlockPartition.cpp"
expect_fault "run-mode flag read" 'solver/BlockPartition.cpp:[0-9]*: reads a run-mode flag'

# Only the policies' own file reads them, not its neighbours.
fresh_copy
printf 'bool F() {\n  return G().LoadingLibrary;\n}\n' \
  >>"$work/src/core/errors/Messages.cpp"
expect_fault "run-mode flag read beside the policies" 'core/errors/Messages.cpp:[0-9]*: reads a run-mode flag'

fresh_copy
printf 'void F() {\n  G().TableRunNo = 0;\n}\n' \
  >>"$work/src/solver/BlockPartition.cpp"
"$check" "$work/src" >/dev/null || { echo "FAIL: an assignment counted as a read"; fail=1; }

# The same include is fine from above: the compiler may use the solver.
# The engine entry runs calculations; the pages that explain a run are
# above it.
fresh_copy
echo '#include "results/DebugReport.h"' >>"$work/src/entry/EngineEntry.cpp"
expect_fault "entry includes results" 'entry/EngineEntry.cpp:[0-9]*: includes "results/DebugReport.h" of a library kyv_entry does not use'

fresh_copy
echo '#include "solver/Evaluator.h"' >>"$work/src/compiler/MainPass.cpp"
"$check" "$work/src" >/dev/null || { echo "FAIL: downward include refused"; fail=1; }

exit "$fail"
