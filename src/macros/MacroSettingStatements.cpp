// MacroSettingStatements.cpp - UNITS, STOPCRIT, VARINFO, DEFVARINFO, NEW,
// SAVE and LOADLIBRARY.
#include "macros/MacroSettingStatements.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/DocumentCommands.h"
#include "app/PreferencesModel.h"
#include "app/StartupLibraries.h"
#include "compiler/VariableNames.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/settings/SettingRanges.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "external/ExternalLoaders.h"
#include "macros/MacroRun.h"
#include "macros/MacroTableStatements.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// Carries out the macro statements that change settings, variable information and the document
// itself. All handlers but MacroUnits first check that the keyword is theirs and otherwise return
// with Handled untouched, which leaves the statement open to another handler. Those for settings
// read their values into a copy or a VarInfoChange, write to the globals only afterwards and then
// call MarkChanged. Nothing is returned: a failure that is reported stays behind as the pending
// error, on which the run's loop acts.
inline constexpr std::size_t kUnitsCapacity = 30;
// The finite number that INF and -INF are turned into. It needs a long double wider than a double,
// whose range ends near 1.8e308.
inline constexpr Real kInfinite = 1e3999L;

// A word sets one or two fields and leaves the others, so words combine and the last one wins for
// each field. Some codes serve both systems: K sets SI with KR, and a later PSIA turns Units to
// Eng, which leaves the same temperature pair as R.
struct UnitWord {
  std::string_view word;
  void (*apply)(UnitInfoRec&);
};

// In this order: UnitKeywordIndex counts from 1.
constexpr std::array<UnitWord, 16> kUnitWords = {{
    {"C", [](UnitInfoRec& u) { u.Units = SI, u.TUnits = CF; }},
    {"F", [](UnitInfoRec& u) { u.Units = Eng, u.TUnits = CF; }},
    {"K", [](UnitInfoRec& u) { u.Units = SI, u.TUnits = KR; }},
    {"R", [](UnitInfoRec& u) { u.Units = Eng, u.TUnits = KR; }},
    {"KPA", [](UnitInfoRec& u) { u.Units = SI, u.PUnits = kP; }},
    {"PSIA", [](UnitInfoRec& u) { u.Units = Eng, u.PUnits = kP; }},
    {"BAR", [](UnitInfoRec& u) { u.Units = SI, u.PUnits = baratm; }},
    {"ATM", [](UnitInfoRec& u) { u.Units = Eng, u.PUnits = baratm; }},
    {"MASS", [](UnitInfoRec& u) { u.Specific = Mass; }},
    {"MOLAR", [](UnitInfoRec& u) { u.Specific = Molar; }},
    {"RAD", [](UnitInfoRec& u) { u.Trig = Radians; }},
    {"DEG", [](UnitInfoRec& u) { u.Trig = Degrees; }},
    {"PA", [](UnitInfoRec& u) { u.Units = SI, u.PUnits = Pa; }},
    {"MPA", [](UnitInfoRec& u) { u.Units = SI, u.PUnits = MPa; }},
    {"J", [](UnitInfoRec& u) { u.Units = SI, u.EUnits = Joule; }},
    {"KJ", [](UnitInfoRec& u) { u.Units = SI, u.EUnits = kJoule; }},
}};

// The words of `text` after its first word, as GetNextToken cuts them.
std::string AfterKeyword(std::string_view text, std::size_t keyword) {
  // Cuts by character count, not by word: 6 on UNITS K BAR leaves K BAR, and a statement no longer
  // than the count gives an empty text.
  return keyword >= text.size() ? std::string()
                                : std::string(text.substr(keyword));
}

// True only when the whole trimmed text is a number, shown by error position 0. value may be
// overwritten even when the result is false, so callers use it only on success.
bool ReadReal(std::string_view text, Real& value) {
  const std::string_view s = TrimSpaces(text);
  if (s.empty()) return false;
  std::int32_t error_pos = 0;
  value = ParseNumberText(s, error_pos);
  return error_pos == 0;
}

// A whole number with an optional sign, without overflow.
bool ReadSignedWhole(std::string_view text, std::int64_t& value) {
  std::string_view s = TrimSpaces(text);
  const bool negative = s.starts_with('-');
  if (negative || s.starts_with('+')) s.remove_prefix(1);
  std::int32_t n = 0;
  if (!ReadWholeNumber(s, n)) return false;
  // Widened before the sign is changed, and kept at 64 bits so that the caller can test the range
  // before it narrows the number.
  value = negative ? -static_cast<std::int64_t>(n) : n;
  return true;
}

