// DefVarInfoModel.cpp - the Default Variable Information dialog's model.
#include "app/DefVarInfoModel.h"

#include <algorithm>
#include <filesystem>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/PreferencesFile.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"

namespace fs = std::filesystem;

namespace kyv {

// Holds the edits of a grid with one row of variable defaults per initial letter. Edits go
// straight into the shared DefaultVarInfo table, while backup_ keeps the table as it was at
// construction. Apply compares the two, copies the differences to the current block's variables
// and passes them as statements to the macro recorder if one is set. Store applies before it
// writes a file, and Cancel puts the backup back.
static constexpr DecForm kBoundForm{DecStyle::FloatDecimal, 4};
static constexpr DecForm kStatementForm{DecStyle::Auto, 3};

char DefVarInfoStyleLetter(DecStyle style) {
  // The grid shows a hidden style as "H" where files write "N".
  return style == DecStyle::NoShow ? 'H' : StyleLetter(style);
}

static void DefVarInfoModelPlayErrorSound() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
}

// Does no range check, so callers must pass a row from 0 to kLetterCount - 1.
static DefaultVarInfoRec& Letter(int row) {
  return G().DefaultVarInfo[static_cast<std::size_t>(row)];
}

static bool FormChanged(const DecForm& a, const DecForm& b) {
  return a.Style != b.Style || a.Digits != b.Digits;
}

DefVarInfoModel::DefVarInfoModel() : backup_(G().DefaultVarInfo) {}

// The guess is shown in the letter's own display format, so changing style or digits also changes
// its text. The bounds keep one fixed format.
std::string DefVarInfoModel::CellText(int row, int col) const {
  if (row < 0 || row >= kLetterCount) return {};
  const DefaultVarInfoRec& d = Letter(row);
  switch (col) {
    case kDviColLetter:
      return std::string(1, static_cast<char>('A' + row));
    case kDviColGuess:
      return FormatValue(d.DisplayF, d.Guess);
    case kDviColLower:
      return FormatNumber(kBoundForm, d.Lower);
    case kDviColUpper:
      return FormatNumber(kBoundForm, d.Upper);
    case kDviColStyle:
      return std::string(1, DefVarInfoStyleLetter(d.DisplayF.Style));
    case kDviColDigits:
      return std::to_string(d.DisplayF.Digits);
    case kDviColUnits:
      return d.Units;
    default:
      return {};
  }
}

// Units are cut to their capacity and always accepted. Text that is no number leaves the stored
// value as it was and marks the cell in err_row_ and err_col_, which makes Apply refuse until the
// mark is cleared.
void DefVarInfoModel::SetEditText(int row, int col, std::string_view text) {
  if (row < 0 || row >= kLetterCount) return;
  DefaultVarInfoRec& d = Letter(row);
  if (col == kDviColUnits) {
    d.Units = CutText(text, kDefaultUnitsCapacity);
    return;
  }
  Real* field = col == kDviColGuess   ? &d.Guess
                : col == kDviColLower ? &d.Lower
                : col == kDviColUpper ? &d.Upper
                                      : nullptr;
  if (field == nullptr) return;
  Real value = 0;
  if (StrToExtended(text, value)) {
    *field = value;
    err_row_ = err_col_ = -1;
  } else {
    err_row_ = row;
    err_col_ = col;
  }
}

void DefVarInfoModel::SetStyle(int row, DecStyle style) {
  if (row >= 0 && row < kLetterCount) Letter(row).DisplayF.Style = style;
}

void DefVarInfoModel::SetDigits(int row, std::int32_t digits) {
  if (row >= 0 && row < kLetterCount) Letter(row).DisplayF.Digits = digits;
}

void DefVarInfoModel::LeaveBadCell() {
  DefVarInfoModelPlayErrorSound();
  // Clearing the column is enough to lift the refusal, since Apply tests only err_col_. The cell's
  // last readable value then counts.
  err_col_ = -1;
}

void DefVarInfoModel::ApplyToVariables() const {
  BlockRec* block = G().CurrentBlock;
  if (block == nullptr) return;
  for (const auto& v : block->Variable) {
    if (v == nullptr || v->Name.empty()) continue;
    // The unsigned cast keeps bytes above 127 positive, so they cannot turn into a negative code.
    int code = static_cast<unsigned char>(v->Name.front());
    // Folds lower case onto upper case: "c" is 99, becomes 67 and gives index 2. An underscore is
    // 95, becomes 63 and gives -2, so that variable is skipped below.
    if (code > 'Z') code -= 32;
    const int index = code - 'A';
    if (index < 0 || index >= kLetterCount) continue;
    const DefaultVarInfoRec& now = Letter(index);
    const DefaultVarInfoRec& was = backup_[static_cast<std::size_t>(index)];
    // Fields are compared one by one so that a variable keeps its own settings wherever the
    // letter's default did not change.
    if (now.Guess != was.Guess) v->Guess = now.Guess;
    if (now.Lower != was.Lower) v->Lower = now.Lower;
    if (now.Upper != was.Upper) v->Upper = now.Upper;
    if (FormChanged(now.DisplayF, was.DisplayF)) v->DisplayF = now.DisplayF;
    if (now.Units != was.Units) v->Units = now.Units;
  }
}

