// SolutionText.cpp - plain-text forms of the Solution window's results.
#include "solution/SolutionText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "platform/AtomicFile.h"
#include "platform/CompilerQuirks.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionLayout.h"

namespace fs = std::filesystem;

namespace kyv {

static constexpr std::string_view kCopyLineEnd = "\r\n";
static constexpr std::string_view kFileLineEnd = "\n";
static constexpr std::string_view kKeyVarSeparatorMark = "@**@";
static constexpr std::string_view kKeyVarSeparatorLine =
    "__________________________________________";

std::vector<std::int32_t> AlphabeticalVars(const BlockRec& block) {
  const auto listed = std::min<std::int32_t>(
      block.NAlphaVar, static_cast<std::int32_t>(block.AlphaVar.size()) - 1);
  std::vector<std::int32_t> vars;
  for (std::int32_t i = 1; i <= listed; ++i) vars.push_back(block.AlphaVar[i]);
  return vars;
}

// The Key Variables tab's entries: main-program variables with a key
// position that are in use or are text items and separators, by position.
static std::vector<std::int32_t> KeyVariableEntries() {
  const BlockRec& main = *G().MainBlock;
  std::vector<std::int32_t> vars;
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || v->KeyVarNo <= 0) continue;
    if (v->InUse == 0 && !v->isKeyVarComment) continue;
    if (vars.size() == static_cast<std::size_t>(kMaxKeyVariables)) break;
    vars.push_back(n);
  }
  std::stable_sort(vars.begin(), vars.end(), [&](auto a, auto b) {
    return VariableAt(main, a)->KeyVarNo < VariableAt(main, b)->KeyVarNo;
  });
  return vars;
}

static bool SolutionTextIsInternalName(std::string_view name) {
  return !name.empty() && name.front() == '@';
}

// Whether the solution file lists `v` (array elements aside): hidden
// variables only while a macro or a local-socket command runs.
static bool IsSolutionResult(const VariableRec& v) {
  if (HiliteOf(v.Show) == 0 && !MacroRuns()) return false;
  // Key-variable text items and separators are named "@KeyVar_<n>";
  // only module variables ("@<block>\...") are results.
  return !SolutionTextIsInternalName(v.Name) ||
         v.Name.find('\\') != std::string::npos;
}

// The index text of an array element name "x[1,2]", "1,2"; empty and
// false without a "[".
static bool IndexText(std::string_view name, std::string_view& text) {
  const std::size_t open = name.find('[');
  if (open == std::string_view::npos) return false;
  text = name.substr(open + 1);
  if (!text.empty() && text.back() == ']') text.remove_suffix(1);
  return true;
}

// Cuts the next index from `rest` at the argument separator; false when
// none is left.
static bool NextIndex(std::string_view& rest, bool& more,
                      std::string_view& index, char separator) {
  if (!more) return false;
  const std::size_t sep = rest.find(separator);
  index = rest.substr(0, sep);
  more = sep != std::string_view::npos;
  if (more) rest.remove_prefix(sep + 1);
  return true;
}

namespace {

// An element's name cut once for the sort: the array name in capitals and
// each index with its value where it is a whole number (a large array
// compared name against name cut each name again at every comparison).
struct ElementSortKey {
  struct Index {
    std::string_view text;
    bool whole = false;
    std::int32_t n = 0;
  };
  const VariableRec* var = nullptr;
  std::string base;
  std::vector<Index> indices;
};

ElementSortKey SortKeyOf(const VariableRec* v, char separator) {
  ElementSortKey key;
  key.var = v;
  const std::string_view name = v->Name;
  key.base = UpperAscii(name.substr(0, name.find('[')));
  std::string_view rest;
  bool more = IndexText(name, rest);
  std::string_view index;
  while (NextIndex(rest, more, index, separator)) {
    ElementSortKey::Index i;
    i.text = index;
    i.whole = ShortStrToInt(index, i.n);
    key.indices.push_back(i);
  }
  return key;
}

// Array elements by array name (letter case ignored), then index by index:
// by value when both are whole numbers, else by text.
bool ElementLess(const ElementSortKey& a, const ElementSortKey& b) {
  if (a.base != b.base) return a.base < b.base;
  for (std::size_t k = 0;; ++k) {
    const bool has_a = k < a.indices.size();
    const bool has_b = k < b.indices.size();
    if (!has_a || !has_b) return !has_a && has_b;
    const ElementSortKey::Index& x = a.indices[k];
    const ElementSortKey::Index& y = b.indices[k];
    if (x.whole && y.whole) {
      if (x.n != y.n) return x.n < y.n;
    } else if (x.text != y.text) {
      return x.text < y.text;
    }
  }
}

}  // namespace

