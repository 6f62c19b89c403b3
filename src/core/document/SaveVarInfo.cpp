// SaveVarInfo.cpp - the .VAR file of the SAVEVARINFO directive, and the
// lines and the writing of the file the Variable Information dialog saves.
#include "core/document/SaveVarInfo.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document/Bookkeeping.h"
#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

// The leading separator joins it to the working folder. VarInfoFileName then exchanges the
// extension, so an untitled document writes SaveVarInfo.VAR.
inline constexpr std::string_view kUntitledVarInfo = "\\SaveVarInfo.KYV";
inline constexpr std::string_view kVarInfoExt = ".VAR";
// Lines end as the readers of variable-information files expect.
inline constexpr std::string_view kLineEnd = "\r\n";
// Guesses and bounds of the dialog's file.
inline constexpr DecForm kDialogNumberForm{DecStyle::FloatDecimal, 6};
// A routine's name, "/" and the local's name.
inline constexpr std::size_t kRoutineLocalNameLength = 61;

// The fields, parted by tabs, are name, guess, lower bound, upper bound, display format, Show and
// units. The readers depend on this order. The prefix stands directly before the name, so it must
// bring its own "/".
static std::string VarInfoLine(std::string_view prefix, const VariableRec& v) {
  const DecForm scientific{DecStyle::FloatDecimal, 4};
  const bool as_text = v.DisplayF.Style == DecStyle::StrVar;
  // A value shown as text is formatted in its own display style, because the scientific form would
  // write it as a number. The quotes depend on isStringVar, not on the style.
  std::string guess = FormatValue(as_text ? v.DisplayF : scientific, v.Guess);
  if (v.isStringVar) guess = "'" + guess + "'";
  std::string line(prefix);
  line += v.UCName;
  line += '\t' + guess;
  line += '\t' + FormatValue(scientific, v.Lower);
  line += '\t' + FormatValue(scientific, v.Upper);
  line += '\t' + std::string(1, StyleLetter(v.DisplayF.Style)) +
          std::to_string(v.DisplayF.Digits);
  line += '\t' + std::to_string(v.Show);
  line += '\t' + v.Units;
  return line;
}

static std::vector<std::string> VariableLines() {
  const Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  std::string prefix;
  if (g.CurrentBlock && g.CurrentBlock->Tag >= 1)
    prefix = UpperAscii(g.CurrentBlock->Name) + "/";
  std::vector<std::string> lines;
  // AlphaVar is filled from slot 1, so an empty array gives -1 and no lines.
  const auto listed = std::min<std::int32_t>(
      main.NAlphaVar, static_cast<std::int32_t>(main.AlphaVar.size()) - 1);
  for (std::int32_t i = 1; i <= listed; ++i) {
    // AlphaVar holds variable numbers counted from 1, while Variable is indexed from 0.
    const std::int32_t n = main.AlphaVar[i];
    if (n < 1 || n > main.NVars || !main.Variable[n - 1]) continue;
    lines.push_back(VarInfoLine(prefix, *main.Variable[n - 1]));
  }
  // Sorted before AppendDiagramLines runs, so the diagram lines stay behind the variables in their
  // own order.
  std::sort(lines.begin(), lines.end());
  return lines;
}

static void AppendDiagramLines(std::vector<std::string>& lines) {
  const Globals& g = G();
  if (!g.DiagramWindowExists) return;
  for (std::size_t i = 0; i < g.DiagramRadioGroupItems.size(); ++i) {
    // Groups are numbered from 1: item 2 chosen in the first group gives "//RG1=2". The leading
    // "//" keeps the line from counting as variable data.
    lines.push_back("//RG" + std::to_string(i + 1) + "=" +
                    std::to_string(g.DiagramRadioGroupItems[i]));
  }
  for (std::size_t i = 0; i < g.DiagramCheckBoxStates.size(); ++i) {
    lines.push_back("//CB" + std::to_string(i + 1) + "=" +
                    (g.DiagramCheckBoxStates[i] ? "1" : "0"));
  }
}