// Builds one line per changed letter, holding only the changed fields. If row 2 gets only a new
// fixed format with 3 digits, the line is "DEFVARINFO C   DISPLAY=F3".
std::vector<std::string> DefVarInfoModel::ChangeStatements() const {
  std::vector<std::string> lines;
  for (int i = 0; i < kLetterCount; ++i) {
    const DefaultVarInfoRec& now = Letter(i);
    const DefaultVarInfoRec& was = backup_[static_cast<std::size_t>(i)];
    std::string s;
    if (now.Guess != was.Guess)
      s += "  GUESS=" + FormatValue(kStatementForm, now.Guess);
    if (now.Lower != was.Lower)
      s += "  LOWER=" + FormatValue(kStatementForm, now.Lower);
    if (now.Upper != was.Upper)
      s += "  UPPER=" + FormatValue(kStatementForm, now.Upper);
    if (FormChanged(now.DisplayF, was.DisplayF)) {
      const std::string digits = std::to_string(now.DisplayF.Digits);
      switch (now.DisplayF.Style) {
        case DecStyle::FloatDecimal:
          s += "   DISPLAY=E" + digits;
          break;
        case DecStyle::FixedDecimal:
          s += "   DISPLAY=F" + digits;
          break;
        case DecStyle::Auto:
          s += "   DISPLAY=A" + digits;
          break;
        case DecStyle::NoShow:
          // A hidden style is always written with 0, whatever digit count is stored.
          s += "   DISPLAY=H0";
          break;
        default:  // the statement has no form for the other styles
          break;
      }
    }
    if (now.Units != was.Units) s += "  UNITS='" + now.Units + "'";
    // A letter stays without a line when nothing changed, or when its only change is to a style
    // that has no statement form.
    if (!s.empty()) {
      lines.push_back("DEFVARINFO " + std::string(1, static_cast<char>('A' + i)) +
                      s);
    }
  }
  return lines;
}

bool DefVarInfoModel::Apply() {
  // -1 stands for no bad cell. The check precedes any change, so a refused Apply leaves variables
  // and macro untouched.
  if (err_col_ > 0) {
    DefVarInfoModelPlayErrorSound();
    return false;
  }
  // backup_ is not renewed here, so a second Apply again compares with the table as it was at
  // construction.
  ApplyToVariables();
  if (const auto& record = G().MacroMemoAdd) {
    for (const std::string& line : ChangeStatements()) record(line);
  }
  return true;
}

bool DefVarInfoModel::Ok() {
  const bool applied = Apply();
  MarkChanged(StatusReason::VariableInfoChanged);
  return applied;
}

// Restores the defaults only; variables already changed by Apply keep their new values.
void DefVarInfoModel::Cancel() { G().DefaultVarInfo = backup_; }

std::string DefVarInfoModel::ProposedFileName() const {
  return SettingsFileForWriting(G().DefaultVarInfoFileName).string();
}

static bool IsPreferencesName(const std::string& file) {
  return UpperAscii(fs::path(file).extension().string()) == ".PRF";
}

DviStoreOutcome DefVarInfoModel::Store(const std::string& file) {
  // A refused Apply stops Store too: nothing would reach the variables.
  if (!Apply()) return DviStoreOutcome::Refused;
  Globals& g = G();
  // A .PRF name, in any letter case, saves the preferences instead and leaves
  // DefaultVarInfoFileName as it was.
  if (IsPreferencesName(file)) {
    StorePreferences(file);
    return DviStoreOutcome::Preferences;
  }
  if (const int io = StoreDviFile(file, g.DefaultVarInfo); io != 0) {
    ShowIOError(io);
    return DviStoreOutcome::Failed;
  }
  // The name and its folder are remembered only after the write succeeded.
  g.DefaultVarInfoFileName = CutText(file, kDefaultVarInfoFileNameCapacity);
  AddSearchDir(fs::path(file).parent_path().string());
  MarkChanged(StatusReason::VariableInfoChanged);
  return DviStoreOutcome::Stored;
}

// Reads into the live table and leaves backup_ alone. Loaded values therefore count as edits: they
// reach the variables at the next Apply, and Cancel discards them from the table.
bool DefVarInfoModel::Load(const std::string& file) {
  Globals& g = G();
  g.DefaultVarInfoFileName = CutText(file, kDefaultVarInfoFileNameCapacity);
  AddSearchDir(fs::path(file).parent_path().string());
  if (const int io = LoadDviFile(file, g.DefaultVarInfo); io != 0) {
    ShowIOError(io);
    return false;
  }
  return true;
}

}  // namespace kyv
