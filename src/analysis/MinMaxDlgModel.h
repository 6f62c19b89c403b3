// MinMaxDlgModel.h - the Min/Max dialog without its widgets: the variables
// that may be chosen, the objective and independent-variable lists, the
// method captions, the genetic controls' slider scales, the checks of OK,
// the settings it writes, the log file's header and the recorded
// MINIMIZE / MAXIMIZE statement.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// Opens the Variable Information dialog on the main program's
// `independents` alone (their bounds in hand), leaving the program's lists
// and modes as they are.
using EditBoundsFn =
    std::function<void(const std::vector<std::int32_t>& independents)>;

// One row of the objective, independent or log list.
struct MinMaxListItem {
  std::string Text;        // the display name
  std::int32_t VarNo = 0;  // main-block variable number
};

// The genetic controls' slider scales: 2^p individuals, 8*2^p
// generations, a maximum mutation rate of p/8*0.7.
std::int32_t IndividualsAt(std::int32_t position);
std::int32_t GenerationsAt(std::int32_t position);
Real MutationRateAt(std::int32_t position);
// From 4, one step up per halving while the value exceeds 16 (at most 8).
std::int32_t IndividualsPosition(std::int32_t individuals);
// The smallest p >= 1 with 8*2^p >= generations (at most 8).
std::int32_t GenerationsPosition(std::int32_t generations);
// rate*8/0.7 to the nearest integer, within 1 .. 8.
std::int32_t MutationPosition(Real rate);

// A module variable "@<n>\<name>" shown with block n's name for "@<n>".
std::string MinMaxDisplayName(const std::string& name);

// The choices kept between openings in one program run.
struct MinMaxDialogMemory {
  bool ShowArrays1 = true;  // objective list
  bool ShowArrays2 = true;  // independent list
};
MinMaxDialogMemory& MinMaxDialogMemoryInForce();

// Which control holds a bad entry when OK is refused.
enum class MinMaxField {
  None,
  MaxCalls,
  Tolerance,
  Individuals,
  Generations,
  Mutation,
};

enum class MinMaxOkOutcome {
  Accepted,
  BadEntry,         // `BadField` names the control; error sound played
  TooFew,           // "Select N independent variables" was shown
  BoundsMissing,    // message 240 was asked
};

class MinMaxDlgModel {
 public:
  // Table mode optimises each run of the Parametric table's current tab.
  explicit MinMaxDlgModel(bool table_mode);

  // Fills everything from the document's settings (FormActivate).
  void Activate();

  bool TableMode() const { return table_mode_; }
  std::int32_t Freedom() const { return freedom_; }
  bool OneVariable() const { return freedom_ == 1; }
  // "Select 2" / "independent variables".
  std::string SelectCaption() const;
  std::string IndependentCaption() const;
  // "Find Minimum or Maximum", or for a table "Minimize or Maximize Table "
  // with a blank and the tab's caption.
  std::string Caption() const;
  // The five method captions (the last three empty with one variable).
  std::vector<std::string> MethodCaptions() const;

  // The candidate variables in display order; the lists' rows.
  const std::vector<std::int32_t>& Candidates() const { return candidates_; }
  const std::vector<MinMaxListItem>& ObjectiveList() const { return list1_; }
  const std::vector<MinMaxListItem>& IndependentList() const { return list2_; }
  const std::vector<MinMaxListItem>& LogList() const { return log_list_; }
  bool LogItemChecked(std::size_t row) const;

  // Rows chosen (-1 none for the objective).
  int ObjectiveRow() const;
  std::vector<int> IndependentRows() const;
  std::int32_t Objective() const { return objective_; }
  const std::vector<std::int32_t>& Independents() const { return indep_; }

  // The objective chosen: when it is an independent variable the error
  // sound plays and that one is deselected.
  void ClickObjective(int row);
  // Row `row` of the independent list toggled: more than Freedom() chosen
  // deselects the earliest other one; the objective cannot be chosen.
  void ClickIndependent(int row);
  void SetShowArrays(int list, bool on);  // 1 objective, 2 independent
  bool ShowArrays(int list) const;
  // Toggles the log list's row (the variable's MMChecked).
  void ClickLogItem(int row);

  bool Maximise = false;
  std::int32_t Method = 1;  // 1 .. 5
  bool StopIfError = false;
  std::string MaxCallsText;
  std::string ToleranceText;
  // Genetic controls: slider positions, and the edits' texts while an edit
  // stands for its slider.
  std::int32_t IndividualsPos = 4;
  std::int32_t GenerationsPos = 3;
  std::int32_t MutationPos = 3;
  bool IndividualsTyped = false;
  bool GenerationsTyped = false;
  bool MutationTyped = false;
  std::string IndividualsText;
  std::string GenerationsText;
  std::string MutationText;
  // The panels swap slider and edit (IndPanelClick and its kin).
  void ToggleIndividuals();
  void ToggleGenerations();
  void ToggleMutation();

  // 0 off, 1 every point, 2 best points.
  int LogMode = 0;
  std::string LogFileName;
  // "Log all points", "Log best points", "Not logging (Click to change)".
  std::string LogCaption() const;
  void SetLogMode(int mode);

  // Sensitivities (single optimisation outside a distributable program).
  bool SensitivityShown = true;
  bool ShowSensitivities = false;
  std::string SensitivityText;
  // A typed sensitivity: cut before the first non-digit, with a beep;
  // ticks the box.
  void SensitivityChanged(const std::string& text);

  // Table mode.
  std::string TableCaption;
  std::int32_t FirstRun = 1;
  std::int32_t LastRun = 1;
  bool UpdateGuesses = false;
  bool Backwards = false;

  // OK: the entries checked, the settings written, the log file created
  // with its header and the statement recorded. On BoundsMissing with the
  // answer Yes, `edit_bounds` runs (the Variable Information dialog on the
  // independent variables).
  MinMaxOkOutcome Ok(const EditBoundsFn& edit_bounds);
  MinMaxField BadField() const { return bad_field_; }
  // Cancel: MinMaxMode cleared.
  void Cancel();

  // The statement OK records.
  std::string Statement() const;

 private:
  void CollectCandidates();
  void FillList(int list);
  void FillLogList();
  void ReadGenetic();
  bool StoreControls();
  bool StoreGenetic();
  bool CheckIndepBounds(const EditBoundsFn& edit_bounds);
  void StoreChoices();
  void CreateLog();
  bool Refuse(MinMaxField field);

  bool table_mode_;
  std::int32_t freedom_ = 0;
  std::vector<std::int32_t> candidates_;
  std::vector<MinMaxListItem> list1_;
  std::vector<MinMaxListItem> list2_;
  std::vector<MinMaxListItem> log_list_;
  std::int32_t objective_ = 0;
  std::vector<std::int32_t> indep_;  // in list order
  MinMaxField bad_field_ = MinMaxField::None;
};

// The Variable Information dialog (`edit_bounds`) on the independent
// variables alone, opened again while a guess cannot be clipped into its
// bounds (each error told), at most a fixed number of times.
void EditIndependentBounds(const std::vector<std::int32_t>& independents,
                           const EditBoundsFn& edit_bounds);

// The desktop's dialog for a single optimisation, set at program start;
// true when it was accepted. Without one (kyv-cli, tests) the stored
// settings are used as they are.
std::function<bool()>& MinMaxDialogRunner();

// The compile pass's step before a single optimisation: the degrees of
// freedom checked, then the dialog; where no dialog may be shown, the
// stored independent variables must number the degrees of freedom, else
// "Select N independent variables" is shown. True when the optimiser is
// to run.
bool ConfirmMinMax();

}  // namespace kyv
