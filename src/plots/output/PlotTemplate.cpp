// PlotTemplate.cpp - writing and applying plot templates.
#include "plots/output/PlotTemplate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/SettingsRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "plots/edit/PlotFrameMap.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"

namespace kyv {

// Templates are written with CR LF, while TemplateReader also accepts a lone CR or LF.
static constexpr std::string_view kEol = "\r\n";
// Two backslashes, standing before each comment. The reader does not look for them; it stops after
// the numbers it needs.
static constexpr std::string_view kMarker = "\\\\";
// A value that keeps the setting it stands for.
static constexpr std::int32_t kKeepValue = -99;
static constexpr std::int32_t kTerminator = -999;
// The largest numbers a template may set; they match the last entries of the name tables below, so
// a longer table needs a new limit here.
static constexpr std::int32_t kLastColour = 16;
static constexpr std::int32_t kLastFont = 7;
static constexpr std::int32_t kLastStyle = 7;
static constexpr std::int32_t kLeastSymbolSize = 4;
static constexpr std::int32_t kGreatestSymbolSize = 18;
// Legends are written this much smaller than axis labels when the plot has no legend text to copy
// from.
static constexpr std::int32_t kLegendSizeStep = 2;
// The four-value lines run bottom, left, top, right.
static constexpr std::array<std::size_t, 4> kFileSides = {
    kSideBottom, kSideLeft, kSideTop, kSideRight};

// The position in each of these tables is the number used in the template, so entries can be added
// at the end but not reordered.
static constexpr std::array<std::string_view, 17> kColourNames = {
    "Black", "Blue",  "Red",  "Green",   "Purple", "Maroon",
    "Yellow", "Lime", "Olive", "Aqua",   "Gray",   "Fuchsia",
    "Navy",  "Teal",  "Silver", "LtGray", "White"};
static constexpr std::array<std::string_view, 8> kFontNames = {
    "Arial",           "Arial",
    "Times New Roman", "Courier New",
    "Symbol",          "Century SchoolBk",
    "Bookman Old Style", "MS Sans Serif"};
// These names carry their own numbers, so WriteLists prints them as they are.
static constexpr std::array<std::string_view, 8> kStyleNames = {
    "0. none",          "1. bold",
    "2. italic",        "3. bold italic",
    "4. underline",     "5. bold underline",
    "6. italic underline", "7. bold italic underline"};
static constexpr std::array<std::string_view, 22> kSymbolNames = {
    "none",
    "open circle",
    "open square",
    "open triangle (up)",
    "open butterfly (horz)",
    "open triangle (down)",
    "open butterfly (vert)",
    "open diamond",
    "filled circle",
    "filled square",
    "filled triangle (up)",
    "filled butterfly (horz)",
    "filled triangle (down)",
    "filled butterfly (vert)",
    "filled diamond",
    "x",
    "filled bar",
    "crosshatched bar",
    "diagonal bar (NE)",
    "diagonal bar (NW)",
    "rectangular fill bar",
    "open bar"};

// A number outside the table gives the first colour, Black.
std::string PlotColorName(std::int32_t n) {
  if (n < 0 || n > kLastColour) return std::string(kColourNames[0]);
  return std::string(kColourNames[static_cast<std::size_t>(n)]);
}

// Unlike PlotColorName, a number outside the table gives an empty string, so callers can tell it
// from a real name.
std::string PlotSymbolName(std::int32_t n) {
  if (n < 0 || n >= static_cast<std::int32_t>(kSymbolNames.size())) return {};
  return std::string(kSymbolNames[static_cast<std::size_t>(n)]);
}

namespace {

// The lines of a template being written.
class TemplateWriter {
 public:
  // Blanks separate the values and two more come before the marker: 25 and 40 give "25 40", the
  // blanks, then the comment. TemplateReader needs a blank or tab after each number, so these
  // separators matter.
  void Values(std::initializer_list<std::int32_t> values,
              std::string_view comment) {
    bool first = true;
    for (const std::int32_t v : values) {
      if (!first) text_ += ' ';
      text_ += std::to_string(v);
      first = false;
    }
    Comment(comment);
  }
  void Comment(std::string_view comment) {
    text_ += "  ";
    text_ += kMarker;
    text_ += comment;
    text_ += kEol;
  }
  // A line without values. It is only fit for the end of the template, where nothing is read any
  // more.
  void Note(std::string_view note) {
    text_ += kMarker;
    text_ += note;
    text_ += kEol;
  }
  // Moves the text out, so it has to be the last call on the writer.
  std::string Take() { return std::move(text_); }
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

// Font, size, style and colour of axis labels or legends.
struct TextLook {
  std::int32_t Font = 0;
  std::int32_t Size = 0;
  std::int32_t Style = 0;
  std::int32_t Colour = 0;
};

}  // namespace

// A text's style from its leading format codes "\b", "\i", "\?" and "\-"
// in its first six characters.
static std::int32_t StyleFromCodes(const std::string& text) {
  static constexpr std::string_view kCodes = "bi?-";
  std::int32_t style = 0;
  // Codes are looked for at positions 0, 2 and 4 only, and other pairs there are passed over.
  // "\b\i" adds 1 for the b and 2 for the i, giving style 3, bold italic.
  for (std::size_t at = 0; at + 1 < text.size() && at < 6; at += 2) {
    if (text[at] != '\\') continue;
    const std::size_t k = kCodes.find(text[at + 1]);
    if (k != std::string_view::npos) style += static_cast<std::int32_t>(k) + 1;
  }
  return style;
}

// The first text stands for all axis labels; with no text at all, the preferences of the bottom
// axis do.
static TextLook AxisLabelLook(const MultiplePlotRec& plot,
                              const FormatInfoRec& prefs) {
  TextLook look;
  if (plot.PlotTextList.empty()) {
    look.Font = Int16GroupAt(prefs.AxisFontNo, kSideBottom);
    look.Size = Int16GroupAt(prefs.AxisSizeNo, kSideBottom);
    look.Style = Int16GroupAt(prefs.AxisStyleNo, kSideBottom);
    look.Colour = Int16GroupAt(prefs.AxisColorNo, kSideBottom);
    return look;
  }
  const PlotTextRec& t = *plot.PlotTextList.front();
  look = {t.FontNo, t.SizeNo, t.StyleNo, t.ColorNo};
  // A style number of 0 may hide formatting written into the text itself, so the codes are
  // consulted then.
  if (look.Style == 0) look.Style = StyleFromCodes(t.theText);
  return look;
}

// The last text is taken as the legend once there are more than two. Otherwise the axis look
// serves, two sizes smaller: 14 becomes 12.
static TextLook LegendLook(const MultiplePlotRec& plot, const TextLook& axis) {
  if (plot.PlotTextList.size() <= 2) {
    TextLook look = axis;
    look.Size -= kLegendSizeStep;
    return look;
  }
  const PlotTextRec& t = *plot.PlotTextList.back();
  return {t.FontNo, t.SizeNo, t.StyleNo, t.ColorNo};
}

static void WriteSettings(TemplateWriter& out, const PlotWorkingCopy& shown,
                          const MultiplePlotRec& plot) {
  const PlotWInfoRec& w = shown.PlotWInfo;
  const Rect32 r = SmallRectToRect(w.PlotClipRect);
  // Puts a per-side array into the file's order: bottom, left, top, right. It serves flags as well
  // as numbers, flags becoming 0 or 1.
  const auto four = [](const auto& a) {
    return std::array<std::int32_t, 4>{
        static_cast<std::int32_t>(a[kFileSides[0]]),
        static_cast<std::int32_t>(a[kFileSides[1]]),
        static_cast<std::int32_t>(a[kFileSides[2]]),
        static_cast<std::int32_t>(a[kFileSides[3]])};
  };
  out.Text() += "V1    ";
  out.Comment("version number for .ept file - do not change");
  out.Values({w.PlotWindowWidth, w.PlotWindowHeight},
             "plot window width and height");
  // Corner and size are written, not the four edges; ApplyGeometry adds them up again.
  out.Values({r.Left, r.Top}, "left and top of plot rectangle");
  out.Values({r.Right - r.Left, r.Bottom - r.Top},
             "plot rectangle width and height");
  const auto a = four(w.AutoAxisScaling);
  out.Values({a[0], a[1], a[2], a[3]},
             "auto axis scaling; bottom, left, top, right (0=off, 1=on)");
  out.Values({w.BorderPenThick ? 1 : 0}, "border thickness (0=thin, 1=thick)");
  out.Values({w.BorderColorNo}, "border color number  (See color list below)");
  out.Values({w.PlotWindowBackgroundColor},
             "plot window background color number  (See color list below)");
  out.Values({w.GridLineNo}, "grid line type  (0=solid, 1 = dotted)");
  out.Values({w.GridLineColorNo},
             "grid line color number (See color list below)");
  out.Values({w.MajorTickSize},
             "major tick size (default=5, can be <0 for ticks outside of the "
             "plot rectangle)");
  out.Values({w.MinorTickSize}, "minor tick size (default=3)");
  // Font, size, style and colour of the scales are written for the bottom axis only, and applying
  // them sets all four sides.
  out.Values({w.AxisFontNo[kSideBottom]},
             "axis font number (See font list below)");
  // The sign carries a request: a size of 16 is written as -16, which is read back as size 16 with
  // the axis titles centred.
  out.Values({-w.AxisSizeNo[kSideBottom]},
             "axis font size number (default=16, use a negative number to "
             "center text wrt axis)");
  out.Values({w.AxisStyleNo[kSideBottom]}, "axis style number (see list below)");
  out.Values({w.AxisColorNo[kSideBottom]},
             "axis color number (See color list below)");
  const auto g = four(w.Angle);
  out.Values({g[0], g[1], g[2], g[3]},
             "angle of axis text, bottom, left, top, right");
  const auto s = four(w.ShiftAxis);
  out.Values({s[0], s[1], s[2], s[3]},
             "reverseshift axis position, 0 is default position");
  // One size stands for the whole plot, taken from its first line. A plot without lines writes 0,
  // which leaves the sizes alone when applied.
  out.Values({plot.PlotInfoList.empty()
                  ? 0
                  : plot.PlotInfoList.front()->SymbolSize},
             "symbol size (4 to 18)");
}

static void WriteTextLooks(TemplateWriter& out, const TextLook& axis,
                           const TextLook& legend) {
  out.Values({axis.Font},
             "Axis label text font number (See font list below)");
  out.Values({axis.Size}, "Axis label size number (default = 14)");
  out.Values({axis.Style},
             "Axis label style number (See style number list below)");
  out.Values({axis.Colour}, "Axis label color number (See color list below)");
  out.Values({legend.Font}, "Legend text font number (See font list below)");
  out.Values({legend.Size}, "Legend size number (Default=12)");
  out.Values({legend.Style}, "Legend style number (See style list below)");
  out.Values({-legend.Colour},
             "Legend color number (See color number below)");
}

// The lists explain the numbers to whoever edits the file; they follow the terminator and are not
// read back.
static void WriteLists(TemplateWriter& out) {
  const auto numbered = [&out](std::size_t k, std::string_view name) {
    std::string line(1, ' ');
    line += std::to_string(k);
    line += ". ";
    line += name;
    out.Note(line);
  };
  out.Note("");
  out.Note("------  Color Numbers ------");
  for (std::size_t k = 0; k < kColourNames.size(); ++k)
    numbered(k, kColourNames[k]);
  out.Note("");
  out.Note("------  Font Numbers ------");
  for (std::size_t k = 0; k < kFontNames.size(); ++k)
    numbered(k, kFontNames[k]);
  out.Note("");
  out.Note("------  Style Numbers ------");
  for (const std::string_view style : kStyleNames) out.Note(style);
  out.Note("");
  out.Note("------  Symbol Numbers ------");
  for (std::size_t k = 0; k < kSymbolNames.size(); ++k)
    numbered(k, kSymbolNames[k]);
  out.Note("");
  out.Note(
      "Enter -99 in any field if you do not wish to change that plot "
      "characteristic");
}

std::string PlotTemplateText(PlotFormRec& form, const FormatInfoRec& prefs) {
  // The record and the working copy are both read below, so the working copy is stored first to
  // make them agree.
  StoreShownPlot(form, form.CurrentPlot);
  const MultiplePlotRec* plot = ShownPlotRec(form);
  // With no plot shown the text is empty, which SaveTemplate reports as a failure.
  if (plot == nullptr) return {};
  TemplateWriter out;
  WriteSettings(out, form.Shown, *plot);
  const TextLook axis = AxisLabelLook(*plot, prefs);
  WriteTextLooks(out, axis, LegendLook(*plot, axis));
  out.Values({static_cast<std::int32_t>(plot->PlotInfoList.size())},
             "number of template plot lines in template");
  std::int32_t k = 0;
  for (const auto& line : plot->PlotInfoList) {
    ++k;
    out.Values({line->LineNo, line->SymbolNo, line->ColorNo},
               " LineNo, SymbolNo, ColorNo for plot line " +
                   std::to_string(k) + "  (See lists below)");
  }
  out.Values({kTerminator}, "terminator");
  WriteLists(out);
  return out.Take();
}

bool SaveTemplate(PlotFormRec& form, const FormatInfoRec& prefs,
                  const std::filesystem::path& file) {
  const std::string text = PlotTemplateText(form, prefs);
  // An empty text is refused before the write, so an existing file is not replaced with nothing.
  if (text.empty() || !WriteFileAtomically(file, text)) {
    SetError(kMsgTemplateNotWritten, file.string());
    return false;
  }
  return true;
}

namespace {

// The value lines of a template, read one at a time.
class TemplateReader {
 public:
  TemplateReader(std::string_view text, const std::string& name)
      : text_(text), name_(name) {}

