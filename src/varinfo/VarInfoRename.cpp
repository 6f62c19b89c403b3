// VarInfoRename.cpp - renaming variables and arrays from the Variable
// Information dialog: the name checks, the question, the name hash, the
// Equations text of the block, the Diagram and the table titles.
#include "varinfo/VarInfoRename.h"

#include <algorithm>
#include <optional>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "diagram/DiagramRecs.h"
#include "editor/EditorText.h"
#include "editor/EquationEditor.h"
#include "platform/FixedText.h"
#include "platform/Services.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {

// Characters no name holds before its "[": the operators, parentheses,
// braces, the double quote, the separators, blanks and the stored unit
// hyphen and its partner.
inline constexpr std::string_view kNotInName =
    " \t\r\n()+-=*/^:{}\",;[]\xC0\xC1";
// Compared with a line put in upper case, so any letter case of the call is found. It includes the
// opening parenthesis, which is why counting the nesting starts at one.
inline constexpr std::string_view kConvertCall = "CONVERT(";
// The longest variable name.
inline constexpr std::size_t kVarNameCapacity = 30;
// The yes, no and all question.
inline constexpr int kKindYesNoAll = 7;

static bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character that continues a name on either side.
static bool IsNameChar(char c) {
  // The backslash counts as part of a name, so text that follows one is the tail of a longer name
  // and not a match.
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '\\';
}

}  // namespace kyv

// "T1" and "T[1,2]" pass with a comma as separator; "2T" fails on its first character and "T[1" on
// its last. "T[]" passes too, which Rename relies on, since it checks an array under that form.
bool kyv::IsLegalVarName(std::string_view name, char list_separator) {
  if (name.empty() || !IsLetter(name.front())) return false;
  const std::size_t bracket = name.find('[');
  // Without a bracket the length is npos and the base is the whole name. The index part has to be
  // cut off first because the forbidden characters include "[".
  const std::string_view base = name.substr(0, bracket);
  if (base.find_first_of(kNotInName) != std::string_view::npos) return false;
  if (bracket == std::string_view::npos) return true;
  if (name.back() != ']') return false;
  for (const char c : name.substr(bracket + 1))
    if (!IsDigit(c) && c != list_separator && c != ']') return false;
  return true;
}

namespace kyv {

static bool StandsAsName(std::string_view text, std::size_t pos,
                         const RenameTexts& r) {
  // With Old "T", the text "T1=T+2" matches at 3 but not at 0, where the digit after it makes a
  // longer name.
  if (pos > 0 && IsNameChar(text[pos - 1])) return false;
  // An array's Old ends with "[", so what follows is an index and needs no test.
  if (r.Array) return true;
  const std::size_t after = pos + r.Old.size();
  if (after >= text.size()) return true;
  const char c = text[after];
  // T[1] and A$ are other variables than T and A.
  return !IsNameChar(c) && c != '[' && c != '$';
}

// Whether `pos` lies inside the argument list of a CONVERT( that begins
// before it on its line (a list the line leaves open counts as inside).
static bool InsideConvert(std::string_view text, std::size_t pos) {
  // The search starts one character before `pos`; at 0 that subtraction would wrap round, hence
  // the separate case.
  const std::size_t newline =
      pos == 0 ? std::string_view::npos : text.rfind('\n', pos - 1);
  const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
  const std::size_t stop = std::min(text.find('\n', pos), text.size());
  const std::string line = UpperAscii(text.substr(start, stop - start));
  const std::size_t col = pos - start;
  // A failed find gives npos, which is never less than `col`, so one condition ends the loop both
  // when no call is left and when the next one begins at or after the position.
  for (std::size_t at = line.find(kConvertCall); at < col;
       at = line.find(kConvertCall, at + 1)) {
    // The name ends in CONVERT but is longer, so this is another function's call.
    if (at > 0 && IsNameChar(line[at - 1])) continue;
    // In "x=CONVERT(a,b)*a" the scan starts at 10 and stops at the closing parenthesis at 13. The
    // "a" at 10 lies before it and is inside; the "a" at 15 lies after it and is not.
    std::int32_t depth = 1;
    std::size_t i = at + kConvertCall.size();
    for (; i < line.size(); ++i) {
      if (line[i] == '(') ++depth;
      if (line[i] == ')' && --depth == 0) break;
    }
    if (depth > 0 || i >= col) return true;
  }
  return false;
}

}  // namespace kyv

