// PageSource.cpp - the compile's lists for the formatted page.
#include "compiler/PageSource.h"

#include "compiler/Compilation.h"

namespace kyv {

void FillPageLists(FormattedPageSource& source) {
  const Compilation& comp = CompilationState();
  source.IncludeLines.clear();
  for (const auto& [line, line_no] : comp.IncludeList)
    source.IncludeLines.push_back(line);
  source.BlockOrder = comp.DefinitionList;
  source.UncompiledLines = comp.SkippedLines;
}

}  // namespace kyv
