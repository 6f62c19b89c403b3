// ReportReferences.cpp - live variable references and plot links of the
// Report, worked on the model.
#include "reports/ReportReferences.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/UnitsText.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"

namespace kyv {

// Relative and small-value absolute tolerance of the change test.
static constexpr Real kValueTolerance = 1e-8L;
static constexpr Real kSmallValue = 0.01L;
static constexpr char kSymbolFace[] = "Symbol";
// Characters that end a sub/superscript run: the name delimiters.
static constexpr std::string_view kRunEnders = " =+-*/^(){},:;[]\r\"\xC0";

// Gives null when there is no main block, so callers test the result before using it.
static const VariableRec* MainVariable(std::int32_t var_no) {
  const Globals& g = G();
  return g.MainBlock ? VariableAt(*g.MainBlock, var_no) : nullptr;
}

static std::int32_t MainVariableCount() {
  const Globals& g = G();
  return g.MainBlock ? g.MainBlock->NVars : 0;
}

static std::string NameText(const VariableRec& v) {
  std::string name = v.Name;
  bool greek = false;
  FormatVarName(name, kMaxSubSupText, greek);
  if (greek) name.insert(name.begin(), kSymbolMarker);
  // The mark that ends a DELTA prefix is the name painters' own; the
  // reference shows the Symbol delta by its own rule.
  for (const std::string_view code :
       {kDrawDot, kDrawOverbar, kDrawHat, kDrawAfterDelta}) {
    const std::size_t at = name.find(code);
    if (at != std::string::npos) name.erase(at, code.size());
  }
  const std::size_t u = name.find('_');
  if (u == std::string::npos) return name;
  // The part after the first underscore is formatted again by itself, because it can be a Greek
  // letter of its own and then needs its own marker. The underscore is kept as the sign by which
  // ParseSubSup starts a subscript.
  std::string rest = name.substr(u + 1);
  bool rest_greek = false;
  FormatVarName(rest, kMaxSubSupText, rest_greek);
  name.resize(u + 1);
  if (rest_greek) name += kSymbolMarker;
  return name + rest;
}

// The variable's units, a string variable's text for units "x$", and the
// Symbol letters of OHM and DELTA as kSymbolMarker letters.
static std::string UnitsOf(const VariableRec& v) {
  std::string units = v.Units;
  if (units.size() > 1 && units.back() == '$') {
    // Dereferenced without a test: `v` comes from MainVariable, which finds nothing without a main
    // block.
    const BlockRec& main = *G().MainBlock;
    const std::int32_t slot = FindVarHashSlot(main, UpperAscii(units));
    const std::int32_t n =
        slot > 0 && slot < std::ssize(main.VarNameHashHndl)
            ? main.VarNameHashHndl[static_cast<std::size_t>(slot)]
            : 0;
    const VariableRec* s = MainVariable(n);
    // The value of a string variable is an index into the string table. If the variable is not
    // found or its value does not fit 32 bits, the units become empty.
    const std::optional<std::int32_t> index =
        s ? RoundToInt32(s->Value) : std::nullopt;
    units = index ? StringTableText(*index) : std::string();
  }
  return units;
}

static std::string UnitsText(const VariableRec& v) {
  std::string units = UnitsOf(v);
  if (units.empty()) return units;
  units = UnitsRunText(std::move(units));
  std::string out;
  for (const char c : units) {
    // The end code is dropped without a substitute, since kSymbolMarker applies to just the one
    // character after it.
    if (c == kUnitsSymbolOn) out += kSymbolMarker;
    else if (c != kUnitsSymbolOff) out += c;
  }
  return " [" + out + "]";
}

static std::string ValueText(const VariableRec& v) {
  return v.InUse == 0 ? std::string(kNotAvailable)
                      : FormatValue(v.DisplayF, v.Value);
}

}  // namespace kyv