// The file name as stored text ("\" separators, Windows-1252). Names keep
// their case, and so does an extension that already reads .var: on Linux
// MODEL.VAR is not the file next to Model.kyv.
static std::string VarInfoFileName() {
  const Globals& g = G();
  std::string name(TrimSpaces(g.DocumentFileName));
  if (name.empty())
    name =
        Utf8ToCp1252(g.WorkingFolder.string()) + std::string(kUntitledVarInfo);
  // A file named by the directive wins over the name derived from the document.
  if (!g.SaveVarInfoFile.empty()) name = g.SaveVarInfoFile;
  // The quotes must go first, or a closing quote would count as part of the extension.
  name = DeleteQuotes(name);
  // Model.var is returned as it stands, while Model.kyv becomes Model.VAR.
  if (EqualsNoCase(GetFileExtension(name), kVarInfoExt)) return name;
  return ReplaceFileExt(name, kVarInfoExt);
}

// The name field of a line: the text before its first tab.
static std::string_view NameField(std::string_view line) {
  // Without a tab, find gives npos and the whole line is the name.
  return line.substr(0, line.find('\t'));
}

static bool IsDataLine(std::string_view line) {
  return !line.starts_with("//");
}

// Adds `line`, or puts it in place of the line of the same name.
class VarInfoLineSet {
 public:
  // Keeps a reference to the caller's lines and remembers their positions, so while the set is in
  // use lines may be added or moved only through Put. If a name already occurs twice, emplace
  // keeps the first position, and Put replaces that line.
  explicit VarInfoLineSet(std::vector<std::string>& lines) : lines_(lines) {
    for (std::size_t i = 0; i < lines_.size(); ++i)
      if (IsDataLine(lines_[i]))
        at_.emplace(std::string(NameField(lines_[i])), i);
  }
  void Put(std::string line) {
    // The size before push_back is the index the new line will get. For a known name emplace
    // changes nothing and returns the old position.
    const auto [it, added] =
        at_.emplace(std::string(NameField(line)), lines_.size());
    if (added) {
      lines_.push_back(std::move(line));
      return;
    }
    lines_[it->second] = std::move(line);
  }

 private:
  std::vector<std::string>& lines_;
  std::unordered_map<std::string, std::size_t> at_;
};

// The key field: "1" for a key variable, else "0", then its comment with
// line breaks as "|".
static std::string KeyField(const BlockRec& block, std::int32_t var_no,
                            const VariableRec& v) {
  std::string field = v.KeyVarNo > 0 ? "1" : "0";
  const auto& comments = G().KeyVarComments;
  // Comments are kept for main-block variables only, and are indexed by the variable number
  // itself, not by the number less one.
  if (&block != G().MainBlock || var_no < 0 ||
      static_cast<std::size_t>(var_no) >= comments.size())
    return field;
  // Each break character becomes its own bar, so a CR LF pair gives "||". A raw break would split
  // the record over two lines.
  for (const char c : comments[static_cast<std::size_t>(var_no)])
    field += c == '\r' || c == '\n' ? '|' : c;
  return field;
}

static std::string DialogLine(const BlockRec& block, std::int32_t var_no,
                              const VariableRec& v) {
  std::string line;
  // Main variables go without a prefix; those of another block are written as BLOCK/NAME, which
  // keeps equal names apart in VarInfoLineSet.
  if (&block != G().MainBlock) line = UpperAscii(block.Name) + "/";
  line += v.UCName;
  line += '\t';
  // A string variable stores its current value in the guess column, and no quotes are added here,
  // unlike in VarInfoLine.
  line += v.isStringVar
              ? FormatValue({DecStyle::StrVar, v.DisplayF.Digits}, v.Value)
              : FormatValue(kDialogNumberForm, v.Guess);
  line += '\t' + FormatValue(kDialogNumberForm, v.Lower);
  line += '\t' + FormatValue(kDialogNumberForm, v.Upper);
  line += '\t' + FormatLetterCode(v.DisplayF);
  line += '\t' + std::to_string(v.Show);
  line += '\t' + v.Units;
  line += '\t' + KeyField(block, var_no, v);
  return line;
}

}  // namespace kyv

