// PlotTextDialog.cpp - the Format Text Item dialog's model: opening on a
// new, one or several texts, the text kinds and their lists, the point
// link, the preview's record, and OK, Apply, Cancel and Delete. The text
// operations are in PlotTextDialogEdit.cpp.
#include "plots/dialogs/PlotTextDialog.h"

#include <algorithm>
#include <cstdlib>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/FontNumbers.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "plots/edit/HotWire.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/model/PlotIntegral.h"
#include "plots/model/PlotLineDescription.h"
#include "plots/render/DisplayPlot.h"

namespace kyv {

// Edits text records directly in the shown plot's text list. The constructor picks the record,
// keeps a copy of it for Cancel and for later comparison, and fills the control state `c`, which
// the view then changes through the handlers. OK and Apply both pass through DoOK, which writes
// `c` back to the record. Apply also adds a pending record at the end of the list, and while
// `applied_` is set that record counts as unused, so OK drops it. Some handlers write to the
// record before OK, so a single text is restored from the copy on Cancel.
static constexpr std::int32_t kPlotTextDialogNewTextSize = 16;
// A plot with fewer texts than this gives a new text the preferences'
// axis font; else the new text takes after the plot's last text.
static constexpr std::size_t kTextsBeforeInheriting = 3;
static constexpr std::int32_t kAppliedTextStep = 20;  // [px] below
static constexpr std::int32_t kMaxUprightAngle = 90;  // [deg]
static constexpr std::int32_t kParametricTable = 1;
static constexpr char kIntegralSign = '\xF2';  // in the Symbol font

// Clears and appends: GCC 12's restrict check trips on assigning a
// literal at -O3.
static void Set(std::string& s, std::string_view v) {
  s.clear();
  s.append(v);
}

static bool Has(const std::string& s, std::string_view what) {
  return s.find(what) != std::string::npos;
}

static std::int16_t PackedStyle(bool bold, bool italic, bool underline) {
  std::int16_t style = 0;
  PackFontStyle(style, bold, italic, underline);
  return style;
}

// `code` at the start and at the end unless already there.
static void WrapWhole(std::string& s, std::string_view code) {
  if (s.compare(0, code.size(), code) != 0) s.insert(0, code);
  // The length test stops a lone code from counting as both ends: "\b" alone has two characters,
  // fewer than four, and still gets its closing code.
  if (s.size() < 2 * code.size() ||
      s.compare(s.size() - code.size(), code.size(), code) != 0)
    s.append(code);
}

// A unit as the integral text shows it: without its brackets, and in
// parentheses when it divides.
static std::string IntegralUnit(std::string u) {
  if (!u.empty() && u.front() == '[') u.erase(0, 1);
  if (!u.empty() && u.back() == ']') u.pop_back();
  // The two units are joined by a minus sign, so a quotient has to stay grouped: "[W/m]" and "[s]"
  // give "(W/m)-s".
  if (Has(u, "/")) return "(" + u + ")";
  return u;
}

// Lines drawn from the parametric table take their units from the main block's variable on that
// axis, others from the units kept with the line. No main block or no such variable gives an empty
// unit.
static std::string LineUnits(const PlotInfoRec& line, int axis) {
  const auto a = static_cast<std::size_t>(axis);
  if (line.TableNo != kParametricTable) return line.AxisUnits[a];
  const BlockRec* main = G().MainBlock;
  const VariableRec* v = main ? VariableAt(*main, line.AxisVar[a]) : nullptr;
  return v ? v->Units : std::string();
}

// The integral of `line` as a text: "\s" + the integral sign + "\n y\n
// d(x) = " with the name, the value, " [y units-x units]" with the units.
static std::string IntegralText(const PlotInfoRec& line, bool name,
                                bool units) {
  std::string s;
  if (name) {
    s.append("\\s").append(1, kIntegralSign).append("\\n ");
    s.append(line.AxisName[2]).append("\\n d(").append(line.AxisName[1]);
    // The "=" written here is what OpenKind searches for to tick the name box again when the text
    // is reopened; the "[" below does the same for the units.
    s.append(") = ");
  }
  s.append(Integral(line));
  if (units) {
    s.append(" [").append(IntegralUnit(LineUnits(line, 2))).append("-");
    s.append(IntegralUnit(LineUnits(line, 1))).append("]");
  }
  return CutText(s, kShortTextCapacity);
}

// The main block's variables in its alphabetical order.
static std::vector<std::int32_t> AlphaVars() {
  std::vector<std::int32_t> out;
  const BlockRec* main = G().MainBlock;
  if (main == nullptr) return out;
  // Entries are read from index 1, so the last usable index is the size less one. With a count of
  // 5 and a vector of 4, entries 1 to 3 are read; an empty vector gives -1 and the loop does not
  // run.
  const std::int32_t n = std::min<std::int32_t>(
      main->NAlphaVar, static_cast<std::int32_t>(main->AlphaVar.size()) - 1);
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t v = main->AlphaVar[static_cast<std::size_t>(i)];
    // Numbers without a variable are left out, so callers may dereference what VariableAt returns
    // for this list. VariableIndex is a position in this filtered list, not a variable number.
    if (VariableAt(*main, v) != nullptr) out.push_back(v);
  }
  return out;
}

