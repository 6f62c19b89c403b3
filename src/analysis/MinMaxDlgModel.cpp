// MinMaxDlgModel.cpp - the Min/Max dialog's model.
#include "analysis/MinMaxDlgModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "analysis/MinMaxDriver.h"
#include "analysis/MinMaxLog.h"
#include "analysis/RunInputs.h"
#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettingsFields.h"
#include "core/model/OwnedState.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "solver/SparseMatrix.h"
#include "solver/VariableLimits.h"
#include "tables/TableForm.h"

namespace kyv {

// Turns the state of the Min/Max dialog into stored settings and back. Activate() loads the
// settings into the controls, collects the variables that may be chosen and fills the lists from
// them; the click and toggle methods then change the choice of objective and independents and
// refill whatever depends on it. Ok() checks the entries, writes them to the global settings,
// tests the bounds and switches MinMaxMode on, which stays off after any refusal. Variables are
// held by number throughout, so a choice survives a refill of the lists. Free functions convert
// slider positions, let the bounds be edited and decide whether a run may start without the
// dialog.
inline constexpr int kMsgNoFreeVariables = 694;
inline constexpr int kMsgBoundsNeeded = 240;
inline constexpr int kOkWarningBox = 4;
inline constexpr int kYesNoBox = 5;
inline constexpr std::int32_t kMinPosition = 1;
inline constexpr std::int32_t kMaxPosition = 8;
// The population slider starts at 16 individuals, 1 << 4, while the other two sliders start at
// kMinPosition.
inline constexpr std::int32_t kFirstIndividualsPosition = 4;
// The same size as the top slider position gives, 1 << 8, so typing cannot ask for a larger
// population than the slider.
inline constexpr std::int32_t kMaxIndividuals = 256;
inline constexpr std::int32_t kMaxSensitivityPercent = 50;
inline constexpr Real kMaxMutationScale = 0.7L;
// Typed values the slider takes when the edit holds none.
inline constexpr std::int32_t kDefaultTypedIndividuals = 32;
inline constexpr std::int32_t kDefaultTypedGenerations = 64;
inline constexpr Real kDefaultTypedMutation = 0.2L;
inline constexpr Real kDefaultStoredMutation = 0.1L;
// The bounds dialog opens again after a bad entry at most this often.
inline constexpr int kMaxBoundsEdits = 20;
// The most display names a module variable's name is shortened by.
inline constexpr int kMaxBlockNameSwaps = 100;

// Doubles with each position: 4 gives 16 and 8 gives 256.
std::int32_t IndividualsAt(std::int32_t position) { return 1 << position; }

// Doubles with each position: 1 gives 16 and 8 gives 2048.
std::int32_t GenerationsAt(std::int32_t position) { return 8 << position; }

// Linear in the position: 1 gives 0.0875, 8 gives the full 0.7.
Real MutationRateAt(std::int32_t position) {
  return static_cast<Real>(position) / 8.0L * kMaxMutationScale;
}

// Halves the size until it is 16 or less, one position per halving. Integer division drops the
// remainder, so 33 halves to 16 and lands on position 5 (32), while 100 goes 50, 25, 12 and lands
// on 7 (128). Sizes of 16 and below, zero and negatives included, give position 4.
std::int32_t IndividualsPosition(std::int32_t individuals) {
  std::int32_t position = kFirstIndividualsPosition;
  while (individuals > 16 && position < kMaxPosition) {
    individuals /= 2;
    ++position;
  }
  return position;
}

// The first position whose count is not below `generations`, so a value between two positions goes
// up: 100 gives position 4 (128). Anything above 2048 stays at position 8.
std::int32_t GenerationsPosition(std::int32_t generations) {
  std::int32_t position = kMinPosition;
  while (GenerationsAt(position) < generations && position < kMaxPosition)
    ++position;
  return position;
}

// The inverse of MutationRateAt(), rounded to the nearest position: 0.2 * 8 / 0.7 is about 2.29,
// so position 2, which stands for 0.175. The clamp brings a rate of 0 to position 1, because a
// stored position of 0 means a typed rate.
std::int32_t MutationPosition(Real rate) {
  const auto position =
      static_cast<std::int32_t>(std::lround(rate * 8.0L / kMaxMutationScale));
  return std::clamp(position, kMinPosition, kMaxPosition);
}

// Replaces each "@number\" by the name of the block with that Tag, keeping the backslash: with
// block 3 named Sub, "X@3\Y" becomes "XSub\Y". A number that does not parse or has no block ends
// the work and leaves the rest as it stands. The result is for display; the variable's stored name
// is not touched.
std::string MinMaxDisplayName(const std::string& name) {
  std::string text = name;
  const Globals& g = G();
  // A block name put in may itself contain an '@', so the search starts again from the front, and
  // the count keeps names that lead back to each other from looping for ever.
  for (int swap = 0; swap < kMaxBlockNameSwaps; ++swap) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) break;
    const std::size_t slash = text.find('\\', at);
    if (slash == std::string::npos) break;
    std::int32_t number = 0;
    if (!StrToIntRounded(text.substr(at + 1, slash - at - 1), number)) break;
    const BlockRec* block = nullptr;
    for (const auto& b : g.BlockList)
      if (b && b->Tag == number) block = b.get();
    if (block == nullptr) break;
    text = text.substr(0, at) + block->Name + text.substr(slash);
  }
  return text;
}

