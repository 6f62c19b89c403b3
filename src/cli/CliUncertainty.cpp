// CliUncertainty.cpp - kyv-cli --uncertainty.
#include "cli/CliUncertainty.h"

#include <ostream>
#include <vector>

#include "analysis/Uncertainty.h"
#include "core/document/VariableTable.h"
#include "core/errors/Reporter.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"

namespace kyv {

namespace {

// Prints every report to standard error.
class StreamReporter final : public Reporter {
 public:
  explicit StreamReporter(std::ostream& err) : err_(err) {}
  bool Report(std::string_view text, bool, bool) override {
    err_ << "kyv-cli: " << text << '\n';
    return true;
  }

 private:
  std::ostream& err_;
};

// Reads `items`, compiles for a propagation and fills `request` with the
// variables they name, each measured one given its uncertainty; false
// after printing why not.
bool ChooseItems(const std::string& items, Reporter& reporter,
                 UncertaintyRequest& request, std::ostream& err) {
  std::vector<UncertaintyItem> list;
  std::string problem;
  if (!ReadUncertaintyItems(items, list, problem)) {
    err << "kyv-cli: --uncertainty: " << problem << '\n';
    return false;
  }
  if (!CompileForUncertainty(&reporter)) return false;
  request.reporter = &reporter;
  // Nobody is asked: a measured variable without uncertainty goes on.
  request.ask_missing = [](std::string_view) { return false; };
  for (const UncertaintyItem& item : list) {
    const std::int32_t var_no = GetVarNo(item.name);
    if (var_no == 0) {
      err << "kyv-cli: --uncertainty: " << item.name
          << " is not a variable of the equations\n";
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
    if (item.variable.empty()) {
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
  if (!ChooseItems(items, reporter, request, err)) return false;
  return PropagateUncertainty(request).propagated;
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
  if (!ChooseItems(items, reporter, request, err)) return false;
  return PrepareUncertaintyTable(request);
}

}  // namespace kyv
