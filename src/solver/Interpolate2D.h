// Interpolate2D.h - token 242: INTERPOLATE2D, the third coordinate of
// scattered table points at a given pair, by radial basis functions
// (N > 0) or a least-squares quadratic surface (N < 0) through the |N|
// nearest points. Private to the evaluator's files.
#pragma once

namespace kyv {

struct EvalFrame;

// Runs the call on the frame's stack: a dropped sub-code, the table, the
// three column arguments (string numbers of "#n" or names), the positions
// (1 to 3) of the first and second given value's columns, the two given
// values and N. The result takes the sub-code slot, -999 after an error.
void RunInterpolate2D(EvalFrame& f);

}  // namespace kyv