std::vector<std::int32_t> kyv::RenamePositions(std::string_view text,
                                               std::int32_t from,
                                               std::int32_t end,
                                               const RenameTexts& r) {
  std::vector<std::int32_t> at;
  const std::size_t length = r.Old.size();
  // An empty Old would match everywhere and make the step past a match wrap round.
  if (length == 0 || from < 0) return at;
  const auto last =
      std::min<std::size_t>(static_cast<std::size_t>(end), text.size());
  // An occurrence must fit completely before `last`; this also keeps the loop from starting when
  // the range is too short.
  if (static_cast<std::size_t>(from) + length > last) return at;
  // Comments are looked for in the whole text and not from `from` on, so one that opens before the
  // range is still recognised.
  const std::vector<CommentRange> comments = FindComments(text);
  // This cursor moves only forward along with the scan, which relies on the ranges coming in
  // ascending order.
  auto comment = comments.begin();
  const char first = UpperAscii(r.Old.front());
  for (std::size_t p = static_cast<std::size_t>(from); p + length <= last;
       ++p) {
    // The single-character comparison comes first because it rejects most positions cheaply; the
    // full comparison and the boundary test follow.
    if (UpperAscii(text[p]) != first ||
        !EqualsNoCase(text.substr(p, length), r.Old) ||
        !StandsAsName(text, p, r))
      continue;
    const auto pos = static_cast<std::int32_t>(p);
    while (comment != comments.end() && comment->Stop < pos) ++comment;
    // Stop is the comment's last character, so an occurrence is passed over when its own last
    // character is at or before Stop.
    if (comment != comments.end() && comment->Start <= pos &&
        pos + static_cast<std::int32_t>(length) - 1 <= comment->Stop)
      continue;
    if (InsideConvert(text, p)) continue;
    at.push_back(pos);
    // Together with the loop's increment this goes on right after the match, so positions ascend
    // and never overlap. ShiftBlockRanges and EditAll's caller count on that order.
    p += length - 1;
  }
  return at;
}

std::string kyv::RenameInStatement(std::string_view line,
                                   const RenameTexts& r) {
  // The positions refer to the unchanged input, so the result is built in a second string.
  // Renaming T to Temp turns "T=T+T1" into "Temp=Temp+T1".
  const std::vector<std::int32_t> at =
      RenamePositions(line, 0, static_cast<std::int32_t>(line.size()), r);
  std::string out;
  std::size_t copied = 0;
  for (const std::int32_t p : at) {
    out.append(line.substr(copied, static_cast<std::size_t>(p) - copied));
    out += r.New;
    copied = static_cast<std::size_t>(p) + r.Old.size();
  }
  // The rest after the last occurrence; with no occurrence this is the whole line.
  out.append(line.substr(copied));
  return out;
}

namespace kyv {

static void RenameStatements(std::vector<std::string>& lines,
                             const RenameTexts& r) {
  for (std::string& line : lines) line = RenameInStatement(line, r);
}

// The equations of an entry follow its "//"; the text before is shown.
static std::string RenameEntry(const std::string& entry, const RenameTexts& r) {
  const std::size_t mark = entry.find("//");
  if (mark == std::string::npos) return entry;
  return entry.substr(0, mark + 2) +
         RenameInStatement(std::string_view(entry).substr(mark + 2), r);
}

static void RenameItemVariable(DiagramTextRec& item, const RenameTexts& r) {
  // For an array only the beginning is compared and exchanged: with T[ becoming Y[, "t[3]" turns
  // into "Y[3]". A plain variable must match in full.
  if (r.Array) {
    if (item.VarName.size() >= r.Old.size() &&
        EqualsNoCase(std::string_view(item.VarName).substr(0, r.Old.size()),
                     r.Old))
      item.VarName = r.New + item.VarName.substr(r.Old.size());
    return;
  }
  if (EqualsNoCase(item.VarName, r.Old)) item.VarName = r.New;
}

}  // namespace kyv

