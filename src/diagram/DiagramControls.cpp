// DiagramControls.cpp - sliders, drop-downs and check boxes as records.
#include "diagram/DiagramControls.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>
#include <utility>

#include "core/document/DocumentFileAccess.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "core/style/FontNumbers.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramText.h"
#include "diagram/DiagramWindow.h"
#include "diagram/DropDownEntry.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotObjects.h"
#include "plots/render/PlotTextMetrics.h"
#include "platform/CheckedInt.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

constexpr std::int32_t kDropDownMargin = 28;  // [px] beside the widest entry
constexpr std::int32_t kCheckBoxCaptionMargin = 25;  // [px]
constexpr std::int32_t kBareCheckBox = 15;  // [px] at 96 dpi
constexpr std::int32_t kDesignDpi = 96;

// Looks up a variable of the main block by its number, which starts at 1. Returns null for 0 or
// less, for a number past NVars and when there is no main block, so callers can pass an unbound
// VarNo directly. The record stays owned by the block.
VariableRec* MainVar(std::int32_t var_no) {
  BlockRec* main = G().MainBlock;
  if (!main || var_no < 1 || var_no > main->NVars) return nullptr;
  return VariableAt(*main, var_no);
}

// Magnitudes from kNoValue up count as no value, just like infinities and NaN.
bool Finite(Real x) { return std::isfinite(x) && std::fabs(x) < kNoValue; }

// Removes blanks inside the text as well as around it, so "T = ?" becomes "T=?". Tabs stay.
std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out.push_back(c);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- sliders

std::optional<Real> SliderValueAt(const TSlider& slider, Real lower,
                                  Real upper) {
  // Maps the position linearly onto the bounds: with Min 0, Max 100, bounds 10 and 30, position 25
  // gives 10 + 0.25 * 20 = 15. A bound without a usable value gives no result.
  if (!Finite(lower) || !Finite(upper)) return std::nullopt;
  const Real span = static_cast<Real>(slider.Max - slider.Min);
  // A slider with Min equal to Max has no travel to divide by and stands for its lower bound.
  if (span == 0.0L) return lower;
  Real v = lower + static_cast<Real>(slider.Position - slider.Min) / span *
                       (upper - lower);
  // nearbyint rounds in the current mode, which is to nearest, ties even.
  if (slider.IntegersOnly) v = std::nearbyint(v);
  if (!Finite(v)) return std::nullopt;
  return v;
}

std::int32_t SliderPositionFor(const TSlider& slider, Real value, Real lower,
                               Real upper) {
  // The reverse of SliderValueAt: 15 between 10 and 30 on a 0 to 100 slider gives position 25.
  // Reversed bounds work too, since both differences change sign: 15 between 30 and 10 gives 75.
  const Real span = upper - lower;
  if (span == 0.0L || !Finite(span) || !Finite(value)) return 0;
  const auto steps = RoundToInt32((value - lower) / span *
                                  static_cast<Real>(slider.Max - slider.Min));
  if (!steps) return 0;
  // A value outside the bounds puts the slider at its nearer end: 40 between 10 and 30 comes to
  // 150 steps and stops at 100.
  return std::clamp(*steps + slider.Min, slider.Min, slider.Max);
}

bool SliderBounds(const TSlider& slider, Real& lower, Real& upper) {
  const VariableRec* v = MainVar(slider.VarNo);
  if (!v) return false;
  lower = v->Lower;
  upper = v->Upper;
  // The variable's own Lower and Upper are the fallback. A bound tied to another variable takes
  // that variable's current value, provided its number still finds one.
  if (const VariableRec* l = v->LowerVarNo > 0 ? MainVar(v->LowerVarNo)
                                               : nullptr)
    lower = l->Value;
  if (const VariableRec* u = v->UpperVarNo > 0 ? MainVar(v->UpperVarNo)
                                               : nullptr)
    upper = u->Value;
  return true;
}

bool SetSliderVariable(const TSlider& slider) {
  Real lower = 0.0L;
  Real upper = 0.0L;
  if (!SliderBounds(slider, lower, upper)) return false;
  const std::optional<Real> v = SliderValueAt(slider, lower, upper);
  if (!v) return false;
  // MainVar cannot be null here, because SliderBounds has already found the same variable.
  MainVar(slider.VarNo)->Value = *v;
  return true;
}

