// MacroPlotChanges.cpp - MODIFYAXIS (the Modify Axis dialog's model filled
// and applied), MODIFYPLOT (the plot's size and grid colour) and
// ADDPLOTTEXT.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/SearchFolders.h"
#include "core/style/ColourNames.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroPlotStatements.h"
#include "macros/MacroRun.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/dialogs/ModifyPlot.h"
#include "plots/edit/ModifyAxis.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"

namespace kyv {

namespace {

constexpr Real kCmPerInch = 2.54L;
constexpr std::int16_t kUnmeasured = 999;
constexpr std::int32_t kDefaultTextSize = 16;
constexpr std::int32_t kLastGridColour = 14;
// Axis colours run from 0 to this number, while the grid colours above are tried from 1.
constexpr std::int32_t kLastAxisColour = 15;

// The whole word must read as a number; an empty word is refused separately, whatever the parser
// makes of it.
std::optional<Real> ReadNumber(std::string_view word) {
  std::int32_t error_pos = 0;
  const Real v = ParseNumberText(word, error_pos);
  if (error_pos != 0 || word.empty()) return std::nullopt;
  return v;
}

// MODIFYAXIS's dialog, opened on the plot a NAME or PLOT word chose, or
// on the current plot.
class AxisDialog {
 public:
  AxisDialog(PlotFormRec& form, std::int32_t side) : form_(form), side_(side) {}
  // Each early return of MacroModifyAxis ends here, so a dialog that was opened but not applied is
  // cancelled rather than left open.
  ~AxisDialog() {
    if (dialog_ && !applied_) dialog_->CancelBtnClick();
  }
  AxisDialog(const AxisDialog&) = delete;
  AxisDialog& operator=(const AxisDialog&) = delete;

  // Opens it on plot `n`; false with error 628 when it has no line.
  bool OpenOn(std::int32_t n, std::string_view word) {
    // A dialog already open is cancelled, and the options put into it are lost. In "MIN=0 NAME=P2"
    // the minimum goes to the current plot's dialog and vanishes with it, so the plot has to be
    // named first.
    if (dialog_ && !applied_) dialog_->CancelBtnClick();
    dialog_.reset();
    if (n < 1 || n > PlotCount(form_)) {
      SetMacroMessage(kErrPlotWindowMissing, word);
      return false;
    }
    // The plot is shown before the model is built, because the model works on the form, and the
    // statement later stores under the form's current plot.
    ShowPlotTab(form_, n);
    dialog_ = std::make_unique<ModAxisModel>(form_, side_);
    if (!dialog_->Open()) {
      dialog_.reset();
      SetMacroMessage(kErrPlotWindowMissing, word);
      return false;
    }
    return true;
  }
  // The dialog, opened on the current plot when none is; null after 628.
  ModAxisModel* Get() {
    // Opened at the first need, so a leading NAME or PLOT chooses the plot without the current one
    // being opened and cancelled first.
    if (!dialog_ && !OpenOn(form_.CurrentPlot, std::to_string(form_.CurrentPlot)))
      return nullptr;
    return dialog_.get();
  }
  // To be called once OK has succeeded; from then on the destructor leaves the dialog alone.
  void Applied() { applied_ = true; }