  // The next line's first `count` numbers; false with kMsgTemplateBadLine.
  [[nodiscard]] bool Read(std::size_t count,
                          std::array<std::int32_t, 4>& values) {
    // Counted before the line is taken, so the first line is number 1 and a failure names the line
    // that caused it.
    ++line_no_;
    const std::string_view line = NextLine();
    const char* p = line.data();
    const char* end = line.data() + line.size();
    for (std::size_t i = 0; i < count; ++i) {
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      // An empty line, a missing number and one too large for 32 bits all fail here. A number must
      // also end at a blank, a tab or the line's end: "12  \\text" is read as 12, while "12.5" is
      // refused.
      const auto r = std::from_chars(p, end, values[i]);
      if (r.ec != std::errc() ||
          (r.ptr < end && *r.ptr != ' ' && *r.ptr != '\t'))
        return Fail();
      p = r.ptr;
    }
    return true;
  }
  // One number.
  [[nodiscard]] bool Read(std::int32_t& value) {
    // `value` is changed only when the read succeeds.
    std::array<std::int32_t, 4> v{};
    if (!Read(1, v)) return false;
    value = v[0];
    return true;
  }
  // Refuses the line just read, whose numbers do not fit together.
  [[nodiscard]] bool Refuse() { return Fail(); }
  // The first line, whatever it holds; false at the end of the text.
  [[nodiscard]] bool Skip() {
    ++line_no_;
    // Tested separately because a blank first line is allowed while an empty text is not.
    if (at_ >= text_.size()) return Fail();
    (void)NextLine();
    return true;
  }