void kyv::RenameInDiagram(DiagramFormRec& form, const RenameTexts& r) {
  for (const auto& item : form.TextList) {
    if (item->TextType == DiagTextType::inputvar ||
        item->TextType == DiagTextType::outputvar)
      RenameItemVariable(*item, r);
    // Tested apart from the item's type, so a drop-down is followed whether or not its item also
    // names a variable.
    if (!item->DropDown) continue;
    for (std::string& entry : item->DropDown->Items)
      entry = RenameEntry(entry, r);
  }
  for (const auto& box : form.CheckButtonList) {
    RenameStatements(box->DowhenNotChecked, r);
    RenameStatements(box->DoWhenChecked, r);
  }
  for (const auto& group : form.RadioGroupList)
    for (RadioItem& button : group->Items)
      RenameStatements(button.DowhenChecked, r);
}

void kyv::ShiftBlockRanges(const std::vector<std::int32_t>& positions,
                           std::int32_t removed, std::int32_t inserted) {
  // Positions and range ends are both in the text's coordinates before the edit, so call this once
  // per edit with the positions that were edited.
  const std::int32_t delta = inserted - removed;
  if (delta == 0 || positions.empty()) return;
  auto shifted = [&](std::int32_t x) {
    // The main program's end lies beyond any text.
    if (x >= kLargestInteger / 2) return x;
    // Counts the occurrences strictly before x. With positions 10 and 30, one character removed
    // and four inserted, 30 becomes 33 and 31 becomes 37; a boundary standing on an occurrence is
    // not moved by it.
    const auto before =
        std::lower_bound(positions.begin(), positions.end(), x) -
        positions.begin();
    return x + delta * static_cast<std::int32_t>(before);
  };
  for (const auto& block : G().BlockList) {
    block->StartPos = shifted(block->StartPos);
    block->EndPos = shifted(block->EndPos);
  }
}

void kyv::RefreshParametricTitles() {
  const BlockRec& main = *G().MainBlock;
  for (const auto& table : TableData().TableLists[kParametricKind]) {
    for (const auto& link : table->Links) {
      const VariableRec* v = VariableAt(main, link->VarNo);
      if (v == nullptr) continue;
      // A title is the name, then a carriage return and the units. The kept part includes the
      // carriage return, so "T\r[C]" becomes "Temp\r[C]" and a title without units is just the
      // name.
      const std::size_t units = link->Title.find('\r');
      link->Title =
          v->Name + (units == std::string::npos ? std::string()
                                                : link->Title.substr(units));
    }
  }
}

// ---------------------------------------------------------------------
// The rename step of OK

namespace kyv {

// V's slot in the name hash moves from its present UCName to `name`'s.
static void RenameAndRehash(BlockRec& block, VariableRec& v,
                            std::int32_t var_no, const std::string& name) {
  auto& hash = block.VarNameHashHndl;
  // The lookup goes by UCName, so the old slot has to be found before the name changes.
  const std::int32_t old_slot = FindVarHashSlot(block, v.UCName);
  // The slot is given up only if it really holds this variable; an entry that belongs to another
  // one stays.
  if (old_slot > 0 && hash[static_cast<std::size_t>(old_slot)] == var_no)
    hash[static_cast<std::size_t>(old_slot)] = -1;
  v.Name = name;
  v.UCName = UpperAscii(name);
  // Looked up after the old slot was released and with the new name in place. A result of zero or
  // less means there is no slot to fill.
  const std::int32_t new_slot = FindVarHashSlot(block, v.UCName);
  if (new_slot > 0) hash[static_cast<std::size_t>(new_slot)] = var_no;
}

// The prefix ends with "[", so "T[" takes in T[1] but not TA[1]. It must be in upper case, as it
// is compared with UCName.
static bool IsElementOf(const VariableRec& e, const std::string& upper_prefix) {
  return !e.Name.empty() && e.Name.back() == ']' &&
         e.UCName.compare(0, upper_prefix.size(), upper_prefix) == 0;
}

// Another variable of the block is called `upper` already, or for an
// array, another array's element begins with `upper`.
static bool NameTaken(const BlockRec& block, const VariableRec& v,
                      const RenameTexts& r) {
  const std::string upper = UpperAscii(r.New);
  // When an array changes only its letter case, its own elements begin with the new prefix and
  // would count as a clash.
  if (r.Array && upper == UpperAscii(r.Old)) return false;
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    const VariableRec* w = VariableAt(block, n);
    // The variable is not compared with itself, so it may change only its letter case.
    if (w == nullptr || w == &v) continue;
    if (r.Array ? IsElementOf(*w, upper) : w->UCName == upper) return true;
  }
  return false;
}