std::string RangeText(const IntRange& r) {
  return std::to_string(r.lo) + " to " + std::to_string(r.hi);
}

// What VARINFO and DEFVARINFO set, each only when given.
struct VarInfoChange {
  std::optional<Real> guess, lower, upper;
  std::optional<std::string> display;
  std::optional<std::string> units;
};

// The units of the item UNITS from `rest`, which GetNextToken left after
// the word: a quoted text, else the whole rest. False with 343 set.
bool TakeUnits(std::string& rest, const std::string& statement,
               std::string& units) {
  if (rest.starts_with('\'') || rest.starts_with('"')) {
    // Either quote character closes the text, whichever opened it. From 'kg' LOWER 0 this takes kg
    // and leaves LOWER 0 for the caller.
    const std::size_t close = rest.find_first_of("'\"", 1);
    if (close == std::string::npos) {
      SetError(kErrUnmatchedQuotes, "(" + statement + ")");
      return false;
    }
    units = CutText(rest.substr(1, close - 1), kUnitsCapacity);
    rest.erase(0, close + 1);
    return true;
  }
  units = CutText(std::string(TrimSpaces(rest)), kUnitsCapacity);
  rest.clear();
  return true;
}

// Takes the fields one by one so that a variable and a letter's default record can share it. The
// old display form goes into DisplayFormOf because a word may change the style and keep the
// digits.
void ApplyChange(const VarInfoChange& c, Real& guess, Real& lower, Real& upper,
                 DecForm& form, std::string& units) {
  if (c.guess) guess = *c.guess;
  if (c.lower) lower = *c.lower;
  if (c.upper) upper = *c.upper;
  if (c.display) form = DisplayFormOf(*c.display, form);
  if (c.units) units = *c.units;
}

// The block named `name` (any letter case), null when none is.
BlockRec* BlockNamed(std::string_view name) {
  const std::string upper = UpperAscii(name);
  for (const auto& block : G().BlockList)
    if (block != nullptr && UpperAscii(block->Name) == upper) return block.get();
  return nullptr;
}

void ApplyUnitsEverywhere(const UnitInfoRec& units) {
  Globals& g = G();
  g.UnitInfo = units;
  // RDConv follows from Trig and is worked out anew before the main block takes its copy; in the
  // other order the compile would read the old factor.
  g.UnitInfo.RDConv = units.Trig == Degrees ? kPrefsDegreeFactor : 1.0L;
  // The compile reads the main block's copy.
  if (g.MainBlock != nullptr) g.MainBlock->UnitInfo = g.UnitInfo;
  MarkChanged(StatusReason::SettingsChanged);
}

}  // namespace

std::int32_t UnitKeywordIndex(std::string_view word) {
  for (std::size_t i = 0; i < kUnitWords.size(); ++i)
    if (kUnitWords[i].word == word) return static_cast<std::int32_t>(i + 1);
  return 0;
}

// GetNextToken takes each word off rest, so the loop ends when the text is used up. Words outside
// the table are passed over without an error, and units is changed in place.
void ApplyUnitWords(std::string_view words, UnitInfoRec& units) {
  std::string rest = UpperAscii(words);
  for (std::string word = GetNextToken(rest); !word.empty();
       word = GetNextToken(rest)) {
    if (const std::int32_t n = UnitKeywordIndex(word); n > 0)
      kUnitWords[static_cast<std::size_t>(n - 1)].apply(units);
  }
}

void MacroUnits(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  const std::string rest = AfterKeyword(statement, 6);
  LogMacroText("Setting the Unit System to " + rest, context);
  UnitInfoRec units = G().UnitInfo;
  ApplyUnitWords(rest, units);
  ApplyUnitsEverywhere(units);
}

