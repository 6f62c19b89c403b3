// LibraryLists.cpp - the program-wide lists of loaded user libraries and
// the help list built from them.
#include "library/LibraryLists.h"

#include <algorithm>
#include <array>

#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "external/ExternalLoaders.h"
#include "platform/FixedText.h"

namespace kyv {

// Gives access to the shared LibraryLists record and turns the help file names of loaded routines
// into a sorted list and menu captions. BuildLibraryHelpList gathers names from the routine table
// and the external routines and replaces the old list whole, so it has to run again after routines
// are loaded before the list shows them. LibraryHelpCaption works on one name and touches no
// shared state.
LibraryLists& UserLibraries() { return OwnedState<LibraryLists>(); }

bool ListHoldsIgnoringCase(const std::vector<std::string>& list,
                           std::string_view text) {
  const std::string upper = UpperAscii(text);
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) {
    return UpperAscii(s) == upper;
  });
}

void BuildLibraryHelpList() {
  std::vector<std::string> list;
  auto add = [&list](const std::string& help) {
    // The length test also keeps out kHelpInLibrary, the one-character mark that names no file.
    if (help.size() > 3 && !ListHoldsIgnoringCase(list, help))
      list.push_back(help);
  };
  const Globals& g = G();
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (r && r->FromLibrary) add(r->HelpFileName);
  }
  for (const ExternalFunctionRec& f : g.External.Functions) add(f.HelpFile);
  for (const ExternalProcedureRec& p : g.External.Procedures)
    if (p.UCName != kCurveFit1DName) add(p.HelpFile);
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) {
                     return UpperAscii(a) < UpperAscii(b);
                   });
  UserLibraries().LibraryHelpFileList = std::move(list);
}

std::string LibraryHelpCaption(std::string_view help_file) {
  const std::size_t slash = help_file.find_last_of("\\/");
  std::string name(slash == std::string_view::npos
                       ? help_file
                       : help_file.substr(slash + 1));
  const std::string upper = UpperAscii(name);
  constexpr std::array<std::string_view, 4> kKinds = {".CHM", ".HTM", ".HLP",
                                                      ".PDF"};
  // The order of the kinds decides, not the position in the name: "a.pdf.chm" is cut at ".CHM" and
  // gives "a.pdf".
  for (std::string_view kind : kKinds)
    if (const std::size_t at = upper.find(kind); at != std::string::npos)
      return name.substr(0, at);
  return name;
}

}  // namespace kyv