// The guesses and bounds given as expressions follow: "@c_NAME=expression"
// names the variable it belongs to and the internal variable that holds
// it, and the expression may name the renamed one.
static void RenameBoundEquations(BlockRec& block, const RenameTexts& r) {
  const std::string old_upper = UpperAscii(r.Old);
  const std::string new_upper = UpperAscii(r.New);
  for (std::string& entry : block.VarInfoEqnList) {
    // The prefix takes three characters, "@", one of any kind and "_", so the "=" cannot come
    // earlier than index 3. Entries of another form are left alone.
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos || eq < 3 || entry[0] != '@' || entry[2] != '_')
      continue;
    const std::string expression =
        RenameInStatement(std::string_view(entry).substr(eq + 1), r);
    std::string link = entry.substr(0, eq);
    const std::string target = link.substr(3);
    // Both sides are compared as they stand, without folding case, so the name in an entry is
    // expected in upper case. For T renamed to X, "@c_T=T+5" becomes "@c_X=X+5".
    const bool own = r.Array
                         ? target.compare(0, old_upper.size(), old_upper) == 0
                         : target == old_upper;
    if (own) {
      // For an array the index is carried over: "@c_T[2]" becomes "@c_Y[2]". The internal variable
      // and the entry both receive this same shortened text, so they still find each other.
      const std::string renamed = CutText(
          link.substr(0, 3) + new_upper + target.substr(old_upper.size()),
          kVarNameCapacity);
      for (std::int32_t n = 1; n <= block.NVars; ++n) {
        VariableRec* w = VariableAt(block, n);
        if (w != nullptr && w->UCName == link)
          RenameAndRehash(block, *w, n, renamed);
      }
      link = renamed;
    }
    // Put together again even when the entry belongs to another variable, because its expression
    // may have changed.
    entry = link + "=" + expression;
  }
}

static std::string Place(const BlockRec& block) {
  // With a single block there is nothing to tell apart, and the question names no place.
  const Globals& g = G();
  if (g.BlockList.size() <= 1) return {};
  if (&block == g.MainBlock) return " in the main program";
  return " in Module " + block.Name;
}

}  // namespace kyv