// Returns the 0-based position, or -1, which is also the "none chosen" value of VariableIndex.
static std::int32_t Find(const std::vector<std::int32_t>& list,
                         std::int32_t value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at == list.end()) return -1;
  return static_cast<std::int32_t>(at - list.begin());
}

}  // namespace kyv

// Each early return leaves `text_` null, which is how Open() reports that nothing opened. The
// steps depend on their order: the line list is filled before the link is read, the copy is taken
// before the record is touched, and the kind is opened after the text because it may replace the
// edit text.
kyv::PlotTextDlgModel::PlotTextDlgModel(PlotFormRec& form, bool is_new,
                                        std::int32_t text_item_no,
                                        bool is_3d_points_plot)
    : form_(form),
      is_new_(is_new),
      is_3d_points_(is_3d_points_plot),
      text_item_no_(text_item_no) {
  plot_ = ShownPlotRec(form_);
  if (plot_ == nullptr) return;
  if (!is_new_ && (text_item_no_ < 0 ||
                   text_item_no_ >= static_cast<std::int32_t>(Texts().size())))
    return;
  StoreShownPlot(form_, form_.CurrentPlot);
  FillPlotListBox();
  c.AnimationShown = form_.Shown.PlotWInfo.Animate != 0;
  if (is_new_) {
    // Zero marks a new text and keeps Several() false, so the single-text path is taken.
    count_ = 0;
    text_ = GetNewTextPtr();
    if (text_ == nullptr) return;
    c.ApplyShown = true;
  } else {
    count_ = NTextItemsSelected(form_);
    text_ = Texts()[static_cast<std::size_t>(text_item_no_)].get();
    c.DeleteShown = true;
    OpenLink();
  }
  // Stays at the first text made, while each Apply moves `text_item_no_` on. Cancel erases from
  // here to the end of the list.
  first_new_text_item_no_ = text_item_no_;
  // With a selection, the edited record becomes its first text, and the copy and the controls set
  // below are read from that one.
  const std::int32_t first = form_.Shown.FirstSelectedText;
  if (count_ > 0 && first >= 0 &&
      first < static_cast<std::int32_t>(Texts().size()))
    text_ = Texts()[static_cast<std::size_t>(first)].get();
  // Taken before OpenOne clears the style and before an angle out of range is reset. WriteSeveral
  // compares against it to find what changed.
  backup_ = *text_;
  last_font_no_ = text_->FontNo;
  last_font_size_ = text_->SizeNo;
  last_color_no_ = text_->ColorNo;
  // The flags must be read here, since OpenOne sets the record's StyleNo to 0.
  UnpackFontStyle(static_cast<std::int16_t>(text_->StyleNo), bold_on_,
                  italic_on_, underline_on_);
  if (Several())
    OpenSeveral();
  else
    OpenOne();
  OpenKind();
  c.FontNo = text_->FontNo;
  c.ColorNo = text_->ColorNo;
  Set(c.AngleText, "0");
  c.Orientation = static_cast<PlotTextOrient>(text_->Orientation);
  if (text_->Orientation == OrientationType::Inclined) {
    // An angle beyond 90 degrees either way becomes 0: 120 opens as 0, while -90 is kept.
    if (std::abs(text_->Angle) > kMaxUprightAngle) text_->Angle = 0;
    c.AngleText = std::to_string(text_->Angle);
  }
  if (c.AnimationShown) {
    // The sign carries the comparison: -5 opens as frame 5 with "at least", 5 as exactly frame 5,
    // and 0 as "at least" frame 0. DoOK writes it back the same way.
    c.AnimationFrame = std::abs(text_->AnimateOrder);
    c.FrameAtLeast = text_->AnimateOrder <= 0;
  }
  c.Opaque = text_->Opaque;
  c.Frame = text_->Box;
  // LegendPlotNo also holds a point label's line as a negative number, so such a label shows no
  // legend.
  c.LegendIndex = text_->PointNo > 0 ? 0 : text_->LegendPlotNo;
  if (c.LegendIndex < 0) c.LegendIndex = 0;
  // Needs the edit text and the orientation already set, as it may turn an angle into vertical.
  CheckInclined();
  if (!Several()) return;
  // A box is ticked when the first selected text has the style either as a code in its words or in
  // its packed style.
  c.BoldCB = Has(text_->theText, "\\b") || bold_on_;
  c.ItalicCB = Has(text_->theText, "\\i") || italic_on_;
  c.UnderlineCB = Has(text_->theText, "\\-") || underline_on_;
}