std::string SolutionDisplayName(const VariableRec& v) {
  std::string display;
  ExpandModuleVarName(v.Name, display);
  return display;
}

// Main program: its name, or the name every main program is given.
static std::string BlockCaption(const BlockRec& block) {
  if (&block == G().MainBlock && block.Name.empty())
    return std::string(MessageTemplate(kErrMainBlockName));
  return block.Name;
}

static std::string KeyVarComment(std::int32_t n) {
  const auto& comments = G().KeyVarComments;
  if (n < 0 || n >= static_cast<std::int32_t>(comments.size())) return {};
  return comments[n];
}

// Whether the main program holds a variable of call `call_no` of the
// module that is entry `block_no` of the block list.
static bool MainHasModuleCall(std::int32_t block_no, std::int32_t call_no) {
  const BlockRec& main = *G().MainBlock;
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || !SolutionTextIsInternalName(v->Name)) continue;
    std::string name = v->Name;
    std::int32_t b = 0, c = 0;
    SplitModuleVarName(name, b, c);
    if (b == block_no && c == call_no) return true;
  }
  return false;
}

struct CopyBlock {
  const BlockRec* block;     // the taken block
  std::int32_t block_no;     // its entry in the block list
  std::int32_t call_no;      // module call, 0 for the block itself
  bool key_mode;             // Key Variables tab of the main program
  bool uncertainty = false;  // the "Uncertainty Results" tab
};

static std::string CopyHeading(const CopyBlock& c) {
  if (c.key_mode) return std::string(kKeyVariablesTabCaption);
  if (c.uncertainty) return std::string(kUncertaintyTabCaption);
  const BlockRec& block = *c.block;
  if (&block == G().MainBlock) return "Variables in " + BlockCaption(block);
  std::string heading = "Local variables in " + block.Name;
  if (c.call_no <= 0) return heading;
  KYV_GCC12_STRING_WARNINGS_OFF
  heading += "\\" + std::to_string(c.call_no);
  KYV_GCC12_STRING_WARNINGS_ON
  const auto& calls = block.CallStatementList;
  if (c.call_no <= static_cast<std::int32_t>(calls.size()))
    heading += "  (" + calls[c.call_no - 1] + ")";
  return heading;
}

// The rules that pass an entry over whether or not it is selected.
static bool IsPassedOver(const CopyBlock& c, const VariableRec& v) {
  const bool key_item = c.key_mode && v.isKeyVarComment;
  if (SolutionTextIsInternalName(v.Name) && !key_item) {
    if (!G().FormatInfo.ShowLocal || c.call_no <= 0) return true;
    std::string name = v.Name;
    std::int32_t b = 0, call = 0;
    SplitModuleVarName(name, b, call);
    if (b != c.block_no || call != c.call_no) return true;
  } else if (!SolutionTextIsInternalName(v.Name) && c.call_no > 0) {
    return true;
  }
  return IsArrayElementName(v.Name) && c.block->UseArrayTable;
}

