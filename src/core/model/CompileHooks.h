// CompileHooks.h - the places where Diagram inputs and the data
// directives join the compile pass. Each part of the compiler that handles
// them fills its entry; an empty entry leaves its statements to a clear
// error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// A statement the Diagram window's inputs give, with the main-program
// variable whose value above 0.9 drops it when it is fed (-1: none).
struct DiagramStatementRec {
  std::string text;
  std::int32_t hider = -1;
  bool operator==(const DiagramStatementRec&) const = default;
};

struct CompileHooksRec {
  // The statements of the Diagram window's inputs, in the order they are
  // fed; may set error 177.
  std::function<std::vector<DiagramStatementRec>()> GatherDiagramInputs;
  // $OPENLOOKUP with its text after the "$" as written, and $IMPORT (or
  // with `text_form` $IMPORTTEXT) with its argument: done while the
  // compile meets them.
  std::function<void(std::string_view written)> OpenLookupDirective;
  std::function<void(std::string_view argument, bool text_form)>
      ImportDirective;
  // $EXPORT and $COPYTOLOOKUP after a calculation.
  std::function<void()> AfterSolutionDirectives;
  // Refreshes the Arrays table (shown when `show`) and exports plots.
  std::function<void(bool show)> UpdateArraysTable;
  // $SAVETABLE and $SAVELOOKUP after a successful calculation.
  std::function<void()> SaveTableDirective;
  // Before a single optimisation: the degrees of freedom checked and the
  // choices confirmed (the Min/Max dialog where one may be shown); false
  // stops the calculation, anything to say having been said.
  std::function<bool()> ConfirmMinMax;
  // The Min/Max optimisation of the main program.
  std::function<void()> RunMinMax;
  // $INCLUDE of a library file (.LIB): whether it is loaded already, and
  // its load, which compiles it on its own. The compile meeting one not
  // loaded yet loads it once its pass has ended and compiles again.
  std::function<bool(const std::filesystem::path& file)> LibraryLoaded;
  std::function<void(const std::filesystem::path& file)> IncludeLibrary;
  // The current block's $INTEGRALTABLE set-up; a subprogram's runs at its
  // first call.
  std::function<void()> SetupIntegralTable;
  // $INCLUDE of a macro file: the file shown in the Macro window with
  // recording on; nothing runs. Unset where there is no Macro window.
  std::function<void(const std::filesystem::path& file)> OpenMacroFile;
};

}  // namespace kyv