// The new record is the last in the list, and DoOK, ApplyBtnClick and MakeAppliedText rely on
// that. After an Apply, the pending text takes its font, size, style and colour from the applied
// one once the list holds three texts.
kyv::PlotTextRec* kyv::PlotTextDlgModel::GetNewTextPtr() {
  std::int32_t font = Int16GroupAt(G().FormatInfo.AxisFontNo, kSideBottom);
  std::int32_t size = kPlotTextDialogNewTextSize, style = 0, colour = 0;
  if (Texts().size() >= kTextsBeforeInheriting) {
    const PlotTextRec& last = *Texts().back();
    font = last.FontNo;
    size = last.SizeNo;
    style = last.StyleNo;
    colour = last.ColorNo;
  }
  PlotTextRec* t = NewText(form_.CurrentPlot, "New Text",
                           OrientationType::Horizontal, 0, font, size, style,
                           colour, /*isOpaque=*/true);
  if (t == nullptr) return nullptr;
  t->MarkIt = -1.0L;  // hidden until OK
  text_item_no_ = static_cast<std::int32_t>(Texts().size()) - 1;
  changed_ = true;
  return t;
}

void kyv::PlotTextDlgModel::FillPlotListBox() {
  // Entry 0 stands for no link, so list index n means PlotInfoList[n - 1]. The lines are
  // renumbered from 1 on the way to match.
  c.PlotListEntries = {"not linked"};
  std::int32_t n = 0;
  for (const auto& line : plot_->PlotInfoList) {
    line->PlotNo = ++n;
    c.PlotListEntries.push_back(PlotLineDescription(line.get()));
  }
  c.PlotListIndex = 0;
  PlotListBoxChange();
}

// A point label shows its line and point in the link group.
void kyv::PlotTextDlgModel::OpenLink() {
  // A link is stored as the negative line number: LegendPlotNo -2 with PointNo 7 selects list
  // entry 2 and point 7.
  const std::int32_t n = -text_->LegendPlotNo;
  if (n < 1 || text_->PointNo < 1 ||
      n >= static_cast<std::int32_t>(c.PlotListEntries.size()))
    return;
  c.PlotListIndex = n;
  // Set before PlotListBoxChange, which clamps it to the line's points. The offsets come after
  // that call, because it sets them to zero.
  c.PointIndex = text_->PointNo;
  PlotListBoxChange();
  c.OffsetX = text_->PointOffsetX;
  c.OffsetY = text_->PointOffsetY;
}