static std::string CopyEntryLine(const CopyBlock& c, std::int32_t n,
                                 const VariableRec& v) {
  if (c.uncertainty) {
    Real uncertainty = 0.0L;
    return CopyVariableLine(v) + UncertaintyText(n, uncertainty);
  }
  if (!c.key_mode) return CopyVariableLine(v);
  const std::string comment = KeyVarComment(n);
  if (v.isKeyVarComment)
    return comment == kKeyVarSeparatorMark ? std::string(kKeyVarSeparatorLine)
                                           : comment;
  std::string line = CopyVariableLine(v);
  if (!comment.empty()) line += "\t" + comment;
  return line;
}

static void AppendBlockLines(const CopyBlock& c,
                             std::vector<std::string>& lines) {
  const std::string heading = CopyHeading(c);
  const BlockRec& current = c.call_no > 0 ? *G().MainBlock : *c.block;
  const std::vector<std::int32_t> entries =
      c.key_mode ? KeyVariableEntries() : AlphabeticalVars(current);
  std::int32_t selected = 0;
  for (const std::int32_t n : entries) {
    const VariableRec* v = VariableAt(current, n);
    if (v && IsSelectedShow(v->Show)) ++selected;
  }
  if (selected == 0) lines.push_back(heading);
  for (const std::int32_t n : entries) {
    const VariableRec* v = VariableAt(current, n);
    if (!v) continue;
    const bool chosen = IsSelectedShow(v->Show) && HiliteOf(v->Show) > 0;
    if (!chosen && selected != 0) continue;
    if (IsPassedOver(c, *v)) continue;
    if (c.uncertainty && &current == G().MainBlock) {
      std::int32_t measured = -1;
      if (!IsUncertaintyVar(current, n, measured)) continue;
    }
    lines.push_back(CopyEntryLine(c, n, *v));
  }
}

bool IsProcedure(const FuncProcRec& r) { return r.ColonPos >= 0; }

ParRec* FirstListedPar(const FuncProcRec& r) {
  ParRec* p = r.FirstParHndl;
  if (p && IsProcedure(r)) p = p->next;
  return p;
}

static std::string LocalCopyLine(const ParRec& p) {
  std::string line = p.Name + "=";
  line += p.IsStringVar ? QuotedStringText(p.Value)
                        : FormatValue(p.DisplayF, p.Value);
  return line;
}

// The locals of the first user routine named `caption`: the selected ones,
// or with a heading every one that has a value.
static void AppendRoutineLines(std::string_view caption,
                               std::vector<std::string>& lines) {
  const Globals& g = G();
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!r || r->FromLibrary || r->Name != caption) continue;
    const ParRec* first = FirstListedPar(*r);
    if (!first) continue;
    std::int32_t selected = 0;
    for (const ParRec* p = first; p; p = p->next)
      if (p->Selected) ++selected;
    if (selected == 0) {
      lines.push_back(
          "Local variables in " +
          std::string(IsProcedure(*r) ? "PROCEDURE " : "FUNCTION ") + r->Name);
    }
    for (const ParRec* p = first; p; p = p->next) {
      if (selected == 0 ? p->Value == kNoValue || p->Value == kNotSet
                        : !p->Selected)
        continue;
      std::string line = LocalCopyLine(*p);
      if (r->UseArrayTable && line.find(']') != std::string::npos) continue;
      lines.push_back(std::move(line));
    }
    return;
  }
}

}  // namespace kyv

namespace kyv {

// BracketUnits with the string variables of `block` (null: the block in
// hand).
static std::string BracketUnitsIn(const BlockRec* block, std::int32_t func_no,
                                  std::string_view units) {
  if (units.empty()) return {};
  std::string text(units);
  if (text != "-")
    text = CutText(block ? StringVarText(*block, units, func_no,
                                         /*strip=*/false)
                         : StringVarText(units, func_no, /*strip=*/false),
                   kNameCapacity);
  return "[" + text + "]";
}

}  // namespace kyv

std::string kyv::BracketUnits(std::int32_t func_no, std::string_view units) {
  return BracketUnitsIn(nullptr, func_no, units);
}

