// VarInfoFile.cpp - reading variable-information files.
#include "core/document/VarInfoFile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/SettingRanges.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

constexpr char kTab = '\t';
constexpr int kKindYesNoWarning = 6;  // message box kind
constexpr std::string_view kMainOwner = "MAIN";

// Where a line's settings go: a variable of a block, or a routine local.
struct VarInfoOwner {
  BlockRec* block = nullptr;
  FuncProcRec* routine = nullptr;
};

// A line of the file taken apart field by field.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line) : rest_(line) {}

  // The text before the next tab; the rest of the line when there is none.
  std::string_view Next() {
    const std::size_t tab = rest_.find(kTab);
    const std::string_view field = rest_.substr(0, tab);
    rest_ = tab == std::string_view::npos ? std::string_view()
                                          : rest_.substr(tab + 1);
    return field;
  }

  // The text before the next tab outside single quotes.
  std::string_view NextQuoted() {
    bool quoted = false;
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      if (rest_[i] == '\'') quoted = !quoted;
      if (rest_[i] != kTab || quoted) continue;
      const std::string_view field = rest_.substr(0, i);
      rest_ = rest_.substr(i + 1);
      return field;
    }
    return Next();
  }

  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// The reading state of one file.
struct VarInfoReader {
  bool include_unused = false;
  bool release_ties = false;
  // The decimal separator of the last number field, which tells how the
  // array names of the file separate their indices.
  char met_decimal = '.';
  SettingNotes notes;  // units that had to be emptied
};

// A number field. False for a bad number (after the error sound); `value`
// stays empty for an empty field.
bool ReadVarInfoNumber(VarInfoReader& reader, std::string_view field,
                       std::optional<Real>& value) {
  value.reset();
  const std::string text(TrimSpaces(field));
  if (text.empty()) return true;
  const std::string upper = UpperAscii(text);
  if (upper == "INFINITY" || upper == "-INFINITY") {
    value = upper.front() == '-' ? -kInfinity : kInfinity;
    return true;
  }
  std::string number = text;
  const char decimal = G().DecimalSeparator;
  for (const char separator : {'.', ','}) {
    const std::size_t at = number.find(separator);
    if (at == std::string::npos) continue;
    reader.met_decimal = separator;
    number[at] = decimal;
  }
  std::int32_t error_pos = 0;
  const Real parsed = ParseNumberText(number, error_pos);
  if (error_pos != 0) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
    return false;
  }
  value = parsed;
  return true;
}

DecStyle StyleOfLetter(char letter, DecStyle unchanged) {
  switch (letter) {
    case 'E':
      return DecStyle::FloatDecimal;
    case 'F':
      return DecStyle::FixedDecimal;
    case 'N':
      return DecStyle::NoShow;
    case 'A':
      return DecStyle::Auto;
    case 'S':
      return DecStyle::StrVar;
    case 'G':
      return DecStyle::EngDecimal;
    case 'T':
      return DecStyle::TimeForm;
    case 'D':  // the writer's letter for SigFigs
      return DecStyle::SigFigs;
    default:
      return unchanged;
  }
}

// Field 5: the style letter and the digit count. A second character that
// is no digit leaves the digits as they are.
void ReadFormatField(std::string_view field, DecForm& form) {
  if (field.empty()) return;
  form.Style = StyleOfLetter(field[0], form.Style);
  if (field.size() > 1 && field[1] >= '0' && field[1] <= '9')
    form.Digits = field[1] - '0';
}

// Field 6: the format code; text that is no whole number gives 1.
std::int32_t ReadFormatCode(std::string_view field) {
  if (!field.empty() && field.front() == '-') field.remove_prefix(1);
  std::int32_t code = 1;
  if (!ShortStrToInt(TrimSpaces(field), code)) code = 1;
  return code;
}

