// ComplexMode.h - complex-number mode of the evaluator: the arithmetic of
// complex values held as (real, imaginary) pairs of Reals, and the
// evaluator's handling of the value and imaginary stacks in a block that
// runs in complex mode. Private to the evaluator's files.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct EvalFrame;

struct ComplexValue {
  Real re = 0.0L;  // real part
  Real im = 0.0L;  // imaginary part
};

// (a.re b.re - a.im b.im, a.re b.im + a.im b.re).
ComplexValue ComplexMultiply(ComplexValue a, ComplexValue b);
// a / b; b = 0 gives (-100, -100) and error 4.
ComplexValue ComplexDivide(ComplexValue a, ComplexValue b);
// (e^re cos im, e^re sin im), e^re through SafeExp.
ComplexValue ComplexExp(ComplexValue z);
// (ln r, theta) of the polar form, theta in (-pi, pi]; r = 0 gives error 6
// and (0, 0).
ComplexValue ComplexLn(ComplexValue z);
// (sqrt(r) cos(theta/2), sqrt(r) sin(theta/2)): the principal root.
ComplexValue ComplexSqrt(ComplexValue z);
// (e^(iz) - e^(-iz)) / 2i and (e^(iz) + e^(-iz)) / 2.
ComplexValue ComplexSin(ComplexValue z);
ComplexValue ComplexCos(ComplexValue z);

// Pushes 0 onto the shallower stack until both have the same depth; false
// (error 267, evaluation ended with -999) when the imaginary stack is full.
[[nodiscard]] bool BalanceComplexStacks(EvalFrame& f);

// Pushes `y` onto the imaginary stack; false (error 267, evaluation ended
// with -999) when it is full.
[[nodiscard]] bool PushImaginary(EvalFrame& f, Real y);

// The top value is real: the imaginary stack pointer is set to the value
// stack's, the slots it gains and its top holding 0.
void AlignRealResult(EvalFrame& f);

// The operators + - = * / unary minus and ^ on both stacks.
void RunComplexOperator(EvalFrame& f, std::int32_t token);

// EXP ... ABS, ARCSIN, SINH, COSH and TANH of the top value in complex
// mode; false for the tokens that have no complex form.
bool RunComplexFunction(EvalFrame& f, std::int32_t token);

// Token 202: REAL, IMAG, MAGNITUDE, ANGLE, ANGLEDEG, ANGLERAD, CONJ, CIS.
// Error 262 outside a block in complex mode.
void RunComplexPart(EvalFrame& f);

// Token 203: POLARTORECT(r, angle). Error 262 outside complex mode.
void RunPolarToRect(EvalFrame& f);

// End of a complex-mode evaluation, before the stack check: the value
// stack of an imaginary-part equation takes the imaginary stack's depth,
// otherwise the imaginary stack takes the value stack's.
void EqualizeComplexStacks(EvalFrame& f);

// True when the result of the evaluation is the imaginary top: an
// imaginary-part equation whose left side is not an imaginary part.
bool ReturnsImaginaryPart(const EvalFrame& f);

// The imaginary-part result of such an equation; sets RelRes.
Real ImaginaryPartResult(EvalFrame& f);

}  // namespace kyv