void MacroStopCrit(std::string& statement, MacroStatementContext& context) {
  std::string rest = context.UpperText;
  if (GetNextToken(rest) != "STOPCRIT") return;
  context.Handled = true;
  LogMacroText(AfterKeyword(statement, 8), context);
  // Values gather in this copy and reach the globals only at the end, so a bad TIME after a good
  // IT leaves both as they were.
  StopCriteriaRec criteria = G().StopCriteria;
  for (std::string word = GetNextToken(rest); !word.empty();
       word = GetNextToken(rest)) {
    const bool iterations = word == "IT";
    const bool time = word == "TIME";
    if (iterations || time) {
      const std::string value = GetNextToken(rest);
      const IntRange& range = iterations ? kIterationsRange : kTimeLimitRange;
      std::int64_t n = 0;
      if (!ReadSignedWhole(value, n)) {
        SetMacroError("STOPCRIT " + word + ": " + value +
                      " is not a valid whole number.");
        return;
      }
      if (!range.Contains(n)) {
        SetMacroError("STOPCRIT " + word + ": " + value + " is outside " +
                      RangeText(range) + ".");
        return;
      }
      (iterations ? criteria.Iterations : criteria.Time) =
          static_cast<std::int32_t>(n);
    } else if (word == "RES" || word == "VAR") {
      const std::string value = GetNextToken(rest);
      Real x = 0.0L;
      if (!ReadReal(value, x) || !kToleranceRange.Contains(x)) {
        SetMacroError("STOPCRIT " + word + ": " + value +
                      " is no tolerance above 0 and at most 1.");
        return;
      }
      (word == "RES" ? criteria.ResidTol : criteria.VarChangeTol) = x;
    }
  }
  // A statement that repeats the values in force does not mark the document as changed.
  if (criteria == G().StopCriteria) return;
  G().StopCriteria = criteria;
  MarkChanged(StatusReason::SettingsChanged);
}

// The first letter picks the style and the rest is the number of digits: F3 gives FixedDecimal
// with 3. A rest that is no whole number or is above 99 keeps the digits of was. H keeps them
// whatever follows, an unknown letter gives Auto with 3, and an empty word changes nothing.
DecForm DisplayFormOf(std::string_view word, DecForm was) {
  if (word.empty()) return was;
  const std::string upper = UpperAscii(word);
  DecForm form = was;
  switch (upper[0]) {
    case 'F':
      form.Style = DecStyle::FixedDecimal;
      break;
    case 'E':
      form.Style = DecStyle::FloatDecimal;
      break;
    case 'A':
      form.Style = DecStyle::Auto;
      break;
    case 'G':
      form.Style = DecStyle::EngDecimal;
      break;
    case 'T':
      form.Style = DecStyle::TimeForm;
      break;
    case 'H':
      return DecForm{DecStyle::NoShow, was.Digits};
    default:
      return DecForm{DecStyle::Auto, 3};
  }
  std::int32_t digits = 0;
  if (ReadWholeNumber(std::string_view(upper).substr(1), digits) && digits <= 99)
    form.Digits = digits;
  return form;
}

void MacroVarInfo(std::string& statement, MacroStatementContext& context) {
  if (!context.UpperText.starts_with("VARINFO")) return;
  context.Handled = true;
  const std::size_t blank = statement.find(' ');
  if (blank == std::string::npos) return;
  std::string rest = statement.substr(blank + 1);
  const std::string word = GetNextToken(rest);
  rest = UpperAscii(rest);

  // Every item is read before anything changes.
  VarInfoChange change;
  std::string pieces;
  const auto number = [&](std::string_view text, std::optional<Real>& into,
                          std::string_view label) {
    const Real v = ResolveNumberArg(text);
    if (v == kNotSet) {
      SetError(kErrVarInfoInstruction, statement);
      return false;
    }
    into = v;
    pieces.append(label).append(text).append("  ");
    return true;
  };
  while (!rest.empty()) {
    const std::string item = GetNextToken(rest);
    if (item.empty()) break;
    bool read = true;
    if (item == "GUESS") {
      read = number(GetNextToken(rest), change.guess, "Guess=");
    } else if (item == "LOWER") {
      read = number(GetNextToken(rest), change.lower, "Lower=");
    } else if (item == "UPPER") {
      read = number(GetNextToken(rest), change.upper, "Upper=");
    } else if (item == "DISPLAY") {
      const std::string f = GetNextToken(rest);
      if (!f.empty()) change.display = f;
      pieces.append("Format=").append(f).append("  ");
    } else if (item == "UNITS") {
      std::string units;
      read = TakeUnits(rest, statement, units);
      if (read) {
        change.units = units;
        pieces.append("Units=").append(units);
      }
    } else {
      // A word that is no item name is taken as the guess, so VARINFO X 5 and VARINFO X GUESS 5 do
      // the same.
      read = number(item, change.guess, "Guess=");
    }
    if (!read) return;
  }

  std::string name = word;
  BlockRec* block = G().MainBlock;
  // Pump/T splits at the first slash into block Pump and variable T; without a slash the main
  // block is meant. A block that is not found ends the statement with no change and no error.
  if (const std::size_t slash = word.find('/'); slash != std::string::npos) {
    block = BlockNamed(word.substr(0, slash));
    if (block == nullptr) return;
    name = word.substr(slash + 1);
  }
  if (block == nullptr || name.empty()) return;
  // This may add the variable, so it stands after the reading of the items: a malformed statement
  // leaves no new name behind.
  const std::int32_t n = FindOrAddVariable(*block, name, -1);
  VariableRec* v = VariableAt(*block, n);
  if (v == nullptr || HasError()) return;
  LogMacroText("Setting VarInfo for " + v->Name + ":" + pieces, context);
  ApplyChange(change, v->Guess, v->Lower, v->Upper, v->DisplayF, v->Units);
  MarkChanged(StatusReason::VariableInfoChanged);
}

