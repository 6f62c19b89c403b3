// CliUncertainty.cpp - kyv-cli --uncertainty.
#include "cli/CliUncertainty.h"

#include <cctype>
#include <ostream>
#include <vector>

#include "analysis/Uncertainty.h"
#include "analysis/UncertaintyDlgModel.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/Reporter.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"

namespace kyv {

namespace {

// Whether `items` names a set-up file (.unc) rather than listing items.
bool NamesSetupFile(const std::string& items) {
  constexpr std::string_view kExtension = ".unc";
  if (items.size() <= kExtension.size()) return false;
  const std::string tail = items.substr(items.size() - kExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kExtension[i])
      return false;
  return true;
}

// The items of `items`: a list, or the lines of the set-up file it names
// read as the uncertainty dialog reads them; false after printing why not.
bool ReadItems(const std::string& items, std::vector<UncertaintyItem>& list,
               std::ostream& err) {
  std::string problem;
  if (!NamesSetupFile(items)) {
    if (ReadUncertaintyItems(items, list, problem)) return true;
    err << "kyv-cli: --uncertainty: " << problem << '\n';
    return false;
  }
  std::string bytes;
  if (ReadWholeFile(items, bytes) != 0) {
    err << "kyv-cli: --uncertainty: " << items << " cannot be read\n";
    return false;
  }
  list = UncLinesAsItems(ReadUncLines(PlainTextToCp1252(bytes)));
  return true;
}

// Reads `items`, compiles for a propagation and fills `request` with the
// variables they name, each measured one given its uncertainty; false
// after printing why not (the numbered error of the item refused).
bool ChooseItems(const std::string& items, bool table_mode,
                 Reporter& reporter, UncertaintyRequest& request,
                 std::ostream& err) {
  std::vector<UncertaintyItem> list;
  if (!ReadItems(items, list, err)) return false;
  if (!CompileForUncertainty(&reporter)) return false;
  request.reporter = &reporter;
  // Nobody is asked: a measured variable without uncertainty goes on.
  request.ask_missing = [](std::string_view) { return false; };
  UncertaintyChoiceRules rules;
  rules.table_mode = table_mode;
  rules.from_setup_file = NamesSetupFile(items);
  if (ChooseUncertaintyItems(list, rules, request)) return true;
  const std::int32_t number = ErrorNumber();
  err << "kyv-cli: --uncertainty: Error " << number << ": "
      << Cp1252ToUtf8(GetMessageText(number)) << '\n';
  ClearError();
  return false;
}

}  // namespace

// Reports go to the services' boxes, which the end of the run prints
// once, as after a solve.
bool PropagateUncertaintyItems(const std::string& items, std::ostream& err) {
  MessageBoxReporter reporter;
  UncertaintyRequest request;
  if (!ChooseItems(items, /*table_mode=*/false, reporter, request, err))
    return false;
  const bool propagated = PropagateUncertainty(request).propagated;
  UncertaintyDlgModel::Close();
  return propagated && RunDirectivesAfterPropagation(&reporter);
}

void PrintUncertainties(std::ostream& out) {
  for (const std::int32_t var_no : G().UncertaintyResults.CalculatedVars) {
    const VariableRec& v = *VariableAt(*G().MainBlock, var_no);
    out << v.Name << '=' << FormatValue(v.DisplayF, v.Value) << " \u00b1 "
        << FormatValue(v.DisplayF, v.Uncertainty);
    if (!v.Units.empty()) out << " [" << v.Units << ']';
    out << '\n';
  }
}

bool PrepareUncertaintyTableItems(const std::string& items, std::ostream& err) {
  MessageBoxReporter reporter;
  UncertaintyRequest request;
  if (!ChooseItems(items, /*table_mode=*/true, reporter, request, err))
    return false;
  const bool prepared = PrepareUncertaintyTable(request);
  UncertaintyDlgModel::Close();
  return prepared;
}

}  // namespace kyv