// Program-wide, as the other table-run settings: kept across documents,
// dropped with the shared area.
MinMaxDialogMemory& MinMaxDialogMemoryInForce() {
  return OwnedState<MinMaxDialogMemory>();
}

// One shared slot, empty until a dialog is plugged in. ConfirmMinMax() tests it before calling, so
// a program without the dialog can still run from the stored settings.
std::function<bool()>& MinMaxDialogRunner() {
  static std::function<bool()> runner;
  return runner;
}

static std::string SelectText(std::int32_t count) {
  std::string text = "Select " + std::to_string(count) +
                     " independent variable";
  if (count > 1) text += 's';
  return text;
}

static BlockRec& MainBlock() { return *G().MainBlock; }

// May be null for a number taken straight from the block's or a table's lists, which is why those
// callers test it. Numbers from candidates_ have passed that test already and are used without
// another.
static VariableRec* MinMaxDlgModelMainVar(std::int32_t var_no) {
  return VariableAt(MainBlock(), var_no);
}

// The sound constants count from 1, the array from 0.
static void MinMaxDlgModelErrorSound() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
}

static TableFormRec* ParametricForm() {
  return TableForms()[kParametricKind].get();
}

static bool Contains(const std::vector<std::int32_t>& list, std::int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

MinMaxDlgModel::MinMaxDlgModel(bool table_mode) : table_mode_(table_mode) {}

// Variables of a square partition block of several equations are fixed by
// that block: Extra = 1 marks them.
static void MarkSquareBlocks(BlockRec& main) {
  // The marks of an earlier call are cleared first, since the equations may have changed and a
  // variable left at 1 would stay out of the lists.
  for (std::int32_t i = 1; i <= main.NVarRefNo; ++i)
    if (VariableRec* v =
            MinMaxDlgModelMainVar(main.VarRefNo[static_cast<std::size_t>(i)]))
      v->Extra = 0;
  const auto ends = static_cast<std::int32_t>(main.StartElem.size());
  for (std::int32_t b = 1; b <= main.Blocks && b < ends; ++b) {
    // StartElem holds the last row of the block before, so this block's rows are first + 1 to
    // last: entries 3 and 6 mean the three equations 4, 5 and 6.
    const std::int32_t first = main.StartElem[static_cast<std::size_t>(b - 1)];
    const std::int32_t last = main.StartElem[static_cast<std::size_t>(b)];
    // A block of a single equation marks nothing, so its variables remain candidates.
    if (last - first < 2) continue;
    std::vector<std::int32_t> vars;
    for (std::int32_t r = first + 1; r <= last; ++r) {
      if (r >= static_cast<std::int32_t>(main.RowHead.size())) break;
      for (const SparseMatrixRecordType* n =
               main.RowHead[static_cast<std::size_t>(r)];
           n != nullptr; n = n->RowNext)
        if (n->VarNo > 0 && !Contains(vars, n->VarNo)) vars.push_back(n->VarNo);
    }
    // Square means as many distinct variables as equations. With more variables than equations the
    // block leaves some of them open, and none is marked.
    if (static_cast<std::int32_t>(vars.size()) != last - first) continue;
    for (const std::int32_t v : vars)
      if (VariableRec* var = MinMaxDlgModelMainVar(v)) var->Extra = 1;
  }
}

// Rebuilds candidates_, the source of all three lists, so it has to run before FillList() and
// FillLogList(). The marks in Extra are renewed first because the filter below reads them.
void MinMaxDlgModel::CollectCandidates() {
  Globals& g = G();
  BlockRec& main = MainBlock();
  MarkSquareBlocks(main);
  candidates_.clear();
  auto free = [](const VariableRec* v) { return v && v->Extra != 1; };
  if (table_mode_) {
    const TableFormRec* form = ParametricForm();
    const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
    // The run that is solved first: a table run backwards begins at its last run. A column whose
    // value is an input in that run is given, and so no candidate.
    const std::int32_t first =
        g.TableRunBackwards ? g.TableRunLast : g.TableRunFirst;
    if (table)
      for (const auto& column : table->Links)
        if (column && free(MinMaxDlgModelMainVar(column->VarNo)) &&
            !IsRunInput(*column, first) &&
            !Contains(candidates_, column->VarNo))
          candidates_.push_back(column->VarNo);
  } else {
    for (std::int32_t i = 1; i <= main.NVarRefNo; ++i) {
      const std::int32_t v = main.VarRefNo[static_cast<std::size_t>(i)];
      if (free(MinMaxDlgModelMainVar(v))) candidates_.push_back(v);
    }
  }
  // Sorted without regard to ASCII case. The names can be read without a null test because `free`
  // has turned null variables away.
  std::sort(candidates_.begin(), candidates_.end(),
            [](std::int32_t a, std::int32_t b) {
              return UpperAscii(MinMaxDlgModelMainVar(a)->Name) <
                     UpperAscii(MinMaxDlgModelMainVar(b)->Name);
            });
}

// Refills one list from candidates_. List 2 depends on objective_ and has to be filled again
// whenever that changes. Array elements are known by the closing bracket of the stored name, not
// of the display name. An empty list 1 is reported to the user here, an empty list 2 is not.
void MinMaxDlgModel::FillList(int list) {
  std::vector<MinMaxListItem>& items = list == 1 ? list1_ : list2_;
  items.clear();
  for (const std::int32_t v : candidates_) {
    const std::string& name = MinMaxDlgModelMainVar(v)->Name;
    if (!ShowArrays(list) && !name.empty() && name.back() == ']') continue;
    // The objective cannot be one of the variables it is optimised in.
    if (list == 2 && v == objective_) continue;
    items.push_back({MinMaxDisplayName(name), v});
  }
  if (list == 1 && items.empty())
    ShowMessageDlg(GetMessageText(kMsgNoFreeVariables), kOkWarningBox,
                   /*sound=*/true);
}

void MinMaxDlgModel::FillLogList() {
  // With logging off the list keeps its old rows; SetLogMode() fills it anew when logging is
  // switched on, and CreateLog() does not read it before then.
  if (LogMode == 0) return;
  log_list_.clear();
  if (objective_ == 0) return;
  for (const std::int32_t v : candidates_) {
    const VariableRec* var = MinMaxDlgModelMainVar(v);
    // The objective and the independents have columns of their own in the log, so offering them
    // here would log them twice. String variables are left out too.
    if (v == objective_ || var->isStringVar ||
        var->DisplayF.Style == DecStyle::StrVar || Contains(indep_, v))
      continue;
    log_list_.push_back({MinMaxDisplayName(var->Name), v});
  }
}

bool MinMaxDlgModel::LogItemChecked(std::size_t row) const {
  return row < log_list_.size() &&
         MinMaxDlgModelMainVar(log_list_[row].VarNo)->MMChecked;
}

void MinMaxDlgModel::ClickLogItem(int row) {
  if (row < 0 || row >= static_cast<int>(log_list_.size())) return;
  VariableRec* v =
      MinMaxDlgModelMainVar(log_list_[static_cast<std::size_t>(row)].VarNo);
  // The check mark lives on the variable, not on the row, so it outlasts a refill of the list.
  v->MMChecked = !v->MMChecked;
}

// The genetic controls from the stored sizes; a negative size was typed.
void MinMaxDlgModel::ReadGenetic() {
  const MinMaxSettingsRec& m = G().MinMaxSettings;
  const std::int32_t individuals = m.Individuals();
  IndividualsTyped = individuals < 0;
  IndividualsText = std::to_string(std::abs(individuals));
  IndividualsPos = IndividualsPosition(std::abs(individuals));
  const std::int32_t generations = m.Generations();
  GenerationsTyped = generations < 0;
  GenerationsText = std::to_string(std::abs(generations));
  GenerationsPos = GenerationsPosition(std::abs(generations));
  MutationTyped = m.MutationPosition() == 0;
  if (!MutationTyped) {
    MutationPos = std::clamp(m.MutationPosition(), kMinPosition, kMaxPosition);
    return;
  }
  const Real rate =
      m.MutationRate() > 0 ? m.MutationRate() : kDefaultStoredMutation;
  MutationText = FormatValue(DecForm{DecStyle::Auto, 4}, rate);
}

// Loads the dialog from the settings. The order matters: freedom_ decides which methods exist and
// how many independents are read, the candidates come before the lists, and the objective comes
// before list 2, which leaves it out.
void MinMaxDlgModel::Activate() {
  Globals& g = G();
  g.CurrentBlock = g.MainBlock;
  BlockRec& main = MainBlock();
  const MinMaxSettingsRec& m = g.MinMaxSettings;
  freedom_ = table_mode_ ? g.FreeVariables : main.NVarRefNo - main.NEqns;
  // Held to at least 1, so that the captions and the choice of independents work even when the
  // equations leave no freedom.
  freedom_ = std::clamp<std::int32_t>(freedom_, 1, kMaxMinMaxIndependents);
  if (table_mode_) {
    const TableFormRec* form = ParametricForm();
    TableCaption = form ? form->TableName() : std::string();
    FirstRun = g.TableRunFirst;
    LastRun = g.TableRunLast;
    UpdateGuesses = g.DocumentWindows.UpdateGuessBox;
    Backwards = g.TableRunBackwards;
    SensitivityShown = false;
  } else {
    SensitivityShown = !DistributableProgram();
  }
  ShowSensitivities = SensitivityShown && MinMaxShowsSensitivities(m);
  SensitivityText = std::to_string(MinMaxSensitivityPercent(m));
  Method = std::clamp<std::int32_t>(m.Method(), 1, kMinMaxDirect);
  // With one variable there are just two methods, so a stored choice of 3 to 5 becomes 2.
  if (OneVariable() && Method > 2) Method = 2;
  Maximise = m.Maximise();
  StopIfError = m.StopOnError();
  ReadGenetic();
  // The limit is kept in two settings, and the larger one is shown.
  MaxCallsText = std::to_string(std::max(m.MaxIterations(),
                                         m.MaxIterationsLong()));
  ToleranceText =
      FormatNumber(DecForm{DecStyle::FloatDecimal, 3}, m.Tolerance());
  LogMode = static_cast<int>(MinMaxLogMode(m));
  LogFileName = MinMaxLogFile(m);
  CollectCandidates();
  FillList(1);
  // The first variable listed is the fallback; the stored objective replaces it if it is still in
  // the list.
  objective_ = list1_.empty() ? 0 : list1_.front().VarNo;
  for (const MinMaxListItem& item : list1_)
    if (item.VarNo == m.VariableNo()) objective_ = item.VarNo;
  FillList(2);
  indep_.clear();
  // The stored independents are taken in their stored order. Those that list 2 no longer shows are
  // dropped, so fewer than freedom_ may be chosen here, and Ok() then asks for the rest.
  const std::int32_t stored = std::min(m.IndependentCount(), freedom_);
  for (std::int32_t i = 1; i <= stored; ++i)
    for (const MinMaxListItem& item : list2_)
      if (item.VarNo == m.Independent(i) && item.VarNo != objective_)
        indep_.push_back(item.VarNo);
  FillLogList();
}

std::string MinMaxDlgModel::SelectCaption() const {
  return "Select " + std::to_string(freedom_);
}

std::string MinMaxDlgModel::IndependentCaption() const {
  return OneVariable() ? "independent variable" : "independent variables";
}

std::string MinMaxDlgModel::Caption() const {
  if (!table_mode_) return "Find Minimum or Maximum";
  return "Minimize or Maximize Table  " + TableCaption;
}

std::vector<std::string> MinMaxDlgModel::MethodCaptions() const {
  if (OneVariable())
    return {"Golden Section search", "Quadratic Approximations", "", "", ""};
  return {"Conjugate Directions method", "Variable Metric method",
          "Genetic method", "Nelder-Mead Simplex method", "DIRECT algorithm"};
}

int MinMaxDlgModel::ObjectiveRow() const {
  for (std::size_t i = 0; i < list1_.size(); ++i)
    if (list1_[i].VarNo == objective_) return static_cast<int>(i);
  return -1;
}

std::vector<int> MinMaxDlgModel::IndependentRows() const {
  std::vector<int> rows;
  for (std::size_t i = 0; i < list2_.size(); ++i)
    if (Contains(indep_, list2_[i].VarNo)) rows.push_back(static_cast<int>(i));
  return rows;
}

// List 2 is refilled because the former objective may now be chosen there and the new one may not.
// If the new objective was an independent it is taken out of that choice, and the sound tells the
// user that one is missing.
void MinMaxDlgModel::ClickObjective(int row) {
  if (row < 0 || row >= static_cast<int>(list1_.size())) return;
  objective_ = list1_[static_cast<std::size_t>(row)].VarNo;
  FillList(2);
  const auto it = std::find(indep_.begin(), indep_.end(), objective_);
  if (it != indep_.end()) {
    MinMaxDlgModelErrorSound();
    indep_.erase(it);
  }
  FillLogList();
}

// A click toggles the variable. One too many pushes out the first in list order that was not just
// clicked: with two allowed and A and C chosen, clicking B drops A; with B and C chosen, clicking
// A drops B.
void MinMaxDlgModel::ClickIndependent(int row) {
  if (row < 0 || row >= static_cast<int>(list2_.size())) return;
  const std::int32_t clicked = list2_[static_cast<std::size_t>(row)].VarNo;
  // The objective is refused before it could push another choice out.
  if (clicked == objective_) {
    MinMaxDlgModelErrorSound();
    return;
  }
  const auto it = std::find(indep_.begin(), indep_.end(), clicked);
  if (it != indep_.end()) {
    indep_.erase(it);
  } else {
    indep_.push_back(clicked);
  }
  // In list order, the earliest other one leaves when there are too many.
  std::vector<std::int32_t> ordered;
  for (const MinMaxListItem& item : list2_)
    if (Contains(indep_, item.VarNo)) ordered.push_back(item.VarNo);
  indep_ = std::move(ordered);
  if (static_cast<std::int32_t>(indep_.size()) > freedom_)
    for (auto i = indep_.begin(); i != indep_.end(); ++i)
      if (*i != clicked) {
        indep_.erase(i);
        break;
      }
  FillLogList();
}

bool MinMaxDlgModel::ShowArrays(int list) const {
  const MinMaxDialogMemory& memory = MinMaxDialogMemoryInForce();
  return list == 1 ? memory.ShowArrays1 : memory.ShowArrays2;
}

// The choice is kept by variable; what the refilled list no longer shows
// is no longer chosen.
void MinMaxDlgModel::SetShowArrays(int list, bool on) {
  MinMaxDialogMemory& memory = MinMaxDialogMemoryInForce();
  (list == 1 ? memory.ShowArrays1 : memory.ShowArrays2) = on;
  FillList(list);
  if (list == 1) {
    if (ObjectiveRow() < 0) {
      // The objective went out of sight with the arrays, so the first variable left takes its
      // place, or 0 when the list is empty, which Ok() refuses. List 2 and the independents must
      // then lose the new objective.
      objective_ = list1_.empty() ? 0 : list1_.front().VarNo;
      FillList(2);
      std::erase(indep_, objective_);
    }
  } else {
    std::vector<std::int32_t> kept;
    for (const MinMaxListItem& item : list2_)
      if (Contains(indep_, item.VarNo) &&
          static_cast<std::int32_t>(kept.size()) < kMaxMinMaxIndependents)
        kept.push_back(item.VarNo);
    indep_ = std::move(kept);
  }
  FillLogList();
}

// Carries the value across the switch. To typed, the edit receives the slider's size; to the
// slider, the typed number is turned into a position, with 32 standing in for text that is no
// number.
void MinMaxDlgModel::ToggleIndividuals() {
  IndividualsTyped = !IndividualsTyped;
  if (IndividualsTyped) {
    IndividualsText = std::to_string(IndividualsAt(IndividualsPos));
    return;
  }
  std::int32_t n = 0;
  if (!StrToIntRounded(IndividualsText, n)) n = kDefaultTypedIndividuals;
  IndividualsPos = IndividualsPosition(n);
}

void MinMaxDlgModel::ToggleGenerations() {
  GenerationsTyped = !GenerationsTyped;
  if (GenerationsTyped) {
    GenerationsText = std::to_string(GenerationsAt(GenerationsPos));
    return;
  }
  std::int32_t n = 0;
  if (!StrToIntRounded(GenerationsText, n)) n = kDefaultTypedGenerations;
  GenerationsPos = GenerationsPosition(std::abs(n));
}

void MinMaxDlgModel::ToggleMutation() {
  MutationTyped = !MutationTyped;
  if (MutationTyped) {
    MutationText =
        FormatValue(DecForm{DecStyle::Auto, 4}, MutationRateAt(MutationPos));
    return;
  }
  Real rate = 0;
  if (!StrToExtended(MutationText, rate) || rate < 0)
    rate = kDefaultTypedMutation;
  // The slider has eight rates, so a typed one may change on the way: 0.2 becomes position 2, and
  // toggling back shows 0.175.
  MutationPos = MutationPosition(rate);
}

std::string MinMaxDlgModel::LogCaption() const {
  switch (LogMode) {
    case 1:
      return "Log all points";
    case 2:
      return "Log best points";
    default:
      return "Not logging (Click to change)";
  }
}

void MinMaxDlgModel::SetLogMode(int mode) {
  LogMode = mode;
  FillLogList();
}

void MinMaxDlgModel::SensitivityChanged(const std::string& text) {
  ShowSensitivities = true;
  // Keeps the digits before the first other character, so "12a3" becomes "12". Without such a
  // character `bad` is npos and substr() takes the whole text. Typing a percentage also switches
  // the sensitivities on.
  const std::size_t bad = text.find_first_not_of("0123456789");
  SensitivityText = text.substr(0, bad);
  if (bad != std::string::npos) BeepThrottled();
}

// Remembers which entry was refused and returns false, so that a check can end with it in one
// statement. Ok() clears the field before it checks again.
bool MinMaxDlgModel::Refuse(MinMaxField field) {
  bad_field_ = field;
  MinMaxDlgModelErrorSound();
  return false;
}

// The genetic sizes: a typed population of 2 to 256 (one individual has
// nobody to pair with), typed generations of at least 1, a typed rate of
// at least 0; typed values are stored negative.
bool MinMaxDlgModel::StoreGenetic() {
  MinMaxSettingsRec& m = G().MinMaxSettings;
  std::int32_t individuals = IndividualsAt(IndividualsPos);
  if (IndividualsTyped) {
    if (!StrToIntRounded(IndividualsText, individuals) || individuals < 2 ||
        individuals > kMaxIndividuals)
      return Refuse(MinMaxField::Individuals);
    individuals = -individuals;
  }
  std::int32_t generations = GenerationsAt(GenerationsPos);
  if (GenerationsTyped) {
    if (!StrToIntRounded(GenerationsText, generations) || generations < 1)
      return Refuse(MinMaxField::Generations);
    generations = -generations;
  }
  Real rate = 0;
  if (MutationTyped) {
    std::int32_t error_pos = 0;
    rate = ParseNumberText(MutationText, error_pos);
    if (error_pos != 0 || rate < 0) {
      // ReadGenetic() shows a typed rate that is not positive as the default 0.1.
      m.SetMutationRate(-1);
      return Refuse(MinMaxField::Mutation);
    }
  }
  m.SetIndividuals(individuals);
  m.SetGenerations(generations);
  if (MutationTyped) {
    m.SetMutationRate(rate);
    // Position 0 is what makes ReadGenetic() take the rate as typed.
    m.SetMutationPosition(0);
  } else {
    m.SetMutationPosition(MutationPos);
  }
  return true;
}

// The method's controls and the tolerance. A call limit below 1 would be
// doubled for ever by the offer to go on.
bool MinMaxDlgModel::StoreControls() {
  MinMaxSettingsRec& m = G().MinMaxSettings;
  // The genetic method is sized by its population and generations, so its call limit is neither
  // checked nor stored here. For the other methods the genetic entries are ignored in the same
  // way. The tolerance is read for all of them.
  if (Method == kMinMaxGenetic && !OneVariable()) {
    if (!StoreGenetic()) return false;
  } else {
    std::int32_t calls = 0;
    if (!StrToIntRounded(MaxCallsText, calls) || calls < 1)
      return Refuse(MinMaxField::MaxCalls);
    SetMinMaxMaxCalls(m, calls);
  }
  Real tolerance = 0;
  if (!StrToExtended(ToleranceText, tolerance))
    return Refuse(MinMaxField::Tolerance);
  m.SetTolerance(tolerance);
  return true;
}

// A limit of -kNoValue or kNoValue means that no bound was given. A bound taken from a variable
// counts as present, and the order of the two is then not tested, as the numbers held here need
// not be the ones in force.
static bool BoundsAcceptable(const VariableRec& v) {
  const bool lower = v.Lower > -kNoValue || v.LowerVarNo > 0;
  const bool upper = v.Upper < kNoValue || v.UpperVarNo > 0;
  const bool ordered =
      v.Lower <= v.Upper || v.UpperVarNo > 0 || v.LowerVarNo > 0;
  return lower && upper && ordered;
}

// True when all independents have usable bounds. A guess outside them is moved to the middle: 25
// between 0 and 10 becomes 5. After the offer to edit the bounds the answer is still false, so the
// user has to press OK again and the new bounds are tested afresh.
bool MinMaxDlgModel::CheckIndepBounds(const EditBoundsFn& edit_bounds) {
  bool all = true;
  for (const std::int32_t n : indep_) {
    VariableRec& v = *MinMaxDlgModelMainVar(n);
    if (!BoundsAcceptable(v)) {
      all = false;
      continue;
    }
    if (all && (v.Guess < v.Lower || v.Guess > v.Upper))
      v.Guess = (v.Lower + v.Upper) / 2;
  }
  if (all) return true;
  if (ShowMessageDlg(GetMessageText(kMsgBoundsNeeded), kYesNoBox,
                     /*sound=*/true) == kResultYes)
    EditIndependentBounds(indep_, edit_bounds);
  return false;
}

// Runs before Ok() tests the number of variables and the bounds, so these choices are kept even if
// one of those tests refuses.
void MinMaxDlgModel::StoreChoices() {
  Globals& g = G();
  MinMaxSettingsRec& m = g.MinMaxSettings;
  m.SetStopOnError(StopIfError);
  m.SetMaximise(Maximise);
  m.SetMethod(Method);
  if (table_mode_) {
    SetMinMaxShowsSensitivities(m, false);
    g.DocumentWindows.UpdateGuessBox = UpdateGuesses;
    g.TableRunBackwards = Backwards;
    const std::int32_t runs = g.TableNR[kParametricKind];
    // The range is fitted to the table. With 10 runs, 12 to 15 becomes 1 to 10, and 5 to 3 becomes
    // the single run 5.
    g.TableRunFirst = FirstRun > runs ? 1 : FirstRun;
    g.TableRunLast = std::min(LastRun, runs);
    if (g.TableRunLast < g.TableRunFirst) g.TableRunLast = g.TableRunFirst;
  }
  if (SensitivityShown) {
    SetMinMaxShowsSensitivities(m, ShowSensitivities);
    std::int32_t percent = 0;
    if (!StrToIntRounded(SensitivityText, percent)) percent = 0;
    SetMinMaxSensitivityPercent(m,
                                std::clamp<std::int32_t>(percent, 0, kMaxSensitivityPercent));
  }
}

// The log file emptied and given its header now, so that a name that
// cannot be written is told before the search starts.
void MinMaxDlgModel::CreateLog() {
  Globals& g = G();
  MinMaxSettingsRec& m = g.MinMaxSettings;
  if (LogMode == 0 || LogFileName.empty()) return;
  std::vector<MinMaxLogColumn> columns;
  std::vector<std::int32_t> extras;
  // Ok() has made sure by now that an objective is chosen. The columns go in the order objective,
  // independents, then the checked variables, whose numbers alone are also passed in `extras`.
  const VariableRec& objective = *MinMaxDlgModelMainVar(objective_);
  columns.push_back({objective.Name, objective.Units, objective.DisplayF});
  for (const std::int32_t n : indep_) {
    const VariableRec& v = *MinMaxDlgModelMainVar(n);
    columns.push_back({v.Name, v.Units, v.DisplayF});
  }
  for (const MinMaxListItem& item : log_list_) {
    const VariableRec& v = *MinMaxDlgModelMainVar(item.VarNo);
    if (!v.MMChecked) continue;
    columns.push_back({v.Name, v.Units, v.DisplayF});
    extras.push_back(item.VarNo);
  }
  const std::filesystem::path file =
      ResolveForWriting(LogFileName, DocumentHomeFolder());
  MinMaxLog log;
  // Any earlier error is cleared, so that the number reported below belongs to this attempt.
  ClearError(g);
  if (DocumentMayWrite(file, LogFileName) &&
      log.Open(file, MinMaxLogMode(m), columns, extras)) {
    log.Close();
    return;
  }
  ShowIOError(ErrorNumber(g));
  ClearError(g);
  // The search goes ahead without a log instead of being refused.
  SetMinMaxLogMode(m, MinMaxLogging::Off);
}

// The checks run from the entries to the variable count to the bounds, and the first failure
// decides the outcome. MinMaxMode is cleared at the start and set after the last check, so a
// refused dialog cannot leave a search pending.
MinMaxOkOutcome MinMaxDlgModel::Ok(const EditBoundsFn& edit_bounds) {
  Globals& g = G();
  MinMaxSettingsRec& m = g.MinMaxSettings;
  bad_field_ = MinMaxField::None;
  g.MinMaxMode = false;
  if (!StoreControls()) return MinMaxOkOutcome::BadEntry;
  StoreChoices();
  m.SetVariableNo(objective_);
  // Exactly freedom_ independents are needed; the click methods keep the number from going above
  // it, so too few is what remains to be tested.
  if (static_cast<std::int32_t>(indep_.size()) < freedom_ || objective_ == 0) {
    ShowMessageDlg(SelectText(freedom_), 0, /*sound=*/true);
    return MinMaxOkOutcome::TooFew;
  }
  m.SetIndependentCount(static_cast<std::int32_t>(indep_.size()));
  for (std::size_t i = 0; i < indep_.size(); ++i)
    m.SetIndependent(static_cast<int>(i) + 1, indep_[i]);
  if (!CheckIndepBounds(edit_bounds)) return MinMaxOkOutcome::BoundsMissing;
  g.MinMaxMode = true;
  // The log settings have to be stored before CreateLog(), which reads the mode from them and may
  // turn it off.
  SetMinMaxLogMode(m, static_cast<MinMaxLogging>(LogMode));
  SetMinMaxLogFile(m, LogFileName);
  CreateLog();
  // The statement is built after StoreChoices(), because it takes the table's rows from the fitted
  // range.
  if (g.MacroMemoAdd) g.MacroMemoAdd(Statement());
  return MinMaxOkOutcome::Accepted;
}

void MinMaxDlgModel::Cancel() { G().MinMaxMode = false; }

static const char* MethodWord(std::int32_t method, bool one_variable) {
  if (one_variable) return method == 2 ? "Quadratic" : "Golden";
  switch (method) {
    case 2:
      return "VariableMetric";
    case 3:
      return "Genetic";
    case 4:
      return "NelderMead";
    case 5:
      return "DIRECT";
    default:
      return "Conjugate";
  }
}

// The choice as command text, with stored names instead of display names. For objective Y,
// independent X and method 1 it reads "MINIMIZE  /Method=Golden Y X".
std::string MinMaxDlgModel::Statement() const {
  std::string s = Maximise ? "MAXIMIZE" : "MINIMIZE";
  if (table_mode_) s += "TABLE";
  s += "  /Method=";
  s += MethodWord(Method, indep_.size() == 1);
  s += ' ';
  if (table_mode_) {
    const Globals& g = G();
    if (UpdateGuesses) s += "/U ";
    if (StopIfError) s += "/S ";
    if (Backwards) s += "/R ";
    s += "/Table='" + TableCaption + "'  /Rows=" +
         std::to_string(g.TableRunFirst) + ".." +
         std::to_string(g.TableRunLast) + "  ";
  }
  if (objective_ != 0) s += MinMaxDlgModelMainVar(objective_)->Name;
  for (const std::int32_t n : indep_) s += " " + MinMaxDlgModelMainVar(n)->Name;
  return s;
}

// Opens the editor again as long as fitting a guess to its bounds gives an error, at most
// kMaxBoundsEdits times. The error is cleared on every way out of the loop, so none is left for
// the caller; without variables or an editor nothing happens.
void EditIndependentBounds(const std::vector<std::int32_t>& independents,
                           const EditBoundsFn& edit_bounds) {
  Globals& g = G();
  if (independents.empty() || !edit_bounds) return;
  BlockRec& main = MainBlock();
  for (int edit = 0; edit < kMaxBoundsEdits; ++edit) {
    ClearError(g);
    edit_bounds(independents);
    for (const std::int32_t n : independents) {
      ClipGuessToBounds(main, n, /*guess_as_value=*/false);
      if (HasError(g)) break;
    }
    if (!HasError(g)) break;
    std::string text = GetMessageText(ErrorNumber(g));
    // Shows the first sentence of the message, its full stop included, when two spaces and more
    // text follow.
    const std::size_t cut = text.find(".  ");
    if (cut != std::string::npos) text.resize(cut + 1);
    ClearError(g);
    ShowMessageDlg(text, 0, /*sound=*/true);
  }
  ClearError(g);
}

// Decides whether a search may start. Where the dialog can be shown its answer counts; otherwise
// nobody can be asked, and the stored settings must already name exactly as many independents as
// there are free variables.
bool ConfirmMinMax() {
  Globals& g = G();
  if (!CheckMinMaxFreedom(/*table_mode=*/false, 0)) return false;
  const bool dialog = MinMaxDialogRunner() && !DistributableProgram() &&
                      !SkipsConfirmations() && !CommandDriven() &&
                      !BatchRuns();
  if (dialog) {
    // The time the user spends in the dialog is no calculation time.
    const std::uint32_t opened = g.clock->TickCount();
    const bool ok = MinMaxDialogRunner()();
    // Moves the start forward by the time spent in the dialog: opened at tick 1000 and closed at
    // 6000, a start of 900 becomes 5900.
    g.CalcStartTicks += g.clock->TickCount() - opened;
    return ok;
  }
  if (g.FreeVariables == g.MinMaxSettings.IndependentCount()) return true;
  ShowMessageDlg(SelectText(g.FreeVariables), 0, /*sound=*/true);
  return false;
}

}  // namespace kyv
