// BlockDirectives.h - directives that set the block or routine they stand
// in: call limits and required outputs of routines, the Arrays table,
// complex mode and its real variables, the Parametric table's sum row and
// the integral table. Each takes the directive's upper-case text without
// its "$".
#pragma once

#include <string_view>

namespace kyv {

// $MAXCALLS n in a routine body: the routine's MaxCalls (at least 3; error
// 773 takes 3, error 326 takes 32766). Error 774 outside routines.
void MaxCallsDirective(std::string_view upper);

// $REQUIREDOUTPUTS n in a routine body: its RequiredOuts (1 at least). A
// value that is not a whole number plays the error sound.
void RequiredOutputsDirective(std::string_view upper);

// $ARRAYS ON or OFF: whether the block's or routine's arrays go to the
// Arrays table.
void ArraysDirective(std::string_view upper);

// $COMPLEX ON [i|j] or OFF: complex mode of the main program or the
// subprogram; error 313 in a module. A change asks for a second pass.
void ComplexDirective(std::string_view upper);

// $REAL names: the variables that stay real in complex mode; each gets its
// imaginary part name_i with the value 0.
void RealDirective(std::string_view upper);

// $SUMROW ON or OFF: the sum row of the Parametric table.
void SumRowDirective(std::string_view upper);

// $INTEGRALTABLE: the block's IntegralTableS. Error 705 in a routine or
// module; warning 706 (directive ignored) in an external subprogram.
void IntegralTableDirective(std::string_view upper);

}  // namespace kyv
