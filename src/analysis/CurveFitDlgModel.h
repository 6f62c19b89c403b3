// CurveFitDlgModel.h - the Curve Fit dialog without its widgets: the plot's
// lines offered, the point range, the variable names, the equation form
// and order, the fit/plot states of the OK button, the equation texts,
// and Plot's new line of the fitted curve with the equation placed on the
// plot and put on the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/CurveFit.h"
#include "analysis/CurveFitEquation.h"

namespace kyv {

struct MultiplePlotRec;
struct PlotInfoRec;

// Points of the fitted curve drawn on the plot.
inline constexpr std::int32_t kFittedCurvePoints = 31;
// TableNo of a fitted line: its source's, less this times the fit kind.
inline constexpr std::int32_t kFittedTableStep = 1000;
// Where the first equation goes on the plot, from (H0, VMax), and the step
// between equations [px].
inline constexpr std::int32_t kEqnLeftOffset = 50;
inline constexpr std::int32_t kEqnStep = 12;
// Highest polynomial order.
inline constexpr std::int32_t kMaxPolyOrder = 6;

class CurveFitDlgModel {
 public:
  // For plot `plot_no` (1-based) of the plot window.
  explicit CurveFitDlgModel(std::int32_t plot_no);

  CurveFitSettingsRec& Settings() const { return settings_; }
  CurveFit Fit;

  // The prompts of the equation memo.
  static constexpr std::string_view kEnterS =
      "Enter your equation here in the form ";
  static constexpr std::string_view kCoefS =
      " The coefficients that are to be determined must be represented as "
      "a0, a1, a2, ... a6.";

  // What the controls show.
  std::string XName{kUnsetXName};
  std::string YName = "Y";
  std::int32_t FirstPt = 1;
  std::int32_t LastPt = 1;
  std::int32_t FirstMax = 1;  // the point spinners' maxima
  std::int32_t LastMax = 1;
  std::int32_t LineIndex = -1;  // the selected entry of the line list
  std::string MemoText;
  bool MemoShown = false;  // the memo in place of the equation box
  bool RetryShown = false;
  bool DidFit = false;  // OK reads "Plot"
  std::string Eqn;      // the equation built last

  // One description per line of the plot, in chain order.
  std::vector<std::string> LineDescriptions() const;
  // The dialog opening: names, form, order, check boxes, the first line
  // with its whole range, the memo.
  void Activate();

  void SelectLine(std::int32_t index);
  // The form buttons: 1 polynomial ... 5 the user equation.
  void SetKind(std::int32_t kind);
  // The order spinner: +1 or -1, wrapping between 0 and 6.
  void StepOrder(std::int32_t step);
  void SetRange(std::int32_t first, std::int32_t last);
  // Typed names; the memo's prompt follows them.
  void SetNames(const std::string& x, const std::string& y);
  void SetMemo(const std::string& text);
  void Retry();

  // The equation box's text (MakeEqn, with values after a fit).
  std::string EquationShown();

  // OK: with a fit made, Plot (true: the dialog closes); else the fit
  // (the dialog stays). `ask_guesses` runs the guess dialog of a user
  // equation and says whether it closed with OK.
  bool OKPressed(const std::function<bool()>& ask_guesses);
  // Exit: the equation goes to the clipboard when that box is ticked.
  void ExitPressed();

  // Plot's steps, for the view and tests.
  bool MakePlot();
  void CopytoClip();

  MultiplePlotRec* Plot() const;
  PlotInfoRec* SelectedLine() const;

 private:
  void SetFit() { DidFit = false; }
  void SetPlot() { DidFit = true; }
  void GetSelectedPlotPtr();
  void GetAxisNames();
  bool TakePoints();
  bool RunFit(const std::function<bool()>& ask_guesses);
  void PlaceEquation(std::int32_t plot_no_of_line);

  CurveFitSettingsRec& settings_;
  std::int32_t plot_no_;
};

}  // namespace kyv