// Copies `text` with a kRunMarker where a script starts, and records the script's place. For
// "x_1=5" the result is x, marker, 1, =, 5, with one subscript of Start 2 and End 3: positions
// count from 1, Start is the marker itself and End is the last character inside.
std::string kyv::ParseSubSup(std::string_view text,
                             std::vector<SubSupRun>& runs) {
  std::string out;
  std::optional<SubSupRun> open;
  const auto close = [&](std::size_t end_index) {
    if (!open) return;
    open->End = static_cast<std::int32_t>(end_index);
    open->Text = out.substr(static_cast<std::size_t>(open->Start - 1),
                            end_index + 1 - static_cast<std::size_t>(open->Start));
    // Shortens the stored copy; End still covers the full run.
    if (std::ssize(open->Text) > kMaxSubSupText)
      open->Text.resize(kMaxSubSupText);
    // A run over the limit is not recorded, though its marker is already in the text. VarRefRuns
    // skips the marker and shows those characters without a script.
    if (std::ssize(runs) < kMaxSubSupRuns) runs.push_back(*open);
    open.reset();
  };
  const auto start = [&](SubSupKind kind) {
    out += kRunMarker;
    open = SubSupRun{kind, static_cast<std::int32_t>(out.size()), 0, {}};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Closing comes before the character is handled, so the delimiter lies outside the run. In
    // "x_1^2" the "^" ends the subscript and then starts a superscript.
    if (open && kRunEnders.find(c) != std::string_view::npos) close(out.size());
    if (c == '_' && open) {
      // A further underscore separates indices: with "," as the separator, "x_1_2" has the
      // subscript "1,2". It is added directly, past the delimiter test, so the run stays open.
      out += SettingsState().ArgSeparator;
      continue;
    }
    if (c == '_') {
      const std::string accent = UpperAscii(text.substr(i + 1, 3));
      if (accent == "DOT" || accent == "BAR" || accent == "HAT") {
        // Together with the loop's own step this passes over the underscore and the three letters:
        // "x_dot" yields "x".
        i += 3;
        continue;
      }
      start(SubSupKind::Subscript);
      continue;
    }
    if ((c == '^' || c == '|') && !open) {
      start(SubSupKind::Superscript);
      continue;
    }
    out += c;
  }
  close(out.size());
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string kyv::BuildVarRefText(std::int32_t type, std::int32_t var_no,
                                 std::vector<SubSupRun>& runs) {
  // Cleared before the early returns, so that a missing variable leaves no runs of an earlier
  // call.
  runs.clear();
  const VariableRec* v = MainVariable(var_no);
  if (!v) return std::string(kNotAvailable);
  const std::string value = ValueText(*v);
  const std::string name = NameText(*v);
  const std::string units = UnitsText(*v);
  std::string text;
  // A type outside 1 to 5 takes the default form, name and value without units.
  switch (type) {
    case 1:
      return value;
    case 2:
      return value + ParseSubSup(units, runs);
    case 3:
      text = ParseSubSup(name + "=" + value + units, runs);
      break;
    case 4:
      return ParseSubSup(units, runs);
    case 5:
      return name;
    default:
      text = ParseSubSup(name + "=" + value, runs);
      break;
  }
  if (UpperAscii(text).find("DELTA") != std::string::npos && text.size() >= 5)
    text.replace(0, 5, std::string{kSymbolMarker, 'D'});
  return text;
}

// Lowers or raises a format, or puts a shifted one back on the line whatever `kind` says. With 24
// half-points a subscript gets size 16 and offset -8, and a second call restores 24 and 0. The
// integer divisions drop remainders, so a size divisible by three comes back exactly.
void kyv::ToggleScript(ReportCharFormat& f, SubSupKind kind) {
  if (f.Offset != 0) {
    f.Offset = 0;
    f.HalfPoints = f.HalfPoints * 3 / 2;
    return;
  }
  const std::int32_t h = f.HalfPoints;
  f.HalfPoints = h * 2 / 3;
  f.Offset = kind == SubSupKind::Subscript ? -(h / 3) : h / 3;
}

std::vector<kyv::ReportRun> kyv::VarRefRuns(std::int32_t type,
                                            std::int32_t var_no,
                                            const ReportCharFormat& base) {
  std::vector<SubSupRun> runs;
  const std::string text = BuildVarRefText(type, var_no, runs);
  ReportCharFormat plain = base;
  plain.Hidden = false;
  plain.Protected = true;
  std::vector<ReportRun> out;
  bool symbol_next = false;
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Counts from 1 over the text with its markers, as the runs do. The runs are in rising order,
    // so one index moving forward is enough.
    const auto pos = static_cast<std::int32_t>(i + 1);
    while (run < runs.size() && runs[run].End < pos) ++run;
    if (text[i] == kRunMarker) continue;
    if (text[i] == kSymbolMarker) {
      symbol_next = true;
      continue;
    }
    // Starts afresh from the base for each character, because ToggleScript undoes a shift that is
    // already there. For the same reason a script inside a raised or lowered base returns to the
    // line.
    ReportCharFormat f = plain;
    // Start is the marker's own position, so the script begins one character later.
    if (run < runs.size() && runs[run].Start < pos && pos <= runs[run].End)
      ToggleScript(f, runs[run].Kind);
    if (symbol_next) {
      f.Face = kSymbolFace;
      f.Charset = kSymbolCharset;
      // One marker covers one character; the next is back in the base face.
      symbol_next = false;
    }
    if (!out.empty() && out.back().Format == f) {
      out.back().Text += text[i];
      continue;
    }
    out.push_back({std::string(1, text[i]), f});
  }
  return out;
}