kyv::VarInfoModel::RenameStep kyv::VarInfoModel::Rename(Backup& backup,
                                                        std::size_t pos,
                                                        bool& all) {
  // On entry v.Name already holds the typed name, while UCName, the hash and the saved copy still
  // have the old one. The checks and the question come before anything else is changed, so a
  // refusal leaves the typed name in the cell for correction.
  BlockRec& block = *backup.Block;
  const std::int32_t var_no = backup.Numbers[pos];
  VariableRec& v = *VariableAt(block, var_no);
  VariableRec& was = backup.Vars[pos];
  const bool array = IsRepresentative(v);
  std::string shown_old = was.Name;
  std::string shown_new = v.Name;
  if (array) {
    shown_old = was.Name.substr(0, was.Name.find('[')) + "[]";
    shown_new = v.Name.substr(0, v.Name.find('[')) + "[]";
    // The part before the bracket is unchanged, so there is no array to rename and the old element
    // name comes back.
    if (shown_new == shown_old) {
      v.Name = was.Name;
      return RenameStep::None;
    }
  }
  // An array's texts end with its "[".
  const RenameTexts r =
      array ? RenameTexts{shown_old.substr(0, shown_old.size() - 1),
                          shown_new.substr(0, shown_new.size() - 1), true}
            : RenameTexts{was.Name, v.Name, false};
  // Checked before legality, so a name that fails both is reported as already defined.
  if (NameTaken(block, v, r)) {
    SetError(kMsgVarAlreadyDefined, shown_old, shown_new);
    return RenameStep::Refused;
  }
  if (!IsLegalVarName(shown_new, G().ArgSeparator)) {
    SetError(kMsgIllegalVarName, shown_new);
    return RenameStep::Refused;
  }
  // `all` belongs to the caller and is carried from one rename to the next: once the answer was
  // All, further renames ask nothing.
  if (!all) {
    const std::string question = std::string("Change every occurrence of ") +
                                 (array ? "array " : "variable ") + shown_old +
                                 Place(block) + " to " + shown_new + "?";
    const int answer = ShowMessageDlg(question, kKindYesNoAll, false);
    if (answer == kResultNo) {
      v.Name = was.Name;
      return RenameStep::None;
    }
    all = answer == kResultAll;
  }
  // The old name returns first, so that the loop below recognises the record as an element of the
  // old array and the new name is set together with UCName and the hash.
  v.Name = was.Name;
  const std::string old_prefix = UpperAscii(r.Old);
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    VariableRec* e = VariableAt(block, n);
    if (e == nullptr) continue;
    // The old prefix is replaced and the index kept: T[3] with T[ becoming Y[ gives "Y[" plus
    // "3]".
    if (array && IsElementOf(*e, old_prefix))
      RenameAndRehash(block, *e, n, r.New + e->UCName.substr(r.Old.size()));
    if (!array && n == var_no) RenameAndRehash(block, *e, n, r.New);
  }
  // The copies taken at opening follow, so that a later OK or Cancel keeps
  // what the text now says.
  for (std::size_t i = 0; i < backup.Numbers.size(); ++i) {
    const VariableRec* e = VariableAt(block, backup.Numbers[i]);
    VariableRec& copy = backup.Vars[i];
    if (e == nullptr || e->Name == copy.Name) continue;
    // Another row may hold a typed name whose own rename is still to come. Its copy differs from
    // the record as well but must keep the old name, since that rename reads it from there.
    const bool moved = array ? IsElementOf(copy, old_prefix) : i == pos;
    if (!moved) continue;
    copy.Name = e->Name;
    copy.UCName = e->UCName;
  }
  RenameBoundEquations(block, r);
  ReplaceInText(block, r);
  // The Diagram's statements belong to the main program; a document
  // without a Diagram gets none made here.
  const auto& diagram = DocumentState().DiagramForm;
  if (&block == G().MainBlock && diagram) RenameInDiagram(*diagram, r);
  renamed_ = true;
  return array ? RenameStep::Array : RenameStep::Variable;
}

void kyv::VarInfoModel::ReplaceInText(const BlockRec& block,
                                      const RenameTexts& r) {
  Globals& g = G();
  // Declared out here so that an editor made for this call lives until the function returns.
  std::optional<EquationEditorModel> own;
  EquationEditorModel* editor = RenameEditor;
  if (editor == nullptr) editor = &own.emplace(g.EquationsText);
  const std::int32_t length = editor->Length();
  // The main program's stored end lies far beyond the text, so the text's length stands in for it;
  // a module's end is limited to that length.
  const std::int32_t end =
      &block == g.MainBlock ? length : std::min(block.EndPos, length);
  const std::vector<std::int32_t> at =
      RenamePositions(editor->Text(), block.StartPos, end, r);
  if (at.empty()) return;
  // Runs before the first change only, because text_edited_ is set once an edit succeeds and stays
  // set for later renames.
  if (!text_edited_ && BeforeRenameEdit) BeforeRenameEdit();
  const auto removed = static_cast<std::int32_t>(r.Old.size());
  const auto inserted = static_cast<std::int32_t>(r.New.size());
  // If the edit is not made, block ranges, caret and status must stay as they are, as they
  // describe the unedited text.
  if (!editor->EditAll(at, removed, r.New)) return;
  text_edited_ = true;
  ShiftBlockRanges(at, removed, inserted);
  if (caret_ > 0) {
    // Same counting as for the block ranges. With occurrences at 3 and 8, one character replaced
    // by three, a caret at 12 moves to 16.
    const auto before =
        std::lower_bound(at.begin(), at.end(), caret_) - at.begin();
    caret_ += static_cast<std::int32_t>(before) * (inserted - removed);
  }
  // The text no longer matches what was saved or compiled, so both states are updated, but only
  // when something was replaced.
  g.EquationsText.Modified = true;
  InvalidateCompile(StatusReason::VariableInfoChanged);
}
