// DiagramButtonPlacing.h - the tool bar's handlers that put a new button on
// a diagram window: where it goes, its size and caption, and what a
// cancelled set-up leaves. The dialogs themselves come in through
// callbacks, so the rules run without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/DiagramMovies.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

class PlotTextMetrics;

// The window whose tool bar was used: its number and client size [px].
struct PlacingWindow {
  std::int32_t WindowNo = 0;
  std::int32_t ClientWidth = 0;
  std::int32_t ClientHeight = 0;
  PlotPoint Scroll;  // horizontal and vertical scroll positions
};

// Modal results the set-up dialogs return.
inline constexpr int kPlacingOk = 1;
inline constexpr int kPlacingCancel = 2;
inline constexpr int kPlacingDelete = 3;

// The width [px] a caption needs on a button: the caption and four blanks
// in bold 8-point Arial, plus 20 for a glyph.
std::int32_t SizeButtonCaption(std::string_view caption, bool glyph_empty,
                               const PlotTextMetrics& metrics);

// What the "Select Type" question answered.
enum class SelectTypeAnswer : std::uint8_t { Calculation, AnimationBar, Cancel };

// Whether adding a calculate button first asks "Select Type": only on the
// main window while its animation bar is hidden.
bool AsksSelectType(std::int32_t window_no);

// The calculate speed button. `ask` runs when AsksSelectType; the new
// button, or nullptr when the animation bar was shown instead or the
// question was cancelled.
TPlotButton* MakeCalcButton(const PlacingWindow& w, const PlotTextMetrics& metrics,
                            const std::function<SelectTypeAnswer()>& ask);

// The print speed button: a new print button where the last print button
// of the window lies (held to the client area), or at (10, 10).
TPlotButton* MakePrintButton(const PlacingWindow& w, const PlotTextMetrics& metrics);

// A help, save-inputs or load-inputs button's set-up: it gets the button,
// which is invisible while new, and returns the dialog's modal result,
// having applied it on OK.
using ButtonSetup = std::function<int(TPlotButton&)>;

// The help, save-inputs and load-inputs speed buttons: the new button is
// set up through `setup`; it stays only with OK, else nullptr.
TPlotButton* MakeSetupButton(TButtonType kind, const PlacingWindow& w,
                             const ButtonSetup& setup);

// After a set-up dialog closed with `result`: Delete, or Cancel for a new
// (invisible) button, takes the button out of the button list and marks
// the document changed; the caller frees what it returns (nullptr when
// nothing was taken out).
std::unique_ptr<TPlotButton> FinishButtonSetup(const TPlotButton& button,
                                               int result);

// What the link button dialog is given and hands back.
struct LinkButtonValues {
  std::int32_t PlotWindowNo = -1;
  std::int32_t ButtonNo = -1;  // no link kind chosen
  std::int32_t BitMapNo = 2;
  std::string FileName;
  std::string Caption = "Link";
  std::int32_t GlyphChoice = 1;  // 0 none, 1 standard, 2 picture, 3 transparent
  std::string PicturePath;
  std::vector<std::uint8_t> PictureBytes;
  std::int32_t LB = 10, TB = 10, WB = 60, HB = 25;
  std::int32_t HideVarNo = 0;
  FourFrom1<std::int32_t> VarNo{};
};

// The link speed button: `dialog` edits the values and returns whether it
// closed with OK; the new button, or nullptr.
TPlotButton* MakeLinkButton(const PlacingWindow& w,
                            const std::function<bool(LinkButtonValues&)>& dialog);

// What the plot button dialog is given and hands back for a new item.
struct PlotButtonValues {
  std::int32_t PlotWindowNo = -1;
  std::string Caption;
  std::int32_t GlyphChoice = 1;  // 0 none, 1 standard, 2 picture
  std::string PicturePath;
  std::vector<std::uint8_t> PictureBytes;
  std::int32_t LB = 10, TB = 10, WB = 75, HB = 25;
  bool isNew = true;
  bool isButton = true;  // false: the plot's picture instead
  bool MaintainAspect = false;
  FourFrom1<std::int32_t> VarNo{};
  bool isHidden = false;
  std::int32_t HideVarNo = 0;
};

// The plot speed button: nothing without a plot (`plot_count` 0). With OK
// a plot button, or a picture of the plot whose bytes `picture` gives for
// its plot number. True when something was placed.
bool PlotButtonClick(const PlacingWindow& w, std::int32_t plot_count,
                     const PlotTextMetrics& metrics,
                     const std::function<bool(PlotButtonValues&)>& dialog,
                     const std::function<std::vector<std::uint8_t>(std::int32_t)>& picture);

// The movie speed button: the dialog's fields for a new button (place
// (25, 25), sound and aspect lock on); `dialog` edits them and returns
// whether it closed with OK. The new movie button, or nullptr.
TPlotButton* MakeMovieButton(const PlacingWindow& w,
                             const std::function<bool(AVIDlgModel&)>& dialog);

}  // namespace kyv