std::string kyv::BracketUnits(const BlockRec& block, std::int32_t func_no,
                              std::string_view units) {
  return BracketUnitsIn(&block, func_no, units);
}

void kyv::SplitModuleVarName(std::string& name, std::int32_t& block_no,
                             std::int32_t& call_no) {
  block_no = 0;
  call_no = 0;
  std::string rest = name.empty() ? name : name.substr(1);
  const std::size_t slash = rest.find('\\');
  if (slash == std::string::npos) {
    name = rest;
    return;
  }
  if (!ShortStrToInt(rest.substr(0, slash), block_no)) block_no = 0;
  rest.erase(0, slash + 1);
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) {
    name = rest;
    return;
  }
  if (!ShortStrToInt(rest.substr(0, dot), call_no)) call_no = 0;
  name = rest.substr(dot + 1);
}

bool kyv::IsUnsolvedVariable(const VariableRec& v) {
  const std::int32_t first = G().FirstUnsolvedBlock;
  // A known variable (InUse 0 or below: fixed while compiling, swept) gets
  // the DebugBlock of the first equation that uses it, which says nothing
  // about its value.
  return first > 0 && v.InUse > 0 && v.DebugBlock >= first;
}

namespace kyv {

// `line` with the mark of an unsolved variable, one blank before it.
static std::string MarkedIfUnsolved(const VariableRec& v, std::string line) {
  if (!IsUnsolvedVariable(v)) return line;
  if (line.empty() || line.back() != ' ') line += ' ';
  return line += kUnsolvedMark;
}

}  // namespace kyv

std::string kyv::SolutionFileLine(const BlockRec& block,
                                  const VariableRec& v) {
  const std::string line = SolutionDisplayName(v) + "=" +
                           FormatValue(v.DisplayF, v.Value) + " " +
                           BracketUnits(block, 0, v.Units);
  return CutText(MarkedIfUnsolved(v, line), kShortTextCapacity);
}

std::string kyv::CopyVariableLine(const VariableRec& v) {
  std::string line = SolutionDisplayName(v) + "=";
  if (v.isStringVar) return MarkedIfUnsolved(v, line + QuotedStringValue(v));
  line += FormatValue(v.DisplayF, v.Value) + " ";
  if (!v.Units.empty()) line += "[" + v.Units + "]";
  return MarkedIfUnsolved(v, std::move(line));
}

std::string kyv::SolutionListLine(const BlockRec& block,
                                  const VariableRec& v) {
  std::string line =
      SolutionDisplayName(v) + "=" + FormatValue(v.DisplayF, v.Value);
  const std::string units = BracketUnits(block, 0, v.Units);
  if (!units.empty()) (line += " ") += units;
  return MarkedIfUnsolved(v, std::move(line));
}

std::string kyv::SaveSolutionText() {
  Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  std::string text;
  for (const std::int32_t n : AlphabeticalVars(main)) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || !IsSolutionResult(*v)) continue;
    if (g.FormatInfo.UseArrayWindow && IsArrayElementName(v->Name)) continue;
    (text += SolutionFileLine(main, *v)) += kFileLineEnd;
  }
  return text += kFileLineEnd;
}

std::vector<std::string> kyv::SolutionListLines() {
  Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  std::vector<const VariableRec*> scalars;
  std::vector<ElementSortKey> elements;
  for (const std::int32_t n : AlphabeticalVars(main)) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || !IsSolutionResult(*v)) continue;
    if (IsArrayElementName(v->Name))
      elements.push_back(SortKeyOf(v, g.ArgSeparator));
    else
      scalars.push_back(v);
  }
  std::stable_sort(elements.begin(), elements.end(), ElementLess);
  std::vector<std::string> lines;
  for (const VariableRec* v : scalars)
    lines.push_back(SolutionListLine(main, *v));
  for (const ElementSortKey& e : elements)
    lines.push_back(SolutionListLine(main, *e.var));
  return lines;
}