 private:
  std::string_view NextLine() {
    // Past the end the line is empty, so the next Read fails on its first number and a short file
    // is refused.
    if (at_ >= text_.size()) return {};
    std::size_t end = text_.find_first_of("\r\n", at_);
    if (end == std::string_view::npos) end = text_.size();
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end;
    // CR LF, a lone CR and a lone LF each end one line. Just one ending is taken, so blank lines
    // are kept and counted.
    if (at_ < text_.size() && text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    return line;
  }
  // Always returns false, so a caller can report and leave in one statement.
  bool Fail() {
    SetError(kMsgTemplateBadLine, std::to_string(line_no_), name_);
    return false;
  }

  std::string_view text_;
  std::string name_;
  std::size_t at_ = 0;
  std::int32_t line_no_ = 0;
};

}  // namespace

static bool InsideRect(const Rect32& r, std::int32_t x, std::int32_t y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The frame is stored in 16-bit fields, so values outside -32768 to 32767 cannot be kept.
static bool FitsFrame(std::int64_t v) {
  return v >= std::numeric_limits<std::int16_t>::min() &&
         v <= std::numeric_limits<std::int16_t>::max();
}

// Lines 2 to 4: the window's size and the frame, -99 keeping either; a
// frame outside the window's coordinates refuses line 4.
static bool ApplyGeometry(PlotFormRec& form, TemplateReader& in) {
  std::array<std::int32_t, 4> size{};
  std::array<std::int32_t, 4> corner{};
  std::array<std::int32_t, 4> extent{};
  if (!in.Read(2, size)) return false;
  PlotWInfoRec& w = form.Shown.PlotWInfo;
  // Width and height go together: -99 for either one keeps both.
  if (size[0] != kKeepValue && size[1] != kKeepValue) {
    w.PlotWindowWidth = size[0];
    w.PlotWindowHeight = size[1];
    // The window takes the size, so storing the plot keeps it.
    form.Live.Width = size[0];
    form.Live.Height = size[1];
  }
  if (!in.Read(2, corner) || !in.Read(2, extent)) return false;
  const bool keep = std::find(corner.begin(), corner.begin() + 2,
                              kKeepValue) != corner.begin() + 2 ||
                    std::find(extent.begin(), extent.begin() + 2,
                              kKeepValue) != extent.begin() + 2;
  // A width or height of zero or less keeps the present frame and is not an error.
  if (keep || extent[0] <= 0 || extent[1] <= 0) return true;
  // Summed wide: a damaged file's numbers may pass any 32-bit sum, and a
  // frame outside the window's coordinates is no frame.
  const std::int64_t right = std::int64_t{corner[0]} + extent[0];
  const std::int64_t bottom = std::int64_t{corner[1]} + extent[1];
  // A left edge of 32000 with a width of 1000 ends at 33000, past 32767, so the line is refused
  // before anything is narrowed.
  if (!FitsFrame(corner[0]) || !FitsFrame(corner[1]) || !FitsFrame(right) ||
      !FitsFrame(bottom))
    return in.Refuse();
  const SmallRect frame =
      RectToSmallRect({corner[0], corner[1], static_cast<std::int32_t>(right),
                       static_cast<std::int32_t>(bottom)});
  // The same frame again would only leave the texts to be measured anew.
  if (frame == w.PlotClipRect) return true;
  doaResize(form, frame);
  return true;
}

// Lines 5 to 18 on the working copy's settings; `centre` tells whether
// line 14 asked for the axis titles to be centred.
static bool ApplyScales(PlotWInfoRec& w, TemplateReader& in, bool& centre) {
  // Every line is read whether or not its value is used, since a skipped read would shift all
  // later lines.
  std::array<std::int32_t, 4> v{};
  if (!in.Read(4, v)) return false;
  // Only 0 and 1 are taken; -99 or any other number leaves that side as it is. The index goes
  // through kFileSides because the file's order differs from the array's.
  for (std::size_t i = 0; i < 4; ++i)
    if (v[i] == 0 || v[i] == 1) w.AutoAxisScaling[kFileSides[i]] = v[i] == 1;
  std::int32_t n = 0;
  if (!in.Read(n)) return false;
  // Any positive number means a thick border; negative ones keep the setting here and in the
  // colours below.
  if (n >= 0) w.BorderPenThick = n != 0;
  if (!in.Read(n)) return false;
  if (n >= 0) w.BorderColorNo = n;
  if (!in.Read(n)) return false;
  if (n >= 0) w.PlotWindowBackgroundColor = n;
  if (!in.Read(n)) return false;
  if (n == 0 || n == 1) w.GridLineNo = n;
  if (!in.Read(n)) return false;
  if (n >= 0) w.GridLineColorNo = n;
  if (!in.Read(n)) return false;
  // Ticks may be negative to point outside the frame, so -99 alone keeps the size here.
  if (n != kKeepValue) w.MajorTickSize = n;
  if (!in.Read(n)) return false;
  if (n != kKeepValue) w.MinorTickSize = n;
  if (!in.Read(n)) return false;
  if (n >= 0) w.AxisFontNo.fill(n);
  if (!in.Read(n)) return false;
  // -99 is negative too and has to be excluded, or keeping the size would also centre the titles.
  centre = n < 0 && n != kKeepValue;
  if (n != kKeepValue) w.AxisSizeNo.fill(std::abs(n));
  if (!in.Read(n)) return false;
  if (n >= 0 && n <= kLastStyle) w.AxisStyleNo.fill(n);
  if (!in.Read(n)) return false;
  if (n >= 0 && n <= kLastColour) w.AxisColorNo.fill(n);
  // Angles and shifts can be negative as well, so each side is kept only by -99.
  for (SideArray<std::int32_t>* a : {&w.Angle, &w.ShiftAxis}) {
    if (!in.Read(4, v)) return false;
    for (std::size_t i = 0; i < 4; ++i)
      if (v[i] != kKeepValue) (*a)[kFileSides[i]] = v[i];
  }
  return true;
}

static bool ReadLook(TemplateReader& in, TextLook& look) {
  if (!in.Read(look.Font) || !in.Read(look.Size) || !in.Read(look.Style) ||
      !in.Read(look.Colour))
    return false;
  // Only the upper end is limited: a font of 12 becomes 7, while negative values pass through and
  // are skipped by ApplyTextLooks.
  look.Font = std::min(look.Font, kLastFont);
  look.Style = std::min(look.Style, kLastStyle);
  look.Colour = std::min(look.Colour, kLastColour);
  return true;
}

// Lines 20 to 27: axis labels are the texts whose corner lies outside the
// frame, legends those inside it.
static bool ApplyTextLooks(PlotFormRec& form, MultiplePlotRec& plot,
                           TemplateReader& in) {
  TextLook axis;
  TextLook legend;
  // Both looks are read in full before any text is changed, so a bad line among these eight leaves
  // all texts as they were.
  if (!ReadLook(in, axis) || !ReadLook(in, legend)) return false;
  const Rect32 frame = SmallRectToRect(form.Shown.PlotWInfo.PlotClipRect);
  for (auto& t : plot.PlotTextList) {
    // The frame is the one in the working copy after ApplyGeometry, and the text's top left corner
    // alone decides.
    const bool inside = InsideRect(frame, t->theRect.Left, t->theRect.Top);
    const TextLook& look = inside ? legend : axis;
    // Negative numbers, -99 among them, keep what the text has.
    if (look.Font >= 0) t->FontNo = look.Font;
    if (look.Size >= 0) t->SizeNo = look.Size;
    // An axis label's style 0 keeps the style its format codes give.
    if (look.Style > 0 || (inside && look.Style == 0)) t->StyleNo = look.Style;
    if (look.Colour >= 0) t->ColorNo = look.Colour;
  }
  return true;
}

// theText80 holds the first 80 characters of the same text, so the two are set together.
static void SetText(PlotTextRec& t, std::string text) {
  t.theText = std::move(text);
  t.theText80 = t.theText.substr(0, 80);
}

// The two axis titles, without a bold code pair where the scale's style is
// plain, centred on the frame once measured.
static void CentreAxisTitles(PlotFormRec& form, MultiplePlotRec& plot,
                             const PlotTemplateLinks& links) {
  // The first two texts in the list are taken as the bottom and left titles, and with fewer there
  // is nothing to centre.
  if (plot.PlotTextList.size() < 2) return;
  const PlotWInfoRec& w = form.Shown.PlotWInfo;
  const std::array<std::size_t, 2> sides = {kSideBottom, kSideLeft};
  for (std::size_t i = 0; i < 2; ++i) {
    PlotTextRec& t = *plot.PlotTextList[i];
    const std::string& s = t.theText;
    // Four characters is the least that can hold a code at both ends; the check also keeps the
    // comparison at the end of the text in range.
    if (w.AxisStyleNo[sides[i]] != 0 || s.size() < 4) continue;
    if (s.compare(0, 2, "\\b") != 0 || s.compare(s.size() - 2, 2, "\\b") != 0)
      continue;
    // Drops two characters at either end: "\bTime\b" has 8 and leaves the 4 of "Time". The
    // substring is a copy, so replacing the text that `s` refers to does no harm.
    SetText(t, s.substr(2, s.size() - 4));
  }
  // The shortened titles and new settings are stored before measuring, since the shifts below need
  // up-to-date rectangles.
  StoreShownPlot(form, form.CurrentPlot);
  if (links.MeasureTexts) links.MeasureTexts();
  const PlotWorkingCopy& c = form.Shown;
  PlotTextRec& bottom = *plot.PlotTextList[0];
  // A title that is turned the other way, or still without a measured extent, stays where it is.
  if (bottom.Orientation == OrientationType::Horizontal &&
      bottom.theRect.Right != kUnmeasuredExtent) {
    // The distance between the two middles: a frame from 100 to 500 has its middle at 300, a title
    // from 120 to 220 at 170, so it moves right by 130.
    const std::int32_t shift = (c.H0 + c.HMax) / 2 -
                               (bottom.theRect.Left + bottom.theRect.Right) / 2;
    OffsetSmallRect(bottom.theRect, shift, 0);
  }
  PlotTextRec& left = *plot.PlotTextList[1];
  if (left.Orientation == OrientationType::Vertical &&
      left.theRect.Bottom != kUnmeasuredExtent) {
    const std::int32_t shift = (c.VMax + c.V0) / 2 -
                               (left.theRect.Top + left.theRect.Bottom) / 2;
    OffsetSmallRect(left.theRect, 0, shift);
  }
}

// Line 28 and the line records, as far as the plot has lines.
static bool ApplyLineStyles(MultiplePlotRec& plot, TemplateReader& in) {
  std::int32_t n = 0;
  if (!in.Read(n)) return false;
  const auto lines = static_cast<std::int32_t>(plot.PlotInfoList.size());
  std::array<std::int32_t, 4> v{};
  // The smaller count rules: five records on a plot of three lines apply the first three, and two
  // records leave the third line alone. A negative count applies none.
  for (std::int32_t k = 0; k < std::min(n, lines); ++k) {
    if (!in.Read(3, v)) return false;
    PlotInfoRec& line = *plot.PlotInfoList[static_cast<std::size_t>(k)];
    // Each of the three numbers is kept separately when negative, so one record can change the
    // colour and leave the symbol.
    if (v[0] >= 0) line.LineNo = v[0];
    if (v[1] >= 0) line.SymbolNo = v[1];
    if (v[2] >= 0) line.ColorNo = v[2];
  }
  return true;
}

bool ApplyPlotTemplate(PlotFormRec& form, std::string_view text,
                       const std::string& name,
                       const PlotTemplateLinks& links) {
  StoreShownPlot(form, form.CurrentPlot);
  MultiplePlotRec* plot = ShownPlotRec(form);
  // With no plot shown the template is not read at all, and this counts as success.
  if (plot == nullptr) return true;
  TemplateReader in(text, name);
  bool centre = false;
  std::int32_t size = 0;
  const bool ok = in.Skip() && ApplyGeometry(form, in) &&
                  ApplyScales(form.Shown.PlotWInfo, in, centre) &&
                  in.Read(size);
  if (ok && size > 0) {
    // A size of 2 becomes 4 and one of 30 becomes 18; zero and negative sizes do not get here.
    size = std::clamp(size, kLeastSymbolSize, kGreatestSymbolSize);
    for (auto& line : plot->PlotInfoList) line->SymbolSize = size;
  }
  if (!ok || !ApplyTextLooks(form, *plot, in)) {
    // Settings from the lines before the bad one are already in the working copy, so it is stored
    // on this way out too and the record keeps in step.
    StoreShownPlot(form, form.CurrentPlot);
    return false;
  }
  // Runs after the text looks are set, because the titles are measured with their new font and
  // size.
  if (centre) CentreAxisTitles(form, *plot, links);
  const bool lines_ok = ApplyLineStyles(*plot, in);
  // Stored whether or not the line records could be read; the result is returned afterwards.
  StoreShownPlot(form, form.CurrentPlot);
  return lines_ok;
}

bool LoadTemplate(PlotFormRec& form, const std::filesystem::path& file,
                  const PlotTemplateLinks& links) {
  std::string text;
  // Any result other than 0 means the file could not be read, and the plot is left untouched.
  if (ReadWholeFile(file, text) != 0) {
    SetError(kMsgTemplateNotRead, file.string());
    return false;
  }
  return ApplyPlotTemplate(form, text, file.string(), links);
}

}  // namespace kyv