// One text: the whole-text style carried by codes in the edit box.
void kyv::PlotTextDlgModel::OpenOne() {
  c.SizeText = std::to_string(text_->SizeNo);
  std::string s(TrimTrailingSpaces(text_->theText));
  // The style moves into the codes below; leaving it here as well would hold it twice.
  text_->StyleNo = 0;
  // Tested before the wrapping, as the style codes would bring in a backslash and the test would
  // then fail.
  if (Has(s, "_") && !Has(s, "\\")) s.push_back('\\');
  // Later codes go outside earlier ones: "x" in bold and italic becomes "\i\bx\b\i".
  if (bold_on_) WrapWhole(s, "\\b");
  if (italic_on_) WrapWhole(s, "\\i");
  if (underline_on_) WrapWhole(s, "\\-");
  c.Text = s;
  c.SelStart = static_cast<std::int32_t>(s.size());
  c.SelLength = 0;
}

void kyv::PlotTextDlgModel::OpenSeveral() {
  c.SizeUpDownShown = true;
  Set(c.SizeLabel, "Inc Size");
  // The size box now holds an increment, which DoOK adds to the edited text's size; 0 leaves it as
  // it is.
  Set(c.SizeText, "0");
  c.PointLinkShown = false;
  c.StyleBoxesShown = true;
  c.TextEnabled = false;
  c.TextShown = false;
  c.Text.clear();
  c.StyleButtonsShown = false;
  c.SymbolButtonsShown = false;
  c.LegendShown = false;
  c.DeleteShown = false;
  c.ApplyShown = false;
  Set(c.Caption, "Format Selected Text Items");
}

void kyv::PlotTextDlgModel::OpenKind() {
  if (Several()) return;  // the kinds are hidden; only formats change
  // The sign of VarNo gives the kind: negative for a line's integral, positive for a variable, 0
  // for free text.
  if (text_->VarNo < 0) {
    c.Kind = PlotTextKind::Integral;
    c.AutoUpdateShown = false;
    // Line numbers start at 1 and the list at 0, so VarNo -3 selects entry 2.
    c.VariableIndex = -text_->VarNo - 1;
    c.ShowName = Has(text_->theText, "=");
    c.ShowUnits = Has(text_->theText, "[");
    c.AutoUpdate = text_->AutoVarUpdate;
    HandleTextVar();
    // Read after HandleTextVar, which rebuilds the record's text for the first line when the
    // stored line no longer exists.
    c.Text = text_->theText;
    c.ScriptButtonsEnabled = false;
    return;
  }
  if (text_->VarNo > 0) {
    KYVVarRBClick();
    return;
  }
  c.Kind = PlotTextKind::Text;
  HandleTextVar();
}

// Rebuilds the list for the kind in `c.Kind`, so callers set that first. An index that is still
// valid is kept; otherwise the first entry is proposed, or -1 when the list is empty.
void kyv::PlotTextDlgModel::HandleTextVar() {
  c.VariableEntries.clear();
  if (c.Kind == PlotTextKind::Text) {
    c.VarInfoShown = false;
    c.SymbolButtonsShown = count_ <= 1;
    return;
  }
  c.VarInfoShown = true;
  c.SymbolButtonsShown = false;
  if (c.Kind == PlotTextKind::Variable) {
    const std::vector<std::int32_t> vars = AlphaVars();
    const BlockRec& main = *G().MainBlock;
    for (const std::int32_t v : vars)
      c.VariableEntries.push_back(VariableAt(main, v)->Name);
    // The record's VarNo decides, not the old index. A record that was a free text or an integral
    // is not found here and goes on to the defaults below.
    c.VariableIndex = Find(vars, text_->VarNo);
    if (c.VariableIndex >= 0) {
      c.ShowName = text_->ShowVarName;
      c.ShowUnits = text_->ShowVarUnits;
      c.AutoUpdate = text_->AutoVarUpdate;
      return;
    }
    text_->theText.assign(1, '~');
    c.Text.assign(1, '~');
    c.VariableIndex = vars.empty() ? -1 : 0;
    c.ShowName = true;
    c.ShowUnits = true;
    c.AutoUpdate = false;
    return;
  }
  for (const auto& line : plot_->PlotInfoList)
    c.VariableEntries.push_back(PlotLineDescription(line.get()));
  const auto lines = static_cast<std::int32_t>(c.VariableEntries.size());
  // The text is left alone for a valid index, so IntegralRBClick calls VariableBoxChange itself.
  if (c.VariableIndex >= 0 && c.VariableIndex < lines) return;
  c.VariableIndex = lines > 0 ? 0 : -1;
  VariableBoxChange();
  c.AutoUpdate = false;
}