bool kyv::ValueChanged(Real old, Real current) {
  if (current == kVarInfoNoValue) return false;
  // Above 0.01 the tolerance is relative: near 100 a difference of 0.0000005 is no change and
  // 0.00001 is one. At or below 0.01 it is a fixed 1e-8, since a relative one would shrink to
  // nothing at zero.
  const Real d = std::fabs(current - old);
  if (std::fabs(current) <= kSmallValue) return d > kValueTolerance;
  return d > kValueTolerance * std::fabs(current);
}

// The pointer leads into VarInfoList and is good until the list grows or is cleared.
static kyv::ReportVarInfo* FirstRecord(std::int32_t var_no) {
  for (kyv::ReportVarInfo& info : kyv::ReportState().VarInfoList)
    if (info.VarNo == var_no) return &info;
  return nullptr;
}

// Tests one reference against its variable's record, looking at what its type displays. It also
// stores position, type and InUse, but leaves name, value and units alone: other references to the
// same variable share the record and must still see the difference.
bool kyv::VarRefChanged(std::int32_t type, std::int32_t var_no,
                        std::int32_t start, std::int32_t end) {
  // A reference the list does not hold is not live (the list is built when
  // a document is read and grows with insertions).
  ReportVarInfo* info = FirstRecord(var_no);
  const VariableRec* v = MainVariable(var_no);
  if (!info || !v) return false;
  info->StartPos = start;
  info->EndPos = end;
  const bool value = ValueChanged(info->Value, v->Value);
  const bool units = info->Units != UnitsOf(*v);
  const bool name = info->Name != v->Name;
  bool stale = type != info->InsertType;
  switch (type) {
    case 1:
      stale = stale || value;
      break;
    case 2:
      stale = stale || value || units;
      break;
    case 3:
      stale = stale || value || units || name;
      break;
    case 4:
      stale = stale || units;
      break;
    case 5:
      stale = stale || name;
      break;
    default:
      stale = stale || name || value;
      break;
  }
  // A variable not in use is rendered again at each update, even if nothing else differs.
  stale = stale || v->InUse != info->InUse || v->InUse == 0;
  info->InsertType = type;
  info->InUse = v->InUse;
  return stale;
}

