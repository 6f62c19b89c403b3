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

// Prints every report to standard error, the pending error's number
// before its message.
class StreamReporter final : public Reporter {
 public:
  explicit StreamReporter(std::ostream& err) : err_(err) {}
  bool Report(std::string_view text, bool, bool) override {
    err_ << "kyv-cli: ";
    const std::int32_t number = ErrorNumber();
    if (number > 0 && number != kErrFreeText &&
        text.starts_with(GetMessageText(number)))
      err_ << "Error " << number << ": ";
    err_ << text << '\n';
    return true;
  }

 private:
  std::ostream& err_;
};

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
// after printing why not (677 for a variable the uncertainty
// dialog would not offer in the list of its kind).
bool ChooseItems(const std::string& items, bool table_mode,
                 Reporter& reporter, UncertaintyRequest& request,
                 std::ostream& err) {
  std::vector<UncertaintyItem> list;
  if (!ReadItems(items, list, err)) return false;
  const bool from_file = NamesSetupFile(items);
  if (!CompileForUncertainty(&reporter)) return false;
  // The lists the uncertainty dialog would offer.
  UncertaintyDlgModel lists(table_mode);
  lists.Fill();
  request.reporter = &reporter;
  // Nobody is asked: a measured variable without uncertainty goes on.
  request.ask_missing = [](std::string_view) { return false; };
  for (const UncertaintyItem& item : list) {
    const std::int32_t var_no = GetVarNo(item.name);
    // A set-up file's line naming no variable is skipped, as the dialog
    // skips it.
    if (var_no == 0 && from_file) continue;
    if (var_no == 0) {
      err << "kyv-cli: --uncertainty: " << item.name
          << " is not a variable of the equations\n";
      return false;
    }
    // Each item must be one the dialog's list of its kind offers; the
    // message names the measured list for both, as the statement's does.
    if (item.measured ? !lists.MayBeMeasured(var_no)
                      : !lists.MayBeCalculated(var_no)) {
      err << "kyv-cli: --uncertainty: Error " << kErrNotUncertaintyChoice
          << ": "
          << MessageWithArgs(kErrNotUncertaintyChoice, item.name, "measured")
          << '\n';
      return false;
    }
    if (!item.measured) {
      request.calculated.push_back(var_no);
      continue;
    }
    MeasuredChoice choice;
    choice.var_no = var_no;
    VariableRec& v = *VariableAt(*G().MainBlock, var_no);
    v.RelativeUC = item.relative;
    const std::int32_t source =
        item.variable.empty() ? 0 : GetVarNo(item.variable);
    if (from_file && !item.variable.empty()) {
      // A set-up file's source counts only when the equations use it.
      const VariableRec* s = source ? VariableAt(*G().MainBlock, source) : nullptr;
      if (s && s->InUse != 0) choice.uncertainty_var_no = source;
    } else if (item.variable.empty()) {
      v.Uncertainty = item.value;
    } else {
      // A name the equations lack is refused by the propagation (597).
      if (GetVarNo(item.variable) == 0) AddVariable(item.variable);
      choice.uncertainty_var_no = GetVarNo(item.variable);
    }
    request.measured.push_back(choice);
  }
  return true;
}

}  // namespace

bool PropagateUncertaintyItems(const std::string& items, std::ostream& err) {
  StreamReporter reporter(err);
  UncertaintyRequest request;
  if (!ChooseItems(items, /*table_mode=*/false, reporter, request, err))
    return false;
  const bool propagated = PropagateUncertainty(request).propagated;
  UncertaintyDlgModel::Close();
  return propagated;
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
  StreamReporter reporter(err);
  UncertaintyRequest request;
  if (!ChooseItems(items, /*table_mode=*/true, reporter, request, err))
    return false;
  const bool prepared = PrepareUncertaintyTable(request);
  UncertaintyDlgModel::Close();
  return prepared;
}

}  // namespace kyv