void kyv::PlotTextDlgModel::TextRBClick() {
  c.Kind = PlotTextKind::Text;
  HandleTextVar();
  c.ScriptButtonsEnabled = true;
}

void kyv::PlotTextDlgModel::KYVVarRBClick() {
  c.Kind = PlotTextKind::Variable;
  c.AutoUpdateShown = true;
  HandleTextVar();
  // Needed here too, since HandleTextVar sets the "~" only when the variable was not in the list.
  text_->theText.assign(1, '~');
  c.Text.assign(1, '~');
  c.ScriptButtonsEnabled = false;
}

void kyv::PlotTextDlgModel::IntegralRBClick() {
  c.Kind = PlotTextKind::Integral;
  c.AutoUpdateShown = false;
  HandleTextVar();
  // Recomputes the integral even when HandleTextVar kept an index left over from another kind.
  VariableBoxChange();
  c.ScriptButtonsEnabled = false;
}

// Writes to the record at once rather than at OK. Clearing `applied_` makes OK keep a pending text
// instead of dropping it. An index outside the list leaves the record unchanged.
void kyv::PlotTextDlgModel::VariableBoxChange() {
  applied_ = false;
  const std::int32_t i = c.VariableIndex;
  if (c.Kind == PlotTextKind::Variable) {
    const std::vector<std::int32_t> vars = AlphaVars();
    if (i >= 0 && i < static_cast<std::int32_t>(vars.size()))
      text_->VarNo = vars[static_cast<std::size_t>(i)];
    return;
  }
  if (c.Kind != PlotTextKind::Integral || i < 0 ||
      i >= static_cast<std::int32_t>(plot_->PlotInfoList.size()))
    return;
  // One is added so that the first line gives -1 and not 0, which means free text.
  text_->VarNo = -(i + 1);
  text_->AutoVarUpdate = true;
  const PlotInfoRec& line = *plot_->PlotInfoList[static_cast<std::size_t>(i)];
  // This is the text OK keeps, since WriteOne does not write the words of an integral.
  text_->theText = IntegralText(line, c.ShowName, c.ShowUnits);
  c.Text = text_->theText;
}

void kyv::PlotTextDlgModel::ShowVarNameCBClick() {
  // An integral holds its name and units in its words, so these are built anew. For a variable
  // text WriteOne stores the two choices as flags.
  if (c.Kind == PlotTextKind::Integral) VariableBoxChange();
}

void kyv::PlotTextDlgModel::ShowVarUnitsCBClick() {
  if (c.Kind == PlotTextKind::Integral) VariableBoxChange();
}

void kyv::PlotTextDlgModel::PlotListBoxChange() {
  const std::int32_t n = c.PlotListIndex;
  c.OffsetX = 0;
  c.OffsetY = 0;
  if (n < 1 || n > static_cast<std::int32_t>(plot_->PlotInfoList.size())) {
    c.PointIndex = 0;
    c.PointIndexMax = 0;
    c.PointIndexEnabled = false;
    c.OffsetsEnabled = false;
    return;
  }
  const PlotInfoRec& line = *plot_->PlotInfoList[static_cast<std::size_t>(n - 1)];
  // At least 1, so that the clamp below has its bounds in order for a line without points. With 30
  // points, index 50 becomes 30 and index 0 becomes 1.
  c.PointIndexMax = std::max(line.NPts, 1);
  c.PointIndex = std::clamp(c.PointIndex, 1, c.PointIndexMax);
  c.PointIndexEnabled = true;
  c.OffsetsEnabled = true;
  // Link and legend share LegendPlotNo, so choosing a line to link to drops the legend.
  c.LegendIndex = 0;
}

