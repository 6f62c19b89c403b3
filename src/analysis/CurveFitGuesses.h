// CurveFitGuesses.h - the Guess values dialog of a user-equation fit
// without its widgets: guess, lower and upper bound of each coefficient,
// the iteration limit and the stopping tolerance. OK checks every entry
// before it stores any, so a refused OK changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kyv {

class CurveFit;
struct CurveFitSettingsRec;

// Coefficients the grid offers rows for (a7 ... a9 are fitted unseen).
inline constexpr int kGuessRows = 7;
// Guess message: the guess lies outside its bounds.
inline constexpr int kMsgGuessOutsideBounds = 595;

class CFGuessModel {
 public:
  CFGuessModel(const CurveFit& fit, CurveFitSettingsRec& settings);

  struct Row {
    int Coef = 0;       // the coefficient's number
    std::string Label;  // "    a1"
    std::array<std::string, 3> Cells;  // guess, lower, upper as typed
  };
  static constexpr std::array<const char*, 3> kHeadings = {
      "         Guess", "         Lower", "         Upper"};

  std::string Caption;  // the trimmed user equation
  std::vector<Row> Rows;
  std::string MaxIterationsText;
  std::string ToleranceText;

  // What OK refused: a cell (row, column 0..2) or one of the two boxes.
  struct Refusal {
    int Row = -1;
    int Col = -1;
    bool IterationsBox = false;
    bool ToleranceBox = false;
  };
  // Stores every entry when all pass; otherwise nothing is stored, the
  // error sound plays (with message 595 for a guess outside its bounds)
  // and the first refused entry is returned.
  std::optional<Refusal> Apply();

 private:
  const CurveFit& fit_;
  CurveFitSettingsRec& settings_;
};

}  // namespace kyv