std::string kyv::SolutionListText() {
  std::string text;
  for (const std::string& line : SolutionListLines())
    (text += line) += kFileLineEnd;
  return text += kFileLineEnd;
}

void kyv::SaveSolution(std::string_view S, bool doAppend) {
  Globals& g = G();
  const std::string name = DeleteQuotes(CutText(S, kShortTextCapacity));
  if (IsError(kErrUnmatchedQuotes)) return;
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0)
    AddSearchDir(name.substr(0, slash));
  std::string bytes;
  try {
    bytes = Cp1252ToUtf8(SaveSolutionText());
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  fs::path found;
  std::error_code ec;
  // LocateFile also answers for CLIPBOARD, which is no file here.
  const bool exists = LocateFile(name, found) && fs::is_regular_file(found, ec);
  if (exists && doAppend) {
    // The old content goes into the new file too, so that a failed write
    // leaves the old file whole.
    std::string old;
    const int read_error = ReadWholeFile(found, old);
    if (read_error != 0) {
      SetError(read_error == kIOAccessDenied ? kErrFileAccessDenied
                                             : kErrCannotWrite,
               name);
      return;
    }
    bytes.insert(0, old);
  }
  const fs::path target =
      exists ? found : ResolveForWriting(name, g.WorkingFolder);
  errno = 0;
  if (!WriteFileAtomically(target, bytes)) SetWriteError(errno, name);
}

std::vector<std::string> kyv::SolutionCopyLines(std::string_view tab_caption) {
  Globals& g = G();
  std::string caption(tab_caption.empty() ? kMainTabCaption : tab_caption);
  bool key_mode = false;
  if (caption == kKeyVariablesTabCaption && g.CurrentBlock == g.MainBlock) {
    caption = std::string(kMainTabCaption);
    key_mode = true;
  }
  const bool uncertainty = caption == kUncertaintyTabCaption;
  std::vector<std::string> lines;
  const auto count = static_cast<std::int32_t>(g.BlockList.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const BlockRec* block = g.BlockList[i].get();
    if (!block) continue;
    const bool is_main = block == g.MainBlock;
    if (uncertainty && !is_main) break;
    const bool taken = BlockCaption(*block) == caption ||
                       (is_main && (caption == kSolutionTabCaption ||
                                    (uncertainty && i == 0)));
    if (!taken) continue;
    if (is_main || block->isSubProgram) {
      AppendBlockLines({block, i, 0, key_mode, uncertainty}, lines);
      continue;
    }
    for (std::int32_t c = 1; g.FormatInfo.ShowLocal && MainHasModuleCall(i, c);
         ++c) {
      if (c > 1) lines.emplace_back();
      AppendBlockLines({block, i, c, false}, lines);
    }
  }
  if (g.FormatInfo.ShowLocal && caption != kMainTabCaption)
    AppendRoutineLines(caption, lines);
  return lines;
}

std::string kyv::SolutionCopyText(std::string_view tab_caption) {
  std::string out;
  for (const std::string& line : SolutionCopyLines(tab_caption))
    (out += line) += kCopyLineEnd;
  return out;
}

std::string kyv::SolutionCopyText() {
  return SolutionCopyText(kMainTabCaption);
}

std::string kyv::CopytoClip(std::string_view tab_caption) {
  Globals& g = G();
  std::string text;
  try {
    text = SolutionCopyText(tab_caption);
  } catch (const std::bad_alloc&) {
    PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
    return {};
  }
  if (SolvesForWebPage()) {
    // A batch run goes on without the file, as without a clipboard.
    std::string file = text;
    file += kCopyLineEnd;
    (void)WriteFileAtomically(SolveIWSolutionPath(), Cp1252ToUtf8(file));
    return text;
  }
  g.services->SetClipboardText(text);
  if (!BatchRuns() && g.MacroMemoAdd) g.MacroMemoAdd("COPY SolutionWindow");
  return text;
}

std::string kyv::CopytoClip() { return CopytoClip(kMainTabCaption); }