 private:
  PlotFormRec& form_;
  std::int32_t side_;
  std::unique_ptr<ModAxisModel> dialog_;
  bool applied_ = false;
};

// The sides of the Modify Axis dialog: 0 upper X, 1 X, 2 Y, 3 right Y.
std::optional<std::int32_t> AxisSide(std::string_view word) {
  // The numbers also index the plot's AutoAxisScaling array, so their order is fixed.
  if (word == "X2") return 0;
  if (word == "X") return 1;
  if (word == "Y") return 2;
  if (word == "Y2") return 3;
  return std::nullopt;
}

// One option word of MODIFYAXIS; false ends the statement.
bool AxisOption(const std::string& word, std::string& rest, AxisDialog& d,
                bool& autoscale) {
  PlotFormRec& form = PlotFormState();
  if (word == "NAME") {
    const std::string name = GetNextToken(rest);
    const std::int32_t n = GetPlotTabNumber(name);
    // The lookup may leave an error of its own; it is cleared so that the message below is the one
    // reported.
    ClearError();
    if (n < 1 || n > PlotCount(form)) {
      SetMacroMessage(kErrNamedNotFound, "Plot " + name);
      return false;
    }
    return d.OpenOn(n, name);
  }
  if (word == "PLOT") {
    const std::string number(TrimLeadingBlanks(GetNextToken(rest)));
    std::int32_t n = 0;
    if (!ReadWholeNumber(number, n) || n < 1 || n > PlotCount(form)) {
      SetMacroError("PLOT " + number + " is not defined.");
      return false;
    }
    return d.OpenOn(n, number);
  }
  if (word == "AUTOSCALE") {
    // Only noted here, since a later NAME or PLOT may replace the dialog; MacroModifyAxis puts it
    // into the controls after the last word.
    autoscale = true;
    return true;
  }
  static constexpr std::string_view kControlWords[] = {
      "MIN", "MAX", "INT", "GRIDS", "SHOWSCALE", "LINEAR", "LOG",
      "TICKS239", "SIZE", "COLOR", "FORMAT", "STYLE"};
  bool control = false;
  for (const std::string_view w : kControlWords) control = control || word == w;
  // An unknown word is skipped without opening the dialog, and its value then comes round as a
  // word too: "FOO=3 MIN=0" skips FOO, skips 3 and acts on MIN.
  if (!control) return true;
  ModAxisModel* m = d.Get();
  if (m == nullptr) return false;
  ModAxisControls& c = m->c;
  if (word == "MIN" || word == "MAX" || word == "INT") {
    const std::string value = GetNextToken(rest);
    // The value is read only as a check; the control gets the text itself, as if typed, and its
    // modified flag is set by hand.
    if (!ReadNumber(value)) {
      SetMacroError("Illegal " + word + "=" + value);
      return false;
    }
    if (word == "MIN") c.MinText = value, c.MinModified = true;
    if (word == "MAX") c.MaxText = value, c.MaxModified = true;
    if (word == "INT") c.IntervalText = value, c.IntervalModified = true;
  } else if (word == "GRIDS") {
    // A value other than ON, or none at all, switches the grid off.
    c.Grid = GetNextToken(rest) == "ON";
    // The click handler runs after the control has changed, as it would for a user's click, so the
    // model can act on the new state.
    m->GridBoxClick();
  } else if (word == "SHOWSCALE") {
    c.ShowScale = GetNextToken(rest) == "ON";
    m->ShowScaleBoxClick();
  } else if (word == "LINEAR") {
    m->LinearBoxClick();
  } else if (word == "LOG") {
    m->LogBoxClick();
  } else if (word == "TICKS239") {
    c.LogTicks = GetNextToken(rest) == "ON";
  } else if (word == "SIZE") {
    const std::string value = GetNextToken(rest);
    std::int32_t n = 0;
    // A size that is not a whole number is ignored and the control keeps its text.
    if (ReadWholeNumber(value, n)) c.SizeText = std::to_string(n);
  } else if (word == "COLOR") {
    const int colour = GetColorNumber(GetNextToken(rest));
    // A colour outside 0 to 15 leaves the axis colour as it was.
    if (colour >= 0 && colour <= kLastAxisColour) c.ColorNo = colour;
  } else if (word == "FORMAT") {
    const std::string value = GetNextToken(rest);
    const char letter = value.empty() ? 'A' : value[0];
    // "E4" gives letter E and 4 digits, "F" alone leaves the digits as they are, and "EX" falls
    // back to 3 digits. Letters other than E and F become A.
    c.StyleLetter = letter == 'E' || letter == 'F' ? letter : 'A';
    if (value.size() > 1) {
      std::int32_t digits = 0;
      if (!ReadWholeNumber(value.substr(1), digits)) digits = 3;
      c.DigitText = std::to_string(digits);
    }
  } else if (word == "STYLE") {
    const std::string value = GetNextToken(rest);
    // A word that is none of these leaves both flags unchanged.
    if (value == "NONE") c.Bold = false, c.Italic = false;
    if (value == "BOLD") c.Bold = true, c.Italic = false;
    if (value == "ITALIC" || value == "ITALICS") c.Bold = false, c.Italic = true;
    if (value == "BOLDITALIC" || value == "BOLDITALICS")
      c.Bold = true, c.Italic = true;
  }
  return true;
}

// A size of MODIFYPLOT in pixels from `origin`; none when not positive
// or beyond a stored coordinate.
std::optional<std::int16_t> SideEdge(Real size, bool cm, Real fudge,
                                     std::int32_t origin) {
  // Written as a negation so that a value that is not a number fails too.
  if (!(size > 0.0L)) return std::nullopt;
  Real inches = size * fudge;
  if (cm) inches /= kCmPerInch;
  const Real ppi = static_cast<Real>(WindowLinks().ScreenPixelsPerInch);
  // With a fudge of 1, 96 pixels per inch and an origin of 100, 12.7 cm is 5 inches or 480 pixels,
  // and the edge is 580.
  const auto edge = RoundToInt(inches * ppi + static_cast<Real>(origin),
                               std::numeric_limits<std::int16_t>::min(),
                               std::numeric_limits<std::int16_t>::max());
  // A positive size can still round to no pixels; an edge on the origin would leave a plot without
  // extent.
  if (!edge || *edge <= origin) return std::nullopt;
  return static_cast<std::int16_t>(*edge);
}

}  // namespace

void MacroModifyAxis(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  if (!FirstWordIs(context.UpperText, "MODIFYAXIS")) return;
  context.Handled = true;
  // 10 is the length of MODIFYAXIS; the rest is in capitals, as the option words are compared.
  std::string rest = context.UpperText.substr(10);
  const std::string axis = GetNextToken(rest);
  const std::optional<std::int32_t> side = AxisSide(axis);
  if (!side) {
    SetMacroError("Unrecognized AXIS=" + axis);
    return;
  }
  PlotFormRec& form = PlotFormState();
  // Lives until the function returns, so its destructor covers the error returns below.
  AxisDialog d(form, *side);
  bool autoscale = false;
  while (!TrimSpaces(rest).empty()) {
    const std::string word = GetNextToken(rest);
    // The option has already set its error when it returns false.
    if (!AxisOption(word, rest, d, autoscale)) return;
  }
  // Opens the current plot's dialog when no option needed one, so a statement with just an axis is
  // applied too.
  ModAxisModel* m = d.Get();
  if (m == nullptr) return;
  // Without AUTOSCALE the plot keeps its own setting for this side. It is read after the loop,
  // when the form shows the plot the statement chose.
  m->c.AutoRescale =
      autoscale ||
      form.Shown.PlotWInfo.AutoAxisScaling[static_cast<std::size_t>(*side)];
  if (!m->OKBtnClick()) {
    SetMacroError(context.UpperText + " could not be applied.");
    return;
  }
  d.Applied();
  LogMacroText(context.UpperText, context);
  // The changes were made on the shown copy; storing puts them into the plot itself.
  StoreShownPlot(form, form.CurrentPlot);
  MarkChanged(StatusReason::PlotsEdited);
  RunHost().PlotsChanged();
}

void MacroModifyPlot(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  if (!FirstWordIs(context.UpperText, "MODIFYPLOT")) return;
  context.Handled = true;
  std::string rest = context.UpperText.substr(10);
  PlotFormRec& form = PlotFormState();
  std::int32_t n = form.CurrentPlot;
  std::string word = GetNextToken(rest);
  if (word == "NAME") {
    word = GetNextToken(rest);
    n = GetPlotTabNumber(word);
    ClearError();
  }
  if (n < 1 || n > PlotCount(form)) {
    SetMacroError("PLOT " + word + " is not defined");
    return;
  }
  ShowPlotTab(form, n);
  PlotWorkingCopy& s = form.Shown;
  const SmallRect old = s.PlotWInfo.PlotClipRect;
  // Starts as a copy, so a side that is not named stays. Left and top do not move: WIDTH sets the
  // right edge and HEIGHT the bottom one.
  SmallRect r = old;
  std::optional<std::int32_t> grid;
  while (!TrimSpaces(rest).empty()) {
    word = GetNextToken(rest);
    if (word == "WIDTH" || word == "HEIGHT") {
      const bool width = word == "WIDTH";
      const std::string value(TrimLeadingBlanks(GetNextToken(rest)));
      const std::optional<Real> size = ReadNumber(value);
      // The word after the number is taken as the unit whatever it is; anything but CM means
      // inches.
      const bool cm = GetNextToken(rest) == "CM";
      const std::optional<std::int16_t> edge =
          size ? SideEdge(*size, cm, width ? form.FudgeH : form.FudgeV,
                          width ? old.Left : old.Top)
               : std::nullopt;
      if (!edge) {
        SetMacroError((width ? "Unrecognized Width " : "Unrecognized Height ") +
                      value);
        // Nothing of the plot's rectangle has been changed yet, so a good WIDTH before a bad
        // HEIGHT is not applied either.
        return;
      }
      (width ? r.Right : r.Bottom) = *edge;
    } else if (word == "GRIDCOLOR") {
      const std::string name(TrimLeadingBlanks(GetNextToken(rest)));
      // The first colour whose name matches wins, and once one is found a later GRIDCOLOR is
      // ignored. An unknown name leaves the grid colour as it is.
      for (std::int32_t c = 1; c <= kLastGridColour && !grid; ++c)
        if (UpperAscii(GetColorName(c)) == name) grid = c;
    }
  }
  // Plot numbers start at 1 and the list at 0.
  MultiplePlotRec& plot = *form.PlotList[static_cast<std::size_t>(n - 1)];
  // Needs both rectangles, to carry the plot's items over from the old place and size to the new.
  RescalePlotItems(plot, SmallRectToRect(old), SmallRectToRect(r));
  s.PlotWInfo.PlotClipRect = r;
  // The ends of the axes follow the rectangle. Pixels count downwards, so the vertical axis starts
  // at the bottom edge and ends at the top.
  s.H0 = r.Left;
  s.HMax = r.Right;
  s.VMax = r.Top;
  s.V0 = r.Bottom;
  if (grid) s.PlotWInfo.GridLineColorNo = *grid;
  LogMacroText(context.UpperText, context);
  StoreShownPlot(form, n);
  MarkChanged(StatusReason::PlotsEdited);
  RunHost().PlotsChanged();
}

void MacroAddPlotText(std::string& statement, MacroStatementContext& context) {
  // Works on the statement as written, not on the capitals, so that the text keeps its letter
  // case; keywords are capitalised one by one.
  std::string rest = statement;
  if (UpperAscii(GetNextToken(rest)) != "ADDPLOTTEXT") return;
  context.Handled = true;
  LogMacroText("ADDPLOTTEXT", context);
  PlotFormRec& form = PlotFormState();
  const std::string plot_word = GetNextToken(rest);
  const std::int32_t n = GetPlotTabNumber(plot_word);
  ClearError();
  if (n < 1 || n > PlotCount(form)) {
    SetMacroMessage(kErrPlotWindowMissing, plot_word);
    return;
  }
  ShowPlotTab(form, n);
  const std::optional<Real> across = ReadNumber(GetNextToken(rest));
  const std::optional<Real> up = ReadNumber(GetNextToken(rest));
  if (!across || !up) return;
  std::string text = GetNextToken(rest);
  // The text comes in three forms: quoted, a string variable recognised by its "$", or a bare word
  // with stray quotes removed.
  if (text.starts_with('\'')) {
    text = DeleteQuotes(text);
    ClearError();
  } else if (text.find('$') != std::string::npos) {
    const std::optional<std::string> value = StringOfVariable(text);
    if (!value) {
      SetMacroMessage(kErrNamedNotFound, "String variable " + text);
      return;
    }
    text = *value;
  } else {
    std::erase(text, '\'');
  }
  const std::string size_word = GetNextToken(rest);
  std::int32_t size = kDefaultTextSize;
  // A word starting with a digit must be a whole number, so "12a" is an error. Other words are
  // resolved as a number argument, and one that is not set leaves the default size.
  if (!size_word.empty() && size_word[0] >= '0' && size_word[0] <= '9') {
    if (!ReadWholeNumber(size_word, size)) {
      SetNotWholeNumber(size_word);
      return;
    }
  } else if (!size_word.empty()) {
    const Real v = ResolveNumberArg(size_word);
    if (v != kNotSet) size = static_cast<std::int32_t>(v);
  }
  const std::string style_word = UpperAscii(GetNextToken(rest));
  // A missing or unknown style word gives 0.
  const std::int32_t style = style_word == "BOLD" ? 1 : style_word == "ITALIC" ? 2 : 0;
  std::string colour_word = GetNextToken(rest);
  std::int32_t colour = 0;
  if (!colour_word.empty()) {
    // A variable that is not found leaves the word itself to be looked up as a colour name.
    if (colour_word.ends_with('$'))
      if (std::optional<std::string> v = StringOfVariable(colour_word))
        colour_word = *v;
    std::erase(colour_word, '\'');
    std::erase(colour_word, '"');
    colour = GetColorNumber(colour_word);
  }
  const SmallRect r = form.Shown.PlotWInfo.PlotClipRect;
  PlotTextRec* t = NewText(n, text, OrientationType::Horizontal, 0, 0, size,
                           style, colour, /*isOpaque=*/false);
  if (t == nullptr) return;
  // `up` is a fraction of the plot's height from the bottom: with top 100, bottom 500, up 0.25 and
  // size 16 this is -100 + 500 - 16 = 384. Subtracting the size raises the text above that point.
  const auto top = std::lround(static_cast<Real>(r.Top - r.Bottom) * *up) +
                   r.Bottom - size;
  // `across` is a fraction of the width from the left: with left 50, right 850 and 0.5 this is 400
  // + 50 = 450.
  const auto left =
      std::lround(static_cast<Real>(r.Right - r.Left) * *across) + r.Left;
  // Fractions beyond 0 to 1 are allowed, so the result is held to what a 16-bit coordinate can
  // store before the cast.
  t->theRect.Top = static_cast<std::int16_t>(
      std::clamp<long>(top, std::numeric_limits<std::int16_t>::min(),
                       std::numeric_limits<std::int16_t>::max()));
  t->theRect.Left = static_cast<std::int16_t>(
      std::clamp<long>(left, std::numeric_limits<std::int16_t>::min(),
                       std::numeric_limits<std::int16_t>::max()));
  t->theRect.Right = t->theRect.Bottom = kUnmeasured;
  MarkChanged(StatusReason::PlotsEdited);
}

}  // namespace kyv