void kyv::PlotTextDlgModel::LegendBoxChange() {
  // Index 0 makes PlotListBoxChange return before it clears LegendIndex, so the legend just chosen
  // survives.
  c.PlotListIndex = 0;
  PlotListBoxChange();
  text_->PointNo = 0;
}

// Built from the controls without changing the record. A free text gets no StyleNo, as its style
// lies in its codes.
kyv::PlotTextRec kyv::PlotTextDlgModel::PreviewRec(std::int32_t x,
                                                   std::int32_t y) const {
  PlotTextRec r;
  const std::int16_t style = PackedStyle(bold_on_, italic_on_, underline_on_);
  switch (c.Kind) {
    case PlotTextKind::Text:
      r.theText = c.Text;
      break;
    case PlotTextKind::Integral:
      r.theText = text_->theText;
      r.VarNo = -(c.VariableIndex + 1);
      r.AutoVarUpdate = c.AutoUpdate;
      r.ShowVarName = true;
      r.ShowVarUnits = true;
      r.StyleNo = style;
      break;
    case PlotTextKind::Variable: {
      const std::vector<std::int32_t> vars = AlphaVars();
      r.theText = text_->theText;
      if (c.VariableIndex >= 0 &&
          c.VariableIndex < static_cast<std::int32_t>(vars.size()))
        r.VarNo = vars[static_cast<std::size_t>(c.VariableIndex)];
      r.ShowVarName = c.ShowName;
      r.ShowVarUnits = c.ShowUnits;
      r.AutoVarUpdate = c.AutoUpdate;
      r.StyleNo = style;
      break;
    }
  }
  r.ColorNo = c.ColorNo;
  r.SizeNo = PreviewSize();
  r.FontNo = c.FontNo;
  r.LegendPlotNo = text_->PointNo > 0 ? 0 : c.LegendIndex;
  r.Opaque = c.Opaque;
  r.Box = c.Frame;
  r.theRect = {static_cast<std::int16_t>(x + 2),
               static_cast<std::int16_t>(y + 2), kUnmeasuredExtent,
               kUnmeasuredExtent};
  return r;
}

std::int32_t kyv::PlotTextDlgModel::PreviewSize() const {
  std::int32_t v = 0;
  // 5 is kept, while 4 or "abc" gives 12. With several texts the box holds an increment, so its
  // opening 0 also shows as 12.
  if (!ShortStrToInt(c.SizeText, v) || v < kPreviewMinSize)
    return kPreviewFallbackSize;
  return v;
}

kyv::PlotTextEnd kyv::PlotTextDlgModel::OKBtnClick() {
  return DoOK(*text_) ? PlotTextEnd::Closed : PlotTextEnd::Rejected;
}