std::string kyv::SavedInputsLine(const VariableRec& v) {
  return VarInfoLine({}, v);
}

std::string kyv::FormatLetterCode(const DecForm& form) {
  // The code is the letter and one digit: a Digits of 10 leaves only the 1. VarInfoLine writes the
  // number in full.
  return (StyleLetter(form.Style) + std::to_string(form.Digits)).substr(0, 2);
}

void kyv::WriteVarInfoLines(const BlockRec& block,
                            std::vector<std::string>& lines) {
  // Lines already in the list for other names survive, so calls for several blocks and routines
  // can build up one file.
  VarInfoLineSet set(lines);
  const auto listed = std::min<std::int32_t>(
      block.NAlphaVar, static_cast<std::int32_t>(block.AlphaVar.size()) - 1);
  for (std::int32_t i = 1; i <= listed; ++i) {
    const std::int32_t n = block.AlphaVar[static_cast<std::size_t>(i)];
    if (n < 1 || n > block.NVars) continue;
    const VariableRec* v = block.Variable[static_cast<std::size_t>(n - 1)].get();
    // Empty slots and names beginning with "@" get no line.
    if (v == nullptr || v->Name.starts_with('@')) continue;
    set.Put(DialogLine(block, n, *v));
  }
}

void kyv::WriteVarInfoLines(const FuncProcRec& routine,
                            std::vector<std::string>& lines) {
  VarInfoLineSet set(lines);
  const std::string owner = UpperAscii(routine.Name) + "/";
  for (const ParRec* p = routine.FirstParHndl; p != nullptr; p = p->next) {
    // A negative number marks a parameter that stands for a COMMON variable, so it is not listed
    // as a local of the routine.
    if (p->ParVarNo < 0) continue;
    // Four tabs in a row leave guess, lower and upper bound empty, so the format still lands in
    // the fifth field. No key field follows.
    set.Put(CutText(owner + UpperAscii(p->Name), kRoutineLocalNameLength) +
            "\t\t\t\t" + FormatLetterCode(p->DisplayF) + '\t' +
            std::to_string(p->Show) + '\t' + p->Units);
  }
}

bool kyv::WriteVarInfoFile(const std::filesystem::path& file,
                           std::vector<std::string> lines) {
  // With no variable line nothing is written, and false comes back without an error set; a failed
  // write also returns false but sets kErrCannotWrite.
  if (std::none_of(lines.begin(), lines.end(),
                   [](const std::string& l) { return IsDataLine(l); }))
    return false;
  // The list is the function's own copy, so the caller's order is untouched. Lines that compare
  // equal without regard to case keep their order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) {
                     return CompareUpperAscii(a, b) < 0;
                   });
  // The heading names the document and starts with "//", so IsDataLine does not take it for a
  // variable.
  std::string text = "//" + G().DocumentFileName;
  text += kLineEnd;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  // The text is held in Windows-1252 and converted once, as a whole, when written.
  if (WriteFileAtomically(file, Cp1252ToUtf8(text))) return true;
  SetError(kErrCannotWrite, Utf8ToCp1252(file.string()));
  return false;
}

namespace kyv {

void WriteSaveVarInfoFile() {
  // Must come before VariableLines, which writes each Guess, so that updated guesses reach the
  // file.
  UpdateGuessesFromValues(-1);
  std::vector<std::string> lines = VariableLines();
  AppendDiagramLines(lines);
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  const std::string name = VarInfoFileName();
  // The name is stored text, so it is converted before it is resolved; a relative name is resolved
  // with the working folder.
  const auto target = ResolveForWriting(Cp1252ToUtf8(name), G().WorkingFolder);
  // DocumentMayWrite has already set the error when it refuses, so nothing is added here. It
  // judges the resolved target, the same path that is then written.
  if (!DocumentMayWrite(target, name)) return;
  if (!WriteFileAtomically(target, Cp1252ToUtf8(text)))
    SetError(kErrCannotWrite, name);
}

}  // namespace kyv