void PlaceSlider(TSlider& slider, Real value) {
  Real lower = 0.0L;
  Real upper = 0.0L;
  slider.Position = SliderBounds(slider, lower, upper)
                        ? SliderPositionFor(slider, value, lower, upper)
                        : 0;
}

bool MoveSlider(DiagramTextRec& item, std::int32_t position) {
  if (!item.Slider) return false;
  TSlider& slider = *item.Slider;
  // Clamped before the comparison, so dragging further past an end counts as no move and does not
  // mark the document changed.
  position = std::clamp(position, slider.Min, slider.Max);
  if (position == slider.Position) return false;
  slider.Position = position;
  // The new position stays even when the variable cannot be set; then only the value and the shown
  // text are left as they were.
  if (SetSliderVariable(slider)) {
    // The next update takes the value from the guess, as for a typed one.
    VariableRec& v = *MainVar(slider.VarNo);
    v.Guess = v.Value;
    item.Value = v.Value;
    item.theText = FormatValueNoSeparator(v.DisplayF, v.Value);
  }
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

ItemControlState ItemControlStateOf(const DiagramTextRec& item,
                                    bool run_mode) {
  return {!TextItemHidden(item, run_mode), run_mode};
}

// -------------------------------------------------------------- drop-downs

std::string_view DropDownLabel(std::string_view entry) {
  // Without a "//", find returns npos and the whole entry is the label. Blanks before the mark are
  // kept: "Water // T=?" gives "Water ".
  return entry.substr(0, entry.find("//"));
}

std::vector<std::string> DropDownEntryPieces(std::string_view entry,
                                             char list_separator) {
  // Splits what follows the first "//" at the list separator: "Steam // T=?; P=100" with ';' gives
  // "T=?" and "P=100". An entry without the mark has no pieces.
  std::vector<std::string> pieces;
  const std::size_t mark = entry.find("//");
  if (mark == std::string_view::npos) return pieces;
  std::string list(entry.substr(mark + 2));
  ReplaceAllAnsi(" =?", "=?", list);
  ReplaceAllAnsi(" ?", "?", list);
  const std::string trimmed(TrimSpaces(list));
  // When the separator is a colon, the colons inside a CALL would cut it apart, so "call f(x:y)"
  // stays one piece.
  if (list_separator == ':' && UpperAscii(trimmed).starts_with("CALL")) {
    if (!trimmed.empty()) pieces.push_back(trimmed);
    return pieces;
  }
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = list.find(list_separator, from);
    // For the last piece `at` is npos, and substr cuts the oversized length at the end of the
    // text. Pieces that are empty after trimming are dropped, so "a;;b" gives two.
    std::string piece(
        TrimSpaces(std::string_view(list).substr(from, at - from)));
    if (!piece.empty()) pieces.push_back(std::move(piece));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return pieces;
}

std::vector<DiagramTextRec*> ApplyInputSwitches(std::int32_t window_no,
                                                std::string_view entry,
                                                bool on) {
  std::vector<DiagramTextRec*> changed;
  // Only pieces with "=?" switch anything; "T = ?" names the variable T. Names are compared in
  // upper case, so "t=?" finds it as well.
  for (const std::string& piece : DropDownEntryPieces(entry, G().ListSeparator)) {
    const std::string bare = WithoutBlanks(piece);
    const std::size_t at = bare.find("=?");
    if (at == std::string::npos) continue;
    const std::string name = UpperAscii(bare.substr(0, at));
    for (const auto& item : DiagramFormState().TextList) {
      DiagramTextRec& t = *item;
      const VariableRec* v = t.WindowNo == window_no ? MainVar(t.VarNo)
                                                      : nullptr;
      if (!v || UpperAscii(v->Name) != name) continue;
      // An output turned into an input starts with the variable's present value as its text.
      // Switching back changes only the type and leaves text and value alone.
      if (on && t.TextType == DiagTextType::outputvar) {
        t.TextType = DiagTextType::inputvar;
        t.theText = FormatValueNoSeparator(v->DisplayF, v->Value);
        t.Value = v->Value;
      } else if (!on && t.TextType == DiagTextType::inputvar) {
        t.TextType = DiagTextType::outputvar;
      } else {
        // An item already in the wanted state does not end the search, so a second item of the
        // same variable can still be switched.
        continue;
      }
      changed.push_back(&t);
      // One item per piece is switched: the first in the list that was not yet in the wanted
      // state.
      break;
    }
  }
  return changed;
}

std::vector<std::string> DropDownEntriesFromLines(
    const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  for (std::string line : lines) {
    // Blank lines make no entry, but a line holding just two quotes does: it passes this test,
    // loses its quotes and becomes an empty entry. A single quote alone is too short to be a pair
    // and stays.
    if (line.empty()) continue;
    if (line.size() > 1 && line.front() == '\'' && line.back() == '\'')
      line = line.substr(1, line.size() - 2);
    entries.push_back(CutText(line, kItemTextCapacity));
  }
  return entries;
}

bool ReadDropDownFileLines(const std::filesystem::path& file,
                           std::string_view name,
                           std::vector<std::string>& lines) {
  // Asked before the file is opened. Refusal and read failure both return before `lines` is
  // assigned, so the caller's lines survive.
  if (!DocumentMayRead(file, name)) return false;
  std::string bytes;
  if (const int io = ReadWholeFile(file, bytes); io != 0) {
    SetError(kErrReadFileIO, name);
    return false;
  }
  lines = SplitTextLines(PlainTextToCp1252(bytes));
  return true;
}

bool LoadDropDownFile(const std::filesystem::path& file, std::string_view name,
                      std::vector<std::string>& entries) {
  std::vector<std::string> lines;
  // `entries` is replaced only after a successful read.
  if (!ReadDropDownFileLines(file, name, lines)) return false;
  entries = DropDownEntriesFromLines(lines);
  return true;
}

// Brings a list taken from a file up to date when the file's time differs from the one kept with
// it. Returns false only when a needed read failed; an item without a drop-down, without a file or
// with a file that is gone counts as read.
bool RereadDropDownFile(DiagramTextRec& item) {
  if (!item.DropDown) return true;
  TDropDown& list = *item.DropDown;
  bool read = true;
  if (item.FileNo > 0) {
    const std::string name = StringTableText(item.FileNo);
    std::filesystem::path found;
    std::error_code ec;
    if (!LocateFile(name, found)) {
      // A file that can no longer be found ends the link, and the item keeps the entries it has.
      item.FileNo = 0;
    } else if (const auto when = std::filesystem::last_write_time(found, ec);
               ec || when != list.DateTime) {
      std::vector<std::string> entries;
      read = LoadDropDownFile(found, name, entries);
      // Entries and time are stored together and only on success, so after a failed read the old
      // list stays and a differing time prompts another try at the next call.
      if (read) {
        list.Items = std::move(entries);
        list.DateTime = when;
        if (list.ItemIndex >= static_cast<std::int32_t>(list.Items.size()))
          list.ItemIndex = -1;
      }
    }
  }
  // Also catches a choice that was just dropped because the list became shorter: with five entries
  // chosen at index 4 and three left, index 0 is taken. The item's text is not changed here.
  if (list.ItemIndex < 0 && !list.Items.empty()) list.ItemIndex = 0;
  return read;
}

std::string DropDownFileNameToStore(const std::filesystem::path& chosen,
                                    const std::filesystem::path& program_folder) {
  // Normalized and in upper case, so that folders written with other letter case or with ".."
  // parts compare equal.
  const auto folder = [](const std::filesystem::path& p) {
    return UpperAscii(p.lexically_normal().string());
  };
  std::filesystem::path dir = program_folder;
  // A path ending in a separator has no file name; parent_path takes the separator off, so it
  // matches the form chosen.parent_path() has.
  if (!dir.has_filename()) dir = dir.parent_path();
  if (folder(chosen.parent_path()) == folder(dir))
    return chosen.filename().string();
  return chosen.string();
}

// Turns the older form, string table numbers each followed by a blank, into entries: "12 15 "
// gives the texts numbered 12 and 15. Reading stops at the first part that is no number, and a
// number with no blank after it is not read.
void UnLoadtheText(DiagramTextRec& item) {
  TDropDown& list = item.DropDown ? *item.DropDown : item.DropDown.emplace();
  list.Items.clear();
  // A reference into the item, so the loop must be finished before theText is overwritten with the
  // chosen entry below.
  const std::string& text = item.theText;
  std::size_t from = 0;
  for (std::size_t blank = text.find(' ', from); blank != std::string::npos;
       from = blank + 1, blank = text.find(' ', from)) {
    std::int32_t n = 0;
    if (!ShortStrToInt(std::string_view(text).substr(from, blank - from), n))
      break;
    list.Items.push_back(StringTableText(n));
  }
  const std::int32_t chosen = item.DropDownIndex;
  // With no valid choice theText keeps its list of numbers.
  if (chosen < 0 || chosen >= static_cast<std::int32_t>(list.Items.size())) {
    list.ItemIndex = -1;
    return;
  }
  list.ItemIndex = chosen;
  item.theText = list.Items[static_cast<std::size_t>(chosen)];
  item.Value = static_cast<Real>(StoreStringValue(item.theText));
}

std::int32_t DropDownWidthOf(
    const TDropDown& list,
    const std::function<std::int32_t(std::string_view)>& measure) {
  // An empty list gives the margin alone, 28 pixels. The caller's `measure` decides how an entry
  // is drawn and thus how wide it is.
  std::int32_t widest = 0;
  for (const std::string& entry : list.Items)
    widest = std::max(widest, measure(entry));
  return widest + kDropDownMargin;
}

void SettheWidth(DiagramTextRec& item, const PlotTextMetrics& metrics) {
  if (!item.DropDown) return;
  PlotCanvas canvas(metrics);
  DiagramTextTarget target;
  // The canvas serves for measuring only and is thrown away with whatever it holds.
  target.sizing_only = true;
  const PlotFont font = DropDownEntryFont(item, target);
  canvas.SetFont(font);
  const bool formatted = item.Justification > 0;
  item.DropDownWidth = DropDownWidthOf(
      *item.DropDown, [&](std::string_view entry) -> std::int32_t {
        // Formatted entries are measured by the routine that draws them, using the font set on the
        // canvas; plain ones by their label alone, without the part from "//" on.
        if (formatted) return doFancyDraw(canvas, target, entry, {0, 0});
        return metrics.TextWidth(DropDownLabel(entry), font.FontNo,
                                 font.PixelSize, font.Style);
      });
}

void SetupDropDowns(bool older_entries, const PlotTextMetrics* metrics) {
  for (const auto& item : DiagramFormState().TextList) {
    if (!item->DropDown) continue;
    // Comes before the measuring, since an empty list would get just the margin as its width.
    if (older_entries && item->DropDown->Items.empty()) UnLoadtheText(*item);
    if (metrics) SettheWidth(*item, *metrics);
  }
}

// Returns the pointer itself by reference, so callers can set it as well as read it. It starts
// null and owns nothing: the metrics must outlive their use through it.
const PlotTextMetrics*& DropDownScreenMetrics() {
  static const PlotTextMetrics* metrics = nullptr;
  return metrics;
}

bool ChooseDropDownEntry(DiagramTextRec& item, std::int32_t index) {
  if (!item.DropDown || index < 0 ||
      index >= static_cast<std::int32_t>(item.DropDown->Items.size()))
    return false;
  TDropDown& list = *item.DropDown;
  const std::string before = item.theText;
  const std::string& chosen = list.Items[static_cast<std::size_t>(index)];
  // Choosing the current entry again does nothing, unless the item's text has since come to differ
  // from it; then the text is put back.
  if (index == list.ItemIndex && before == chosen) return false;
  const bool old_has = before.find("//") != std::string::npos;
  const bool new_has = chosen.find("//") != std::string::npos;
  // The old entry's inputs are switched off before the new one's are switched on. In the other
  // order, a variable named by both, as in "A//T=?" and "B//T=?", would end up as an output.
  if (old_has) (void)ApplyInputSwitches(item.WindowNo, before, false);
  if (new_has) (void)ApplyInputSwitches(item.WindowNo, chosen, true);
  list.ItemIndex = index;
  item.theText = chosen;
  item.Value = static_cast<Real>(StoreStringValue(chosen));
  // The variable takes the entry's value only when neither the old nor the new entry carries a
  // "//" part.
  if (!old_has && !new_has)
    if (VariableRec* v = MainVar(item.VarNo)) v->Value = item.Value;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

// The state changes before the links are updated, so they see the new one. The statements are not
// run here; the result tells the caller whether a change should run them.
bool ToggleCheckBox(TmyCheckBox& box) {
  box.Checked = !box.Checked;
  UpdateDiagramLinks();
  MarkChanged(StatusReason::DiagramEdited);
  return box.ExecuteonChange;
}

bool ChooseRadioButton(TmyRadioGroup& group, std::int32_t index) {
  // Pressing the button already chosen returns false, so its statements are not run again and the
  // document is not marked.
  if (index < 0 || index >= static_cast<std::int32_t>(group.Items.size()) ||
      index == group.ItemIndex)
    return false;
  group.ItemIndex = index;
  group.LastButtonChecked = index;
  UpdateDiagramLinks();
  MarkChanged(StatusReason::DiagramEdited);
  return group.ExecuteonChange;
}

// ------------------------------------------------------------- check boxes

namespace {
// Both an empty caption and the kNoCaption marker, in either letter case, mean a box without text.
bool IsBareCaption(std::string_view caption) {
  return caption.empty() || UpperAscii(caption) == kNoCaption;
}
}  // namespace

// The counterpart of CheckBoxCaptionToShow: an empty field is stored as the marker, and the marker
// is shown as an empty field.
std::string CheckBoxCaptionToStore(std::string_view typed) {
  return typed.empty() ? std::string(kNoCaption) : std::string(typed);
}

std::string CheckBoxCaptionToShow(std::string_view stored) {
  return IsBareCaption(stored) ? std::string() : std::string(stored);
}

CheckBoxExtent CheckBoxSize(std::string_view caption, std::int32_t font_size,
                            std::int32_t text_width, std::int32_t text_height,
                            std::int32_t dpi) {
  if (IsBareCaption(caption)) {
    // Only the bare box scales with the screen: at 144 dpi 15 pixels become 22.5, which lround
    // takes to 23.
    const std::int32_t side = static_cast<std::int32_t>(
        std::lround(static_cast<double>(kBareCheckBox) * dpi / kDesignDpi));
    return {side, side};
  }
  // A caption 80 pixels wide at font size 12 gives 80 + 24 + 25 = 129. The dpi plays no direct
  // part here.
  return {text_width + 2 * font_size + kCheckBoxCaptionMargin, text_height};
}

// ---------------------------------------------------------------- drawing

namespace {

constexpr std::int32_t kMark = 13;        // [px] side of a tick box or dot
constexpr std::int32_t kMarkGap = 4;      // [px] between mark and caption
constexpr std::int32_t kCaptionBand = 6;  // [px] beyond the font size

PlotFont ControlFont(const DiagramControlRec& c, std::int32_t colour) {
  PlotFont f;
  // A size of 0 or less falls back to 12, as in CaptionBand, so the text and the room kept for it
  // agree.
  f.PixelSize = c.FontSize > 0 ? c.FontSize : 12;
  f.Style = ((c.FontStyle & 1) ? kStyleBold : 0) |
            ((c.FontStyle & 2) ? kStyleItalic : 0);
  f.Colour = ColourOfValue(colour);
  return f;
}

// Uses the pen and brush last set on the canvas, so callers set both first.
void Box(PlotCanvas& canvas, const Rect32& r) {
  const Point32 corners[] = {{r.Left, r.Top}, {r.Right, r.Top},
                             {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  canvas.Polygon(corners);
}

// The strip above the buttons that holds the group's caption: 18 pixels at font size 12. It is
// kept even when the caption is empty.
std::int32_t CaptionBand(const TmyRadioGroup& g) {
  return (g.FontSize > 0 ? g.FontSize : 12) + kCaptionBand;
}

}  // namespace

std::vector<Rect32> RadioButtonPlaces(const TmyRadioGroup& group,
                                      const Rect32& box) {
  std::vector<Rect32> places;
  const auto n = static_cast<std::int32_t>(group.Items.size());
  // Leaving here also keeps the row count below from being 0, which is divided by.
  if (n == 0) return places;
  const std::int32_t columns = std::clamp(group.Columns, 1, kMaxRadioColumns);
  // Rounded up, and filled column by column. Five buttons in two columns make three rows, so
  // button index 3 heads the second column. In a box 200 wide and 108 high at font size 12, it
  // lies at left 100 and top 18, 100 by 30 pixels.
  const std::int32_t rows = (n + columns - 1) / columns;
  const std::int32_t top = box.Top + CaptionBand(group);
  const std::int32_t width = std::max(1, (box.Right - box.Left) / columns);
  const std::int32_t height = std::max(1, (box.Bottom - top) / rows);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t left = box.Left + (i / rows) * width;
    const std::int32_t y = top + (i % rows) * height;
    places.push_back({left, y, left + width, y + height});
  }
  return places;
}

std::int32_t RadioButtonAt(const TmyRadioGroup& group, const Rect32& box,
                           Point32 at) {
  const std::vector<Rect32> places = RadioButtonPlaces(group, box);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Rect32& r = places[i];
    // Left and top edges belong to a place, right and bottom edges do not, so a point on a shared
    // edge hits one button only. The caption strip hits none and gives -1.
    if (at.X >= r.Left && at.X < r.Right && at.Y >= r.Top && at.Y < r.Bottom)
      return static_cast<std::int32_t>(i);
  }
  return -1;
}

Rect32 RunModePlace(const DiagramControlRec& c) {
  // Left and top go through VarNo entries 1 and 2, the ones the dialogs bind to ".left" and
  // ".top"; the size is taken from Bounds.
  const std::int32_t left = BoundInt(c.VarNo[1], c.HoldLeft);
  const std::int32_t top = BoundInt(c.VarNo[2], c.HoldTop);
  return {left, top, left + c.Bounds.Width, top + c.Bounds.Height};
}

namespace {
bool DiagramControlsInside(const Rect32& r, Point32 at) {
  return at.X >= r.Left && at.X < r.Right && at.Y >= r.Top && at.Y < r.Bottom;
}
}  // namespace

ControlPress PressRunModeControl(std::int32_t window_no, Point32 at) {
  DiagramFormRec& form = DiagramFormState();
  // Check boxes are tried before radio groups, and within a list the first hit wins. Hidden
  // controls and those of other windows are passed over.
  for (const auto& c : form.CheckButtonList) {
    if (c->WindowNo != window_no || CheckBoxHidden(*c, /*run_mode=*/true) ||
        !DiagramControlsInside(RunModePlace(*c), at))
      continue;
    return {true, ToggleCheckBox(*c)};
  }
  for (const auto& g : form.RadioGroupList) {
    const Rect32 place = RunModePlace(*g);
    if (g->WindowNo != window_no || RadioGroupHidden(*g, /*run_mode=*/true) ||
        !DiagramControlsInside(place, at))
      continue;
    const std::int32_t index = RadioButtonAt(*g, place, at);
    // A press on the group's caption is still taken by the group, so it reaches nothing further,
    // but it chooses no button and runs nothing.
    return {true, index >= 0 && ChooseRadioButton(*g, index)};
  }
  return {};
}

namespace {
// The place from the stored position alone, ignoring bound variables, unlike RunModePlace.
// CheckBoxAt and RadioGroupAt use it and do not test whether a control is hidden.
Rect32 StoredPlace(const DiagramControlRec& c) {
  return {c.HoldLeft, c.HoldTop, c.HoldLeft + c.Bounds.Width,
          c.HoldTop + c.Bounds.Height};
}
}  // namespace

TmyCheckBox* CheckBoxAt(std::int32_t window_no, Point32 at) {
  for (const auto& c : DiagramFormState().CheckButtonList)
    if (c->WindowNo == window_no && DiagramControlsInside(StoredPlace(*c), at))
      return c.get();
  return nullptr;
}

TmyRadioGroup* RadioGroupAt(std::int32_t window_no, Point32 at) {
  for (const auto& g : DiagramFormState().RadioGroupList)
    if (g->WindowNo == window_no && DiagramControlsInside(StoredPlace(*g), at))
      return g.get();
  return nullptr;
}

bool DeleteControl(const DiagramControlRec* control) {
  // A control that belongs to a group is refused. The pointer is read here, so it must still be
  // valid; after a successful delete it no longer is.
  if (!control || control->inGroup) return false;
  DiagramFormRec& form = DiagramFormState();
  const auto same = [control](const auto& c) { return c.get() == control; };
  // The control is matched by address in both lists; being in neither gives false and leaves links
  // and document status alone.
  const bool gone = std::erase_if(form.CheckButtonList, same) +
                        std::erase_if(form.RadioGroupList, same) >
                    0;
  if (gone) {
    UpdateDiagramLinks();
    MarkChanged(StatusReason::DiagramEdited);
  }
  return gone;
}

void SizeCheckBox(TmyCheckBox& box, const PlotTextMetrics& metrics,
                  std::int32_t dpi) {
  const PlotFont f = ControlFont(box, box.FontColor);
  // The text is measured as shown, but CheckBoxSize gets the stored caption, from which it tells a
  // bare box.
  const std::string shown = CheckBoxCaptionToShow(box.Caption);
  const CheckBoxExtent e = CheckBoxSize(
      box.Caption, f.PixelSize,
      metrics.TextWidth(shown, f.FontNo, f.PixelSize, f.Style),
      metrics.TextHeight(shown, f.FontNo, f.PixelSize, f.Style), dpi);
  box.Bounds.Left = box.HoldLeft;
  box.Bounds.Top = box.HoldTop;
  box.Bounds.Width = e.width;
  box.Bounds.Height = e.height;
}

void AddControlPainters(DiagramPainters& painters) {
  // Sets the two control painters and leaves the others in `painters` as they were.
  painters.CheckBox = [](PlotCanvas& canvas, TmyCheckBox& c,
                         const ControlLook& look) {
    const Rect32& r = look.Place;
    // Centres the mark in the height: a place 30 high puts it 8 pixels down. In a place lower than
    // the mark it starts at the top edge.
    const std::int32_t top = r.Top + std::max(0, (r.Bottom - r.Top - kMark) / 2);
    const Rect32 mark{r.Left, top, r.Left + kMark, top + kMark};
    canvas.SetPen(PlotPen{});
    canvas.SetBrush(PlotBrush{});
    Box(canvas, mark);
    if (c.Checked) {
      canvas.MoveTo({mark.Left + 3, mark.Top + 6});
      canvas.LineTo({mark.Left + 5, mark.Top + 9});
      canvas.LineTo({mark.Left + 10, mark.Top + 3});
    }
    const std::string shown = CheckBoxCaptionToShow(c.Caption);
    if (shown.empty()) return;
    canvas.SetFont(ControlFont(c, look.FontColor));
    canvas.TextOut({mark.Right + kMarkGap, r.Top}, shown, false);
  };
  painters.RadioGroup = [](PlotCanvas& canvas, TmyRadioGroup& g,
                           const ControlLook& look) {
    const Rect32& r = look.Place;
    PlotBrush ground;
    ground.Colour = ColourOfValue(look.Color);
    canvas.SetPen(PlotPen{});
    canvas.SetBrush(ground);
    Box(canvas, r);
    canvas.SetFont(ControlFont(g, look.FontColor));
    if (!g.Caption.empty()) canvas.TextOut({r.Left + 8, r.Top + 2}, g.Caption, false);
    // The same layout RadioButtonAt uses, so with the same box a press lands on the button drawn
    // there. Places and Items share their index.
    const std::vector<Rect32> places = RadioButtonPlaces(g, r);
    for (std::size_t i = 0; i < places.size(); ++i) {
      const Rect32& p = places[i];
      const std::int32_t top = p.Top + std::max(0, (p.Bottom - p.Top - kMark) / 2);
      const Rect32 dot{p.Left + 6, top, p.Left + 6 + kMark, top + kMark};
      // Set anew for each button, because the chosen one leaves a black brush that would fill the
      // next circle.
      canvas.SetBrush(PlotBrush{});
      canvas.Ellipse(dot);
      if (static_cast<std::int32_t>(i) == g.ItemIndex) {
        PlotBrush filled;
        filled.Colour = RGBColour{0, 0, 0};
        canvas.SetBrush(filled);
        // Four pixels in from each side of the 13 pixel circle leaves a dot of 5. An ItemIndex of
        // -1 matches no button, so no dot is drawn.
        canvas.Ellipse({dot.Left + 4, dot.Top + 4, dot.Right - 4, dot.Bottom - 4});
      }
      canvas.TextOut({dot.Right + kMarkGap, p.Top}, g.Items[i].Text, false);
    }
  };
}

}  // namespace kyv