bool kyv::PlotTextDlgModel::DoOK(PlotTextRec& t) {
  has_error_ = false;
  if (applied_) {
    // Erasing the pending record leaves `t` dangling when it came from OKBtnClick, so this branch
    // must not use it, and `text_` is moved to the last text left.
    Texts().pop_back();  // the pending text nothing was typed into
    text_ = Texts().empty() ? nullptr : Texts().back().get();
    Finish();
    return true;
  }
  // The size is checked before anything is written: a refused OK leaves
  // the texts as they were (Cancel restores only one text).
  std::int32_t v = 0;
  if (!ShortStrToInt(c.SizeText, v)) {
    has_error_ = true;
    PlayErrorSound();
    return false;
  }
  // Comes first because the line breaks are stripped from the words, and theText80 is cut from
  // them, further down.
  if (!Several()) WriteOne(t);
  t.ColorNo = c.ColorNo;
  // With several texts the box is added: 12 and an increment of 2 give 14. With one text the box
  // is the size itself.
  t.SizeNo = Several() ? t.SizeNo + v : v;
  t.FontNo = c.FontNo;
  if (c.AnimationShown)
    t.AnimateOrder = c.FrameAtLeast ? -std::abs(c.AnimationFrame)
                                    : c.AnimationFrame;
  t.Orientation = static_cast<OrientationType>(c.Orientation);
  if (c.Orientation == PlotTextOrient::Angle) {
    std::int32_t angle = 0;
    // An entry that is no integer leaves the angle as it was.
    if (ShortStrToInt(c.AngleText, angle)) t.Angle = angle;
    // Each search starts again at the front, so a "\m" formed by an erasure is removed as well.
    for (std::size_t at; (at = t.theText.find("\\m")) != std::string::npos;)
      t.theText.erase(at, 2);
  }
  t.Opaque = c.Opaque;
  t.Box = c.Frame;
  t.StyleNo = c.Kind == PlotTextKind::Text
                  ? 0
                  : PackedStyle(bold_on_, italic_on_, underline_on_);
  if (Several()) {
    // Set before WriteSeveral, which passes a field on only after comparing the finished record
    // with the copy.
    t.StyleNo = PackedStyle(c.BoldCB, c.ItalicCB, c.UnderlineCB);
    WriteSeveral(t);
  }
  t.theRect.Right = kUnmeasuredExtent;
  t.theRect.Bottom = kUnmeasuredExtent;
  // Shows a text that GetNewTextPtr had hidden with -1.
  t.MarkIt = 0.0L;
  t.theText80 = CutText(t.theText, 80);
  // With several texts the link group is hidden: each keeps its link.
  if (!Several()) WriteLink(t);
  Finish();
  return true;
}

void kyv::PlotTextDlgModel::WriteOne(PlotTextRec& t) {
  switch (c.Kind) {
    case PlotTextKind::Text:
      t.theText = CutText(c.Text, kShortTextCapacity);
      t.VarNo = 0;
      return;
    case PlotTextKind::Integral:
      // With no line chosen the index is -1 and VarNo becomes 0, the value of a free text.
      t.VarNo = -(c.VariableIndex + 1);
      t.AutoVarUpdate = c.AutoUpdate;
      return;
    case PlotTextKind::Variable: {
      const std::vector<std::int32_t> vars = AlphaVars();
      if (c.VariableIndex >= 0 &&
          c.VariableIndex < static_cast<std::int32_t>(vars.size()))
        t.VarNo = vars[static_cast<std::size_t>(c.VariableIndex)];
      t.ShowVarName = c.ShowName;
      t.ShowVarUnits = c.ShowUnits;
      t.AutoVarUpdate = c.AutoUpdate;
      return;
    }
  }
}

// The other selected texts take what changed in the edited one.
void kyv::PlotTextDlgModel::WriteSeveral(const PlotTextRec& t) {
  for (const auto& other : Texts()) {
    PlotTextRec& s = *other;
    if (!s.Selected || &s == &t) continue;
    if (t.ColorNo != backup_.ColorNo) s.ColorNo = t.ColorNo;
    // Added rather than copied, so the sizes keep their differences: 10 and 14 with an increment
    // of 2 become 12 and 16. The edited text is skipped above because DoOK has already changed it.
    s.SizeNo += chg_size_;
    if (t.FontNo != backup_.FontNo) s.FontNo = t.FontNo;
    if (t.StyleNo != backup_.StyleNo) s.StyleNo = t.StyleNo;
    if (t.Orientation != backup_.Orientation) s.Orientation = t.Orientation;
    if (t.Box != backup_.Box) s.Box = t.Box;
    if (t.Opaque != backup_.Opaque) s.Opaque = t.Opaque;
    if (t.Angle != backup_.Angle) s.Angle = t.Angle;
    s.theRect.Bottom = kUnmeasuredExtent;
    if (c.AnimationShown) s.AnimateOrder = t.AnimateOrder;
  }
}

