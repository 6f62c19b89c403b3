// UncertaintyDlgModel.h - the uncertainty dialog without its widgets: the
// calculated and measured lists and their marks, what OK, Include and a
// drop need, the .unc set-up files, the statement it records and its OK,
// which propagates for the solution or prepares a Parametric table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Uncertainty.h"

namespace kyv {

struct UncertListItem {
  std::string Name;  // Windows-1252
  std::int32_t VarNo = 0;
  bool Selected = false;
};

// One line of a .unc file as read, before its names are looked up.
struct UncLine {
  std::string Name;
  char Kind = '\0';   // upper case: 'M', 'A', 'R' or another letter
  std::string Value;  // trimmed; a number or a variable name, may be empty
};

// The lines of a .unc file's text: a line without a TAB is skipped.
std::vector<UncLine> ReadUncLines(std::string_view text);

// The same lines as items of an "UNCERTAINTY" list: M lines calculated,
// A and R lines measured; a value that is no number names the variable
// giving the uncertainty; lines of another kind or with a bad number are
// skipped.
std::vector<UncertaintyItem> UncLinesAsItems(const std::vector<UncLine>& lines);

// Whether `text` begins as a number does in the uncertainty entries:
// digits, "-", "." or the user's decimal separator.
bool BeginsAsNumber(std::string_view text);

class UncertaintyDlgModel {
 public:
  explicit UncertaintyDlgModel(bool table_mode) : table_mode_(table_mode) {}

  bool TableMode() const { return table_mode_; }

  // Opening: single solution marks the variables one equation determines
  // by itself, then both lists are filled from the compiled equations (or
  // the current Parametric table) and the set-up.
  void Fill();

  const std::vector<UncertListItem>& Calculated() const { return calc_; }
  const std::vector<UncertListItem>& Measured() const { return measured_; }
  std::int32_t CurrentCalculated() const { return current_; }
  void SetCurrentCalculated(std::int32_t item);
  void SelectCalculated(std::int32_t item, bool selected);
  void SelectMeasured(std::int32_t item, bool selected);

  // Drawn red: the item's variable may be moved to the measured list.
  bool IsRed(std::int32_t item) const;
  // Whether variable `var_no` may be chosen as measured: it is in the
  // measured list, or red in the calculated list.
  bool MayBeMeasured(std::int32_t var_no) const;
  // Whether variable `var_no` may be chosen as calculated: it is in the
  // calculated list.
  bool MayBeCalculated(std::int32_t var_no) const;
  // "Red variables may be moved" shows (never in table mode).
  bool MoveLabelsShown() const;
  bool IncludeEnabled() const;  // a selected item is red
  bool SetUncertEnabled() const;  // a measured item is selected
  bool OkEnabled() const;  // an item of each list is selected

  // A drag from the calculated list: the measured list takes it when the
  // calculated list has two items or more and its current one is red.
  bool CanDrop() const;
  void Drop();
  // Include: the selected red items move, selected, to the measured list.
  void Include();

  // "Set uncertainties": the set-up's measured list from the selected
  // measured items, in list order.
  void StoreMeasuredSetup();

  // The .unc text of the lists as shown (lines ended CR LF).
  std::string UncText() const;
  // Writes it through a temporary file; false when it could not be
  // written. The file's folder joins the searched folders.
  [[nodiscard]] bool SaveUncFile(const std::filesystem::path& file) const;
  // Selects what a .unc text names; the set-up changes only at OK or
  // "Set uncertainties".
  void ApplyUncText(std::string_view text);
  // Reads a .unc file; a missing file does nothing.
  void OpenUncFile(const std::filesystem::path& file);

  // The choice as a propagation request, lists in order.
  UncertaintyRequest Request() const;
  // The variable list the commands record: calculated names, then
  // "x=A0.2" for each measured one, ", " between; with `names_of_sources`
  // an uncertainty given by a variable shows its name.
  std::string StatementItems(bool names_of_sources) const;

  // OK: true when the dialog may close with OK (propagated, or the table
  // prepared). `ask_missing` and `open_grid` as in UncertaintyRequest.
  bool Ok(Reporter* reporter,
          std::function<bool(std::string_view)> ask_missing,
          std::function<void()> open_grid);

  // Closing: every main-block variable's mark back to 0.
  static void Close();

  // Table mode: the run range of the current table.
  std::int32_t FirstRun = 1;
  std::int32_t LastRun = 1;

 private:
  void FillCalculated();
  void FillMeasured();
  void AddMeasured(std::int32_t var_no, bool selected);
  void SelectByName(std::vector<UncertListItem>& list, std::string_view name);
  bool table_mode_;
  std::vector<UncertListItem> calc_;
  std::vector<UncertListItem> measured_;  // sorted by name
  std::int32_t current_ = -1;
};

// How ChooseUncertaintyItems takes a list.
struct UncertaintyChoiceRules {
  bool table_mode = false;
  // The lines of a set-up file: a name that is no variable is skipped, and
  // an uncertainty variable counts only when the equations use it.
  bool from_setup_file = false;
};

// Puts `items` into `request` as the uncertainty dialog's lists offer
// them, over equations compiled for a propagation: error 652 for a name
// that is no variable of the main program, 677 for one the list of its
// kind does not offer, 676 for an uncertainty variable that does not exist
// (or, in table mode, has no value yet while its measured variable has no
// column to take one from). False with that error pending. The caller
// closes the lists (UncertaintyDlgModel::Close) when done.
bool ChooseUncertaintyItems(const std::vector<UncertaintyItem>& items,
                            const UncertaintyChoiceRules& rules,
                            UncertaintyRequest& request);

// Before the lists are filled for one solution: every equation that one
// equation alone would fix from fixed variables goes back to the
// equations (the compile may have swept it), and the variable it
// determines is marked -1 (movable) or -2 for a lookup or interpolation
// shape. Variables only an equation of their own fixes keep InUse -1.
void MarkUncertaintyCandidates();

}  // namespace kyv