// Notes the decimal separator that the bounds and the guess of `line`
// show, so that its own name is read in the file's convention (the first
// line too); a string guess in quotes tells nothing.
void NoteLineDecimal(VarInfoReader& reader, std::string_view line) {
  FieldReader fields(line);
  (void)fields.Next();
  for (int n = 0; n < 3 && !fields.AtEnd(); ++n) {
    const std::string_view field = fields.Next();
    if (field.starts_with('\'')) continue;
    const std::size_t at = field.find_first_of(".,");
    if (at == std::string_view::npos) continue;
    reader.met_decimal = field[at];
    return;
  }
}

// The index separator of array names as the user's convention has it.
void ConvertNameSeparators(const VarInfoReader& reader, std::string& name) {
  const char decimal = G().DecimalSeparator;
  if (decimal == reader.met_decimal) return;
  if (decimal == '.') {
    std::replace(name.begin(), name.end(), ';', ',');
  } else {
    std::replace(name.begin(), name.end(), ',', ';');
  }
}

// The block or routine that owner name `owner` names; none when neither.
VarInfoOwner FindVarInfoOwner(std::string_view owner) {
  Globals& g = G();
  for (std::size_t i = 1; i < g.BlockList.size(); ++i)
    if (g.BlockList[i]->UCName == owner) return {g.BlockList[i].get(), nullptr};
  for (std::int32_t r = 1; r <= g.NFuncProcs; ++r) {
    FuncProcRec* routine = g.FuncProcTable[static_cast<std::size_t>(r)].get();
    if (routine && routine->UCName == owner) return {nullptr, routine};
  }
  if (owner == kMainOwner) return {g.MainBlock, nullptr};
  return {};
}

void ReadLocalLine(VarInfoReader& reader, FuncProcRec& routine,
                   std::string_view name, FieldReader& fields) {
  ParRec* local = routine.FirstParHndl;
  while (local && local->UCName != name) local = local->next;
  if (!local) return;
  for (int skipped = 0; skipped < 3; ++skipped) (void)fields.Next();
  ReadFormatField(fields.Next(), local->DisplayF);
  local->Show = ReadFormatCode(fields.Next());
  local->Units = CutText(fields.Next(), kNameCapacity);
  CheckUnitsText(local->Units,
                 "units of local " + local->Name + " of " + routine.Name,
                 reader.notes);
}

// A guess or bound read; with the ties released it is no longer tied.
void TakeNumber(const VarInfoReader& reader, const std::optional<Real>& value,
                Real& field, std::int32_t& tie) {
  if (!value) return;
  field = *value;
  if (reader.release_ties) tie = 0;
}

// Fields 2 to 4. False when a bad number ends the line.
bool ReadGuessAndBounds(VarInfoReader& reader, VariableRec& v,
                        FieldReader& fields) {
  std::optional<Real> value;
  if (v.isStringVar) {
    std::string text(fields.NextQuoted());
    if (text.size() > 1 && text.front() == '\'' && text.back() == '\'')
      text = text.substr(1, text.size() - 2);
    v.Value = StoreStringValue(text);
  } else {
    if (!ReadVarInfoNumber(reader, fields.Next(), value)) return false;
    TakeNumber(reader, value, v.Guess, v.GuessVarNo);
  }
  if (!ReadVarInfoNumber(reader, fields.Next(), value)) return false;
  TakeNumber(reader, value, v.Lower, v.LowerVarNo);
  if (!ReadVarInfoNumber(reader, fields.Next(), value)) return false;
  TakeNumber(reader, value, v.Upper, v.UpperVarNo);
  return true;
}

// Field 8 of a main-program variable: "0" or "1" and the key comment.
void ReadKeyField(std::string_view field, std::int32_t var_no, VariableRec& v) {
  if (field.empty()) return;
  v.KeyVarNo = field.front() == '0' ? 0 : var_no;
  auto& comments = G().KeyVarComments;
  if (static_cast<std::int32_t>(comments.size()) <= var_no)
    comments.resize(static_cast<std::size_t>(var_no) + 1);
  comments[static_cast<std::size_t>(var_no)] =
      std::string(TrimSpaces(field.substr(1)));
}