void kyv::PlotTextDlgModel::WriteLink(PlotTextRec& t) {
  if (!c.PointLinkShown || c.PlotListIndex < 1) {
    t.PointNo = 0;
    t.PointOffsetX = 0;
    t.PointOffsetY = 0;
    t.LegendPlotNo = c.LegendIndex;
    return;
  }
  // Negative means linked to a line, positive means legend of a line: entry 3 is stored as -3
  // here, and legend 3 as 3 above.
  t.LegendPlotNo = -c.PlotListIndex;
  t.PointNo = c.PointIndex;
  t.PointOffsetX = c.OffsetX;
  t.PointOffsetY = c.OffsetY;
  t.theRect.Left = kUnmeasuredExtent;  // the window places the label
  HotWireCall call;
  call.Settings = &form_.Shown.PlotWInfo;
  (void)CheckHotWire(*plot_, call);
}

void kyv::PlotTextDlgModel::Finish() {
  StoreShownPlot(form_, form_.CurrentPlot);
  changed_ = true;
}

kyv::PlotTextEnd kyv::PlotTextDlgModel::ApplyBtnClick() {
  if (applied_) {
    // Apply again without typing: the text applied before takes the
    // formats changed since.
    applied_ = false;
    // The pending text is last, so the applied one stands just before it, at size - 2. `applied_`
    // is cleared first, or DoOK would remove the pending text instead of writing.
    if (Texts().size() >= 2) {
      (void)DoOK(*Texts()[Texts().size() - 2]);
      text_ = Texts().back().get();
      applied_ = true;
    }
    return PlotTextEnd::Stays;
  }
  if (!DoOK(*text_)) return PlotTextEnd::Rejected;
  MakeAppliedText();
  return PlotTextEnd::Stays;
}

void kyv::PlotTextDlgModel::MakeAppliedText() {
  // A copy, because `text_` is about to point to the new record.
  const PlotTextRec done = *text_;
  text_ = GetNewTextPtr();
  if (text_ == nullptr) return;
  // Clamped to what the 16-bit coordinate holds: 32760 plus 20 gives 32767.
  text_->theRect.Top = static_cast<std::int16_t>(
      std::clamp<std::int32_t>(done.theRect.Top + kAppliedTextStep, -32768,
                               32767));
  text_->theRect.Bottom = kUnmeasuredExtent;
  applied_ = true;
  c.LegendIndex = 0;
  switch (c.Kind) {
    case PlotTextKind::Text:
      // The edit text stays as it was. Typing clears `applied_`, and the next OK then writes the
      // edit text to this record.
      text_->VarNo = 0;
      break;
    case PlotTextKind::Integral:
      // Carried over here, since WriteOne would not fill in an integral's words.
      text_->theText = done.theText;
      text_->VarNo = -(c.VariableIndex + 1);
      text_->ShowVarName = true;
      text_->ShowVarUnits = true;
      text_->AutoVarUpdate = c.AutoUpdate;
      break;
    case PlotTextKind::Variable:
      text_->theText.assign(1, '~');
      text_->VarNo = done.VarNo;
      text_->ShowVarName = c.ShowName;
      text_->ShowVarUnits = c.ShowUnits;
      text_->AutoVarUpdate = c.AutoUpdate;
      break;
  }
}

void kyv::PlotTextDlgModel::CancelBtnClick() {
  if (is_new_) {
    // Takes the texts stored by Apply as well: if the first was at index 4 and Apply was used
    // twice, 4, 5 and 6 all go.
    const auto first = static_cast<std::size_t>(
        std::max<std::int32_t>(first_new_text_item_no_, 0));
    if (first < Texts().size())
      Texts().erase(Texts().begin() + static_cast<std::ptrdiff_t>(first),
                    Texts().end());
    Finish();
    return;
  }
  if (!Several()) *text_ = backup_;
}

void kyv::PlotTextDlgModel::DeleteBtnClick() {
  if (is_new_ || text_item_no_ < 0 ||
      text_item_no_ >= static_cast<std::int32_t>(Texts().size()))
    return;
  Texts().erase(Texts().begin() + text_item_no_);
  // The record is gone, and a null pointer makes Open() false.
  text_ = nullptr;
  Finish();
}