namespace kyv {

// Calls `f(item, start)` for every item with its visible start position.
static void ForEachItem(ReportDocument& doc, auto&& f) {
  // Positions count from 0 and a paragraph mark takes one: after a first paragraph "ab", the
  // second starts at 3.
  std::int32_t pos = 0;
  for (ReportParagraph& p : doc.Paragraphs) {
    for (ReportItem& item : p.Items) {
      f(item, pos);
      // Measured after the call, so when `f` renders a reference anew the following items start
      // behind its new text. `f` may change an item in place but must not add or remove any.
      pos += VisibleLength(item);
    }
    ++pos;  // the paragraph mark
  }
}

static void TakeCurrentState(ReportVarInfo& info) {
  const VariableRec* v = MainVariable(info.VarNo);
  // A record whose variable is not found keeps its last known state.
  if (!v) return;
  info.Name = v->Name;
  info.Value = v->Value;
  info.Units = UnitsOf(*v);
  info.DisplayF = v->DisplayF;
  info.InUse = v->InUse;
}

static void RefreshPlotLink(ReportPlotLink& link) {
  const ReportPlotPictureFn& hook = ReportPlotPictureHook();
  // Without a picture maker the link keeps the picture it has.
  if (!hook) return;
  link.Picture = hook(link.Caption);
}

}  // namespace kyv

void kyv::UpdateReport() {
  // The editor's changes have to be in the model first; otherwise the reload at the end would show
  // a model without them.
  CommitReportView();
  ReportRec& r = ReportState();
  if (IsEmptyReport(r.Doc)) return;
  bool edited = false;
  ForEachItem(r.Doc, [&](ReportItem& item, std::int32_t start) {
    if (auto* link = std::get_if<ReportPlotLink>(&item);
        link && ReportPlotPictureHook()) {
      RefreshPlotLink(*link);
      // Pictures are not compared, so with a picture maker present one plot link is enough to mark
      // the report edited.
      edited = true;
      return;
    }
    auto* ref = std::get_if<ReportVarRef>(&item);
    if (!ref) return;
    const std::int32_t end = start + VisibleLength(item);
    if (!VarRefChanged(ref->Type, ref->VarNo, start, end)) return;
    ref->Visible = VarRefRuns(ref->Type, ref->VarNo, ref->Format);
    edited = true;
  });
  // Runs after the whole walk. Refreshing a record during it would hide the change from a second
  // reference to the same variable.
  for (ReportVarInfo& info : r.VarInfoList) TakeCurrentState(info);
  // With nothing rendered anew, Edited stays as it was and an untouched report is still stored
  // with its original bytes.
  if (!edited) return;
  r.Edited = true;
  ReloadReportView();
}

// Builds the list afresh from the references in the model, with one record per variable however
// often it is used.
void kyv::CreateVarInfoList() {
  CommitReportView();
  ReportRec& r = ReportState();
  r.VarInfoList.clear();
  const std::int32_t count = MainVariableCount();
  ForEachItem(r.Doc, [&](ReportItem& item, std::int32_t) {
    const auto* ref = std::get_if<ReportVarRef>(&item);
    // A number outside the main block gets no record, which VarRefChanged takes as a reference
    // that is not live.
    if (!ref || ref->VarNo < 1 || ref->VarNo > count) return;
    if (FirstRecord(ref->VarNo)) return;
    // Value and Units keep their placeholder values, so the next update finds a difference and
    // renders the references that show them.
    ReportVarInfo info;
    info.VarNo = ref->VarNo;
    if (const VariableRec* v = MainVariable(ref->VarNo)) {
      info.Name = v->Name;
      info.DisplayF = v->DisplayF;
    }
    r.VarInfoList.push_back(std::move(info));
  });
}

static std::int32_t Renumbered(std::span<const std::int32_t> renumber,
                               std::int32_t n) {
  // Entry 0 is not used, and numbers outside the table become 0. With the table {0, 1, 0, 2},
  // variable 3 becomes 2 and variable 7 becomes 0.
  if (n < 1 || n >= std::ssize(renumber)) return 0;
  return renumber[static_cast<std::size_t>(n)];
}

// Moves records and references to the new variable numbers. The text is rendered through the new
// number at once, so the variable table must already be in its new order when this is called.
void kyv::UpdateafterPurge(std::span<const std::int32_t> renumber) {
  CommitReportView();
  ReportRec& r = ReportState();
  for (ReportVarInfo& info : r.VarInfoList)
    info.VarNo = Renumbered(renumber, info.VarNo);
  bool any = false;
  ForEachItem(r.Doc, [&](ReportItem& item, std::int32_t) {
    auto* ref = std::get_if<ReportVarRef>(&item);
    if (!ref) return;
    ref->VarNo = Renumbered(renumber, ref->VarNo);
    // Rendered without a change test, as the number itself may now mean another variable or none.
    ref->Visible = VarRefRuns(ref->Type, ref->VarNo, ref->Format);
    any = true;
  });
  if (!any) return;
  r.Edited = true;
  ReloadReportView();
}