Real ParseDefVarInfoValue(std::string_view text, std::string_view statement,
                          bool& failed) {
  failed = false;
  const std::string upper = UpperAscii(TrimSpaces(text));
  if (upper.empty()) {
    // A missing value fails without setting an error, unlike unreadable text below, and
    // MacroDefVarInfo treats the two differently. The -1 returned on failure is no result, so the
    // caller has to test failed.
    failed = true;
    return -1.0L;
  }
  // -INF matches as a prefix, so -INFINITY passes too, while INF has to stand alone.
  if (upper.starts_with("-INF")) return -kInfinite;
  if (upper == "INF") return kInfinite;
  Real value = 0.0L;
  if (ReadReal(upper, value)) return value;
  failed = true;
  SetError(kErrVarInfoNumber, statement);
  return -1.0L;
}

void MacroDefVarInfo(std::string& statement, MacroStatementContext& context) {
  if (!context.UpperText.starts_with("DEFVARINFO") ||
      !IsKeywordEnd(context.UpperText, 10))
    return;
  context.Handled = true;
  const std::size_t blank = statement.find(' ');
  if (blank == std::string::npos) return;
  std::string rest = statement.substr(blank + 1);
  const std::string letter = UpperAscii(GetNextToken(rest));
  // The test also keeps the array index below in range, as the letter picks the record: C gives
  // index 2. Only the first letter of the word counts.
  if (letter.empty() || letter[0] < 'A' || letter[0] > 'Z') {
    SetError(kErrUnrecognizedCommand, statement);
    return;
  }
  VarInfoChange change;
  std::string pieces =
      "Setting Default VarInfo for " + letter.substr(0, 1) + "  ";
  bool ended = false;
  const auto value = [&](std::string_view text, std::optional<Real>& into,
                         std::string_view label) {
    bool failed = false;
    const Real v = ParseDefVarInfoValue(text, statement, failed);
    if (failed) {
      // Ends the reading but not the statement: DEFVARINFO T LOWER 0 UPPER lacks its last value
      // without an error, so the lower limit of 0 is still applied. After unreadable text an error
      // is pending, and the HasError test in the loop returns before anything is applied.
      ended = true;
      return;
    }
    into = v;
    pieces.append(label).append(text).append("  ");
  };
  while (!rest.empty() && !ended) {
    const std::string item = GetNextToken(rest);
    const std::string key = UpperAscii(item);
    if (key.empty()) break;
    if (key == "GUESS") {
      value(GetNextToken(rest), change.guess, "Guess=");
    } else if (key == "LOWER") {
      value(GetNextToken(rest), change.lower, "Lower=");
    } else if (key == "UPPER") {
      value(GetNextToken(rest), change.upper, "Upper=");
    } else if (key == "DISPLAY") {
      const std::string f = UpperAscii(GetNextToken(rest));
      if (!f.empty()) change.display = f;
      pieces.append("Format=").append(f).append("  ");
    } else if (key == "UNITS") {
      std::string units;
      if (!TakeUnits(rest, statement, units)) return;
      change.units = units;
      pieces.append("Units=").append(units);
    } else {
      Real v = 0.0L;
      // Tested here before value() so that an unknown item name gets the instruction error and not
      // the number error.
      if (!ReadReal(key, v) && key != "INF" && !key.starts_with("-INF")) {
        SetError(kErrDefVarInfoInstruction, statement);
        return;
      }
      value(item, change.guess, "Guess=");
    }
    if (HasError()) return;
  }
  LogMacroText(pieces, context);
  DefaultVarInfoRec& d =
      G().DefaultVarInfo[static_cast<std::size_t>(letter[0] - 'A')];
  ApplyChange(change, d.Guess, d.Lower, d.Upper, d.DisplayF, d.Units);
  MarkChanged(StatusReason::VariableInfoChanged);
}