void ReadVariableLine(VarInfoReader& reader, BlockRec& block,
                      std::string_view name, FieldReader& fields) {
  Globals& g = G();
  const std::int32_t var_no = GetVarNo(block, name);
  ClearError(g);  // a name the block cannot have names no variable
  VariableRec* v = VariableAt(block, var_no);
  if (!v || (v->InUse == 0 && !reader.include_unused)) return;
  if (!ReadGuessAndBounds(reader, *v, fields)) return;
  ReadFormatField(fields.Next(), v->DisplayF);
  v->Show = ReadFormatCode(fields.Next());
  v->Units = CutText(fields.Next(), kNameCapacity);
  std::string owner = "units of variable " + v->Name;
  if (&block != g.MainBlock) owner += " of " + block.Name;
  CheckUnitsText(v->Units, owner, reader.notes);
  if (&block == g.MainBlock && !fields.AtEnd())
    ReadKeyField(fields.Next(), var_no, *v);
}

// One data line; false when it ends the reading.
bool ReadVarInfoLine(VarInfoReader& reader, std::string_view line) {
  if (line.find(kTab) == std::string_view::npos) return false;
  NoteLineDecimal(reader, line);
  FieldReader fields(line);
  std::string name(fields.Next());
  ConvertNameSeparators(reader, name);
  const std::size_t slash = name.find('/');
  const std::string owner = slash == std::string::npos
                                ? std::string(kMainOwner)
                                : UpperAscii(name.substr(0, slash));
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const VarInfoOwner found = FindVarInfoOwner(owner);
  if (found.routine) {
    ReadLocalLine(reader, *found.routine, UpperAscii(name), fields);
  } else if (found.block) {
    ReadVariableLine(reader, *found.block, name, fields);
  }
  return true;
}

// A file name without its folder, either separator.
std::string_view BareFileName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The first line names the document the file was saved with; another
// document's file is read only when the user agrees (message 567).
bool MayReadOtherDocument(std::string_view first_line) {
  const std::string_view saved_with = first_line.substr(2);
  if (EqualsNoCase(BareFileName(saved_with),
                   BareFileName(G().DocumentFileName)))
    return true;
  SetError(kMsgVarInfoOtherDocument, std::string(saved_with));
  const std::string text = GetMessageText(kMsgVarInfoOtherDocument);
  ClearError();
  return ShowMessageDlg(text, kKindYesNoWarning, /*sound=*/true) == kResultYes;
}

}  // namespace

void ReadVarInfoFile(const std::filesystem::path& file, bool IncludeUnused,
                     bool AskIfOtherDocument, bool ReleaseTies) {
  Globals& g = G();
  const std::string name = Utf8ToCp1252(file.string());
  std::string bytes;
  const int io_error = ReadWholeFile(file, bytes);
  if (io_error == kIOFileNotFound || io_error == kIOPathNotFound) {
    SetError(kErrFileNotFound, name);
    ShowMessageDlg(GetMessageText(kErrFileNotFound), 0, false);
    return;
  }
  if (io_error != 0) {
    if (!SetRefusedReadError(io_error, name, kMaxOtherFileBytes)) {
      SetError(kErrReadFileIO, std::to_string(io_error), name);
    }
    return;
  }
  VarInfoReader reader;
  reader.include_unused = IncludeUnused;
  reader.release_ties = ReleaseTies;
  reader.met_decimal = g.DecimalSeparator;
  const std::vector<std::string> lines =
      SplitTextLines(PlainTextToCp1252(bytes));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("//")) {
      if (i == 0 && AskIfOtherDocument && !MayReadOtherDocument(line)) break;
      continue;
    }
    if (!ReadVarInfoLine(reader, line)) break;
  }
  reader.notes.Show();
}

}  // namespace kyv