void kyv::RegisterReportVariableRefs() {
  RegisterVariableRefHook(
      {[](std::vector<std::int32_t>& refs) {
         // Tested first because ReportState would create a report just to find it empty.
         if (!DocumentState().Report) return;
         CommitReportView();
         ForEachItem(ReportState().Doc, [&](ReportItem& item, std::int32_t) {
           // Numbers are passed on as they stand in the text, repeated ones included.
           if (const auto* ref = std::get_if<ReportVarRef>(&item))
             refs.push_back(ref->VarNo);
         });
       },
       [](std::span<const std::int32_t> renumber) {
         if (!DocumentState().Report) return;
         UpdateafterPurge(renumber);
       }});
}

// Looks the position up in the records, not in the model, so the places and values are those noted
// by the last update.
std::string kyv::VarRefHint(std::int32_t pos) {
  for (ReportVarInfo& info : ReportState().VarInfoList) {
    // Both ends count as inside, so a caret directly behind a reference still gets its hint.
    if (pos < info.StartPos || pos > info.EndPos) continue;
    const VariableRec* v = MainVariable(info.VarNo);
    std::string hint = " " + info.Name + " = ";
    if (!v || v->InUse == 0) {
      // Noted in the record, so that a variable coming back into use counts as changed at the next
      // update.
      info.InUse = 0;
      hint += kNotAvailable;
    } else {
      hint += FormatValue(info.DisplayF, info.Value);
    }
    if (!info.Units.empty()) hint += " [" + info.Units + "]";
    return hint;
  }
  return {};
}

namespace kyv {

// The place of visible position `pos`: paragraph and item index, a run
// split there when `pos` falls inside it. Past the end: the last place.
static std::pair<std::size_t, std::size_t> SplitAt(ReportDocument& doc,
                                                   std::int32_t pos) {
  // With the paragraphs "abcd" and "e", position 2 splits the first run into "ab" and "cd" and
  // gives paragraph 0, item 1. Position 4 is the end of the first paragraph, and 5 the start of
  // the second.
  std::int32_t at = 0;
  for (std::size_t p = 0; p < doc.Paragraphs.size(); ++p) {
    std::vector<ReportItem>& items = doc.Paragraphs[p].Items;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const std::int32_t n = VisibleLength(items[k]);
      if (pos <= at) return {p, k};
      if (pos < at + n) {
        auto* run = std::get_if<ReportRun>(&items[k]);
        // References and other items that are not runs cannot be divided, so a position inside one
        // moves behind it.
        if (!run) return {p, k + 1};
        // The tail must be copied before the run is cut down to the part in front of the position.
        ReportRun tail{run->Text.substr(static_cast<std::size_t>(pos - at)),
                       run->Format};
        run->Text.resize(static_cast<std::size_t>(pos - at));
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(k + 1),
                     std::move(tail));
        return {p, k + 1};
      }
      at += n;
    }
    if (pos <= at || p + 1 == doc.Paragraphs.size()) return {p, items.size()};
    ++at;
  }
  // Reached when the document has no paragraph at all. The callers index the paragraph returned,
  // so the model they work on must hold at least one.
  return {0, 0};
}

// The format text typed at the place takes: the run before it.
static ReportCharFormat ReportReferencesFormatAt(const ReportParagraph& p,
                                                 std::size_t k) {
  // The index is tested before it is lowered, so item 0 is still examined and k = 0 examines
  // nothing. Items other than runs are passed over; without a run the default format applies.
  for (std::size_t j = k; j-- > 0;) {
    if (const auto* run = std::get_if<ReportRun>(&p.Items[j])) {
      ReportCharFormat f = run->Format;
      f.Hidden = false;
      f.Protected = false;
      f.Offset = 0;
      return f;
    }
  }
  return {};
}

