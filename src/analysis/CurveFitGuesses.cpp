// CurveFitGuesses.cpp - the guess dialog's rows and its checked OK.
#include "analysis/CurveFitGuesses.h"

#include "analysis/CurveFit.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"

namespace kyv {

// Each row keeps its coefficient number beside the texts, so Apply finds the right variable again
// although the rows follow ROrderA and not the coefficient numbers.
CFGuessModel::CFGuessModel(const CurveFit& fit, CurveFitSettingsRec& settings)
    : fit_(fit), settings_(settings) {
  const DecForm four{DecStyle::FloatDecimal, 4};
  for (int k = 0; k < fit.NPars && static_cast<int>(Rows.size()) < kGuessRows;
       ++k) {
    const int c = fit.ROrderA[static_cast<std::size_t>(k)];
    const VariableRec* v = fit.Coefficient(c);
    // A number without a variable gives no row and uses up none of the places, because the loop's
    // limit counts Rows and not k.
    if (v == nullptr) continue;
    Rows.push_back({c,
                    "    a" + std::to_string(c),
                    {"  " + FormatNumber(four, v->Guess),
                     "  " + FormatNumber(four, v->Lower),
                     "  " + FormatNumber(four, v->Upper)}});
  }
  MaxIterationsText = std::to_string(settings.MaxIterations);
  ToleranceText =
      FormatNumber({DecStyle::FloatDecimal, 3}, settings.StopTolerance);
  // The trimmed text goes back into the settings here, so building the model changes them even if
  // OK is not pressed.
  settings.UserEqnText = std::string(TrimBlanksAndControls(settings.UserEqnText));
  Caption = settings.UserEqnText;
}

static void ErrorSound() { PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]); }

std::optional<CFGuessModel::Refusal> CFGuessModel::Apply() {
  // The parsed numbers wait here until every check has passed; the records are written in the last
  // loop.
  std::vector<std::array<Real, 3>> values(Rows.size());
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    for (int col = 0; col < 3; ++col) {
      if (StrToExtended(Rows[r].Cells[static_cast<std::size_t>(col)],
                        values[r][static_cast<std::size_t>(col)]))
        continue;
      ErrorSound();
      return Refusal{static_cast<int>(r), col};
    }
  }
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    const auto& [guess, lower, upper] = values[r];
    // The bounds count as inside: a guess of 2 with bounds 2 and 5 passes.
    if (guess >= lower && guess <= upper) continue;
    const Row& row = Rows[r];
    const std::string name = fit_.Coefficient(row.Coef)->Name.substr(0, 2);
    SetError(kMsgGuessOutsideBounds, name, TrimLeadingSpaces(row.Cells[0]),
             TrimLeadingSpaces(row.Cells[1]), TrimLeadingSpaces(row.Cells[2]));
    // The error is set just to have its arguments filled into the text, then cleared, so a refusal
    // leaves no error number behind.
    const std::string text = GetMessageText(kMsgGuessOutsideBounds);
    ClearError();
    ShowMessageDlg(text, 0, /*sound=*/true);
    return Refusal{static_cast<int>(r), 0};
  }
  std::int32_t iterations = 0;
  // A limit of 1 is refused like unreadable text; the smallest one accepted is 2.
  if (!StrToIntRounded(MaxIterationsText, iterations) || iterations <= 1) {
    ErrorSound();
    return Refusal{-1, -1, /*IterationsBox=*/true, false};
  }
  Real tolerance = 0.0L;
  if (!StrToExtended(ToleranceText, tolerance)) {
    ErrorSound();
    return Refusal{-1, -1, false, /*ToleranceBox=*/true};
  }
  // Past this point nothing can refuse, so the coefficients and both settings change together.
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    VariableRec& v = *fit_.Coefficient(Rows[r].Coef);
    v.Guess = values[r][0];
    v.Lower = values[r][1];
    v.Upper = values[r][2];
  }
  settings_.MaxIterations = iterations;
  settings_.StopTolerance = tolerance;
  return std::nullopt;
}

}  // namespace kyv