void MacroNew(std::string&, MacroStatementContext& context) {
  if (TrimSpaces(context.UpperText) != "NEW") return;
  context.Handled = true;
  LogMacroText("NEW", context);
  RunHost().NewDocument();
}

void MacroSave(std::string& statement, MacroStatementContext& context) {
  std::string rest = statement;
  if (UpperAscii(GetNextToken(rest)) != "SAVE") return;
  context.Handled = true;
  // "Save Parametric Table ..." names a table: that is SAVETABLE's work.
  if (std::string next = rest; NamesTableKind(GetNextToken(next))) {
    SetError(kErrUnrecognizedCommand, statement);
    return;
  }
  bool compatible = false;
  std::string file;
  // Switches and names may come in any order, and the last of each kind wins. A name ending in $
  // is replaced by the text of that string variable if there is one, else it is used as it stands.
  for (std::string word = GetNextToken(rest); !word.empty();
       word = GetNextToken(rest)) {
    if (word == "/32") {
      compatible = true;
    } else if (word == "/64") {
      compatible = false;
    } else {
      file = word;
      if (word.ends_with('$')) {
        if (std::optional<std::string> text = StringOfVariable(word))
          file = *text;
      }
    }
  }
  LogMacroText("Saving " + file, context);
  Globals& g = G();
  if (file.empty()) file = g.DocumentFileName;
  if (file.empty()) {
    // Only the Macro window's run can ask for a name.
    if (MacroState().origin == MacroOrigin::MacroWindow && !compatible &&
        RunHost().SaveDocumentAs())
      return;
    if (!HasError())
      SetMacroError("SAVE needs a file name for an untitled document.");
    return;
  }
  file = DeleteQuotes(file);
  if (HasError() || file.empty()) return;
  // Macro text is in code page 1252, so the name is converted to UTF-8 to be resolved, and the
  // resolved path is converted back for the save.
  const fs::path target = ResolveForWriting(Cp1252ToUtf8(file),
                                            MacroWorkingFolder());
  // Asks about the resolved path, the same one the save then gets, so a relative name cannot mean
  // one file here and another there. A refusal ends the statement before anything is written.
  if (!DocumentMayWrite(target, file)) return;
  if (!SaveCheckedDocument(Utf8ToCp1252(target.string()), compatible) &&
      !HasError())
    SetMacroError("The document could not be saved to " + file + ".");
}

void MacroLoadLibrary(std::string& statement, MacroStatementContext& context) {
  std::string rest = statement;
  if (UpperAscii(GetNextToken(rest)) != "LOADLIBRARY") return;
  context.Handled = true;
  const std::string file = ResolveStringArg(GetNextToken(rest));
  fs::path found;
  std::error_code ec;
  // The working folder comes first, so a library there wins over one of the same name that
  // LocateFile would find. A folder of that name does not count, as only a regular file is
  // accepted.
  if (auto here = ResolveExisting(Cp1252ToUtf8(file), MacroWorkingFolder());
      here && fs::is_regular_file(*here, ec)) {
    found = fs::absolute(*here, ec);
  } else if (file.empty() || !LocateFile(file, found) ||
             !fs::is_regular_file(found, ec)) {
    SetError(kErrLibraryNotLoaded, file);
    return;
  }
  LogMacroText("Loading library file " + file, context);
  // Native code runs with the user's rights: the run's question first.
  const bool native = IsExternalRoutineFile(file);
  if (native && !NativeCodeAllowed(kMsgNativeLibraryQuestion,
                                   kErrNativeLibraryRefused, file,
                                   /*macro_statement=*/true))
    return;
  // The general error is set only when the loader left none, so a more exact one survives.
  if (!LoadOneLibraryFile(found, native) && !HasError())
    SetError(kErrLibraryNotLoaded, file);
}

}  // namespace kyv