static void InsertItem(std::int32_t pos, ReportItem item,
                       std::optional<ReportRun> after) {
  ReportRec& r = ReportState();
  const auto [p, k] = SplitAt(r.Doc, pos);
  std::vector<ReportItem>& items = r.Doc.Paragraphs[p].Items;
  const auto at = items.begin() + static_cast<std::ptrdiff_t>(k);
  // The trailing run goes in first and the item then takes the same index, which leaves the item
  // in front of it.
  if (after) items.insert(at, std::move(*after));
  // The iterator is computed again because the first insertion may have moved the vector's
  // storage.
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(k), std::move(item));
  r.Edited = true;
  ReloadReportView();
}

}  // namespace kyv

std::vector<std::int32_t> kyv::InsertableVariables() {
  std::vector<std::int32_t> numbers;
  const BlockRec* main = DocumentState().MainBlock;
  if (main == nullptr) return numbers;
  // Variable numbers start at 1 and include NVars; the list comes out in rising order.
  for (std::int32_t n = 1; n <= main->NVars; ++n) {
    const VariableRec* v = VariableAt(*main, n);
    if (v == nullptr || v->InUse == 0 || v->Name.empty() ||
        v->Name.starts_with('@'))
      continue;
    numbers.push_back(n);
  }
  return numbers;
}

bool kyv::InsertVarRef(std::int32_t pos, std::int32_t type,
                       std::int32_t var_no, bool add_blanks) {
  // Checked before the editor's text is committed, so a refused insertion changes nothing.
  if (type < kMinRefType || type > kMaxRefType || !MainVariable(var_no))
    return false;
  CommitReportView();
  ReportRec& r = ReportState();
  // Splits here already, because the format depends on the run before the place. InsertItem calls
  // SplitAt again with the same position and arrives at the same item index.
  const auto [p, k] = SplitAt(r.Doc, pos);
  ReportVarRef ref;
  ref.Type = type;
  ref.VarNo = var_no;
  ref.Format = ReportReferencesFormatAt(r.Doc.Paragraphs[p], k);
  // Copied before the reference is protected, so that text typed at the added blanks can be
  // edited.
  ReportCharFormat blank_format = ref.Format;
  ref.Format.Protected = true;
  ref.Visible = VarRefRuns(type, var_no, ref.Format);
  std::optional<ReportRun> blanks;
  if (add_blanks) blanks = ReportRun{"  ", blank_format};
  InsertItem(pos, std::move(ref), std::move(blanks));
  // Without a record VarRefChanged would treat the new reference as not live. The record starts
  // with placeholder values, so the next update compares it as changed.
  if (!FirstRecord(var_no)) {
    ReportVarInfo info;
    info.VarNo = var_no;
    r.VarInfoList.push_back(std::move(info));
  }
  return true;
}

namespace kyv {

// The picture maker lent by the plots' window half, held by the shared area
// (dropped at a program reset).
struct ReportPlotPictureHolder {
  ReportPlotPictureFn hook;
};

}  // namespace kyv

kyv::ReportPlotPictureFn& kyv::ReportPlotPictureHook() {
  return OwnedState<ReportPlotPictureHolder>().hook;
}

bool kyv::InsertPlotLink(std::int32_t pos, std::int32_t plot_no) {
  // Without plot windows data there are no tabs to link to.
  if (!DocumentState().PlotForm) return false;
  const std::vector<std::string>& tabs = PlotFormState().PlotTabs;
  if (plot_no < 0 || plot_no >= std::ssize(tabs)) return false;
  CommitReportView();
  ReportPlotLink link;
  // The link holds the tab's caption and not its number; later updates ask for the picture by this
  // caption.
  link.Caption = tabs[static_cast<std::size_t>(plot_no)];
  // The picture is fetched before the insertion, whose reload then shows the link complete.
  RefreshPlotLink(link);
  InsertItem(pos, std::move(link), std::nullopt);
  return true;
}
