// UnitCheckTerms.cpp - small operations on the unit check's terms that the
// walk and the call rules share.
#include "units/check/UnitCheck.h"

#include "units/UnitExpression.h"
#include "units/UnitStringAlgebra.h"

namespace kyv {

// The term's Text, Value and Neutral flag stay as they were, so its value can still be read
// afterwards.
void MakeDimensionless(UnitCheckTerm& term) {
  term.Units.clear();
  term.Factor = 1.0L;
  term.Dims.fill(0.0L);
}

void ParseTermUnits(UnitCheckTerm& term) {
  term.Dims.fill(0.0L);
  term.Factor = ParseUnitExpression(term.Units, term.Dims);
}

// A zero factor or value on the right leaves the left one undivided. The unit text is built beside
// the exponents: "m" by "s" gives "(m)/(s)", and an empty left side gives "1/s".
void DivideTerms(UnitCheckTerm& left, const UnitCheckTerm& right) {
  left.Neutral = left.Neutral && right.Neutral;
  if (right.Factor != 0.0L) left.Factor /= right.Factor;
  if (right.Value != 0.0L) left.Value /= right.Value;
  if (!left.Units.empty() && !right.Units.empty())
    left.Units = "(" + left.Units + ")/(" + right.Units + ")";
  else if (!right.Units.empty())
    left.Units = "1/" + ParenthesizeIfCompound(right.Units);
  else if (!left.Units.empty())
    left.Units = ParenthesizeIfCompound(left.Units);
  for (std::size_t i = 0; i < left.Dims.size(); ++i)
    left.Dims[i] -= right.Dims[i];
}

}  // namespace kyv
