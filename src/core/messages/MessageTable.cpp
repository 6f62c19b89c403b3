// MessageTable.cpp - the numbered message texts.
// Texts without a known original wording are our own and are marked
// `// own text` on their line.
#include "core/messages/MessageTable.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace kyv {
namespace {

// Sorted by number; MessageTemplate relies on that for its binary search.
constexpr MessageEntry kMessages[] = {
    {1, "This equation has unmatched parentheses."},
    {2,
     "Error encountered in interpreting %%1.  Check for illegal characters "
     "or a missing operator."},
    {3, "There is a syntax error in this equation."},
    {4, "Evaluation of this equation resulted in division by zero."},
    {5,
     "This equation attempts to raise a negative number to a non-integer "
     "power."},
    {6,
     "Evaluation of this equation resulted in a logarithm of a number less "
     "than or equal to zero.  Try setting variable limits with the Variable "
     "Information command. "},
    {7,
     "The number of arguments in the function reference does not match the "
     "Function declaration."},
    {8,
     "A square root of a negative number was attempted in this equation.  "
     "Try setting variable limits with the Variable Information command."},
    {9,
     "There is a syntax error in this equation.  This error can occur if: 1) "
     "there is a space in a variable name; 2) the equation is missing an "
     "operator such as a *;  or 3) if a function referred to in the equation "
     "is undefined."},
    {10,
     "There is a syntax error in this equation (%%1).  Possible problems are "
     "a misplaced separator, a space in a variable or function name, a "
     "missing operator such as a *, or reference to an undefined function."},
    {11,
     "The argument provided to the Arcsin or Arccos function must be less "
     "than or equal to one in absolute value."},
    {12, "This equation does not have an equal sign."},
    {13,
     "This equation has more than one equal sign.  This error can occur if a "
     "property function name is incorrectly spelled."},
    {14,  // own text
     "There is an error in the array subscript of this equation."},
    {15,
     "The format for external procedure %%1 is incorrect or the procedure "
     "could not be found."},
    {16,
     "Illegal variable name:  Variable names must begin with a letter and "
     "consist of letters, numbers and the following characters ! $ % && ~ _ "
     "# . @.  The illegal character is %%1."},
    {17, "Unmatched comment delimeters. "},
    {18,
     "The maximum length of a variable name (including the subscript) or "
     "function name is 30 characters.  %%1"},
    {19,
     "An inconsistency has been encountered in Block %%1. Possible causes "
     "are improper problem formulation or inappropriate guess values and/or "
     "limits.  The %%2 Window may provide useful information.  Show %%2 "
     "Window?"},
    {21, "This equation does not contain a variable."},
    {22,
     "This equation resets the value of previously-defined variable.  The "
     "equation is: %%1"},
    {23,
     "Convergence not obtained in attempting the solution of this equation.  "
     "Try changing the guess value and/or limits for variable %%1."},
    {24, "A syntax error in the %%1 function was encountered."},
    {25,
     "The second argument of the integral function must be a variable name. "},
    {26,
     "The maximum possible number of equations which can be solved has been "
     "reached."},
    {27, "A syntax error in a property function reference was encountered."},
    {28,
     "Improper property indicator encountered. Valid property indicators are "
     "T, P, H, U, S, V, X, and for substance AirH2O, W, R, D, and B. C is "
     "permitted for brines. Q is permitted for NH3H2O."},
    {29, "%%1 is not a recognized substance name."},
    {31,
     "Functions, Procedures, Subprograms and Modules cannot be nested within "
     "one another."},
    {32,
     "A syntax error was encountered in this Function, Procedure, Module, or "
     "Subprogram statement."},
    {33,
     "Syntax error in Function or Procedure equation.  Required syntax:   "
     "Variable = Equation"},
    {34,
     "A syntax error was encountered in the argument list of the Function, "
     "Procedure, Module or Subprogram statement.  The error occurs in %%1"},
    {35,
     "The END statement closes a Duplicate loop, Function, Procedure, Module "
     "or Subprogram.  This END statement seems to be misplaced."},
    {36,
     "Functions and Procedures must be defined above Modules and the "
     "equations in the main program."},
    {37,
     "The right-hand side of equations in a Function, Procedure or Macro can "
     "refer only to previously defined variables. %%1 is not defined."},
    {38,
     "Recursion is not supported in Functions, Procedures, Modules or "
     "Subprograms."},
    {39,
     "The Function name must be assigned a value in the Function declaration."},
    {40, "KYV has an internal limit of %%1 Functions and Procedures."},
    {41,
     "%%1  can not be used as a parameter because it is also the name of a "
     "function."},
    {42,
     "%%1 was previously defined in file %%2 and it will be overwritten with "
     "the routine found in %%3.  Do you wish to see other warnings of this "
     "nature?"},
    {43,
     "The table-based integral function can be used only in conjunction with "
     "the Solve Table or Min/Max Table command."},
    {44,
     "%%1 is previously set to a value in the Equations window or the "
     "Diagram window."},
    {45, "Illegal table entry in run %%1 column %%2."},
    {46,
     "One or more equations in run(s) %%1 of %%2 were constrained and "
     "thereby not solved to within the specified tolerance."},
    {47, " Show Debug information?"},
    {48,
     "%%1 function has failed to converge.  Try other guess values or "
     "setting limits."},
    {50, "The maximum time specified in the Stop Criteria has been exceeded."},
    {51,
     "The solution to this equation set has diverged.  The problem may be "
     "ill-defined.  Try other guess values or setting limits."},
    {52,
     "The guess value for %%1 (%%2) is not within the specified lower (%%3) "
     "and upper (%%4) limits.  The guess value was changed to the value of "
     "the lower or upper limit."},
    {53,
     "The equations in block %%1 appear to be ill-conditioned (condition "
     "number=%%2). An ill-conditioned problem could indicate a redundant "
     "equation.  See the on-line help on Stop Criteria for more information."},
    {54,
     "One or more equations are constrained and could not be solved to the "
     "specified tolerance.  Changing the guess values for the constrained "
     "variables may help.  "},
    {55,
     "The highlighted equation is either singular (not independent of other "
     "equations) or inconsistent (conflicts with other equations).  This "
     "problem can also occur if the guess values and/or limits %%1 are "
     "incorrect. "},
    {56,
     "Possible causes are improper problem formulation or inappropriate "
     "guess values and/or limits."},
    {57,
     "The problem failed to converge after %%3 iterations while solving "
     "equations in Block %%1. %%2 The %%4 Window may provide useful "
     "information.  Show %%4 Window?"},
    {58, "Calculations cancelled by user."},
    {59,
     "Minimization or maximization is possible only with ten or fewer "
     "degrees of freedom."},
    {61, " is underspecified and cannot be solved."},
    {62, " is overspecified and cannot be solved."},
    {63, "No syntax errors were detected."},
    {64, "There is one equation and "},
    {65,  // own text
     "The maximum number of function evaluations has been reached."},
    {66,
     "A Lookup table must exist in order to use the LookUp or related "
     "functions. "},
    {67,
     "A non-numeric value was encountered in row %%1, column %%2 of the %%3 "
     "table."},
    {68,
     "The row or column referred to in the Lookup, LookupCol or LookupRow "
     "command does not exist."},
    {70,
     "KYV provides memory space for up to %%1 variables.  This problem has "
     "exceeded this limit.  Memory for variables that are no longer in use "
     "can be recovered with the Purge Unused Variable command in the Options "
     "menu.  Click Help for more information."},
    {71,
     "%%1: The second argument of the integral function must be a variable "
     "name with pre-defined values in the Parametric Table."},
    {75, "There is not enough memory to complete this process.  Sorry..."},
    {76, "This equation has unmatched subscript brackets."},
    {77, "Row %%1 is outside the range of the table."},  // own text
    {78,
     "The column indicator argument for the %%1 function must be an integer "
     "(indicating the column number) or a string constant or variable that "
     "holds the name of a variable in the %%2."},
    {79, "The table cell referred to in this equation is empty."},  // own text
    {80, "Unbalanced REPEAT - UNTIL statements."},
    {81,
     "The TableRun# function is applicable only for Parametric table "
     "calculations initiated by the Solve Table or Min/Max Table commands."},
    {82, "The column named %%1 in %%2 %%3 was not found."},
    {83,
     "The colon separating inputs from outputs in a Procedure statement is "
     "missing."},
    {84,
     "The number of input or output variables in the Call statement does not "
     "match the Procedure declaration:  Use a colon (:) to separate inputs "
     "and outputs."},
    {85,  // own text
     "A colon (:) or separator was encountered in an unexpected place."},
    {86, "Statement labels must be integers ranging from 1 to 30000."},
    {87,
     "A label consisting of an integer between 1 and 30000 must follow the "
     "GOTO keyword."},
    {88,  // own text
     "Use := for assignment statements in Functions and Procedures."},
    {89, "Unrecognized boolean operator in an IF statement."},
    {90,
     "One or more ENDIF keywords are missing from this function or procedure."},
    {91,
     "The THEN keyword is missing from this IF statement.  (The THEN keyword "
     "must be preceded and followed with one or more spaces.)"},
    {92, "There is more than one equation with label %%1"},
    {93,
     "The column parameter in the Lookup or LookupRow function must either "
     "be an integer or a column name enclosed in single quotes."},
    {94,
     "A string or string variable containing the name of a column in the "
     "Lookup table was expected."},
    {99,  // own text
     "No value was provided for the constant in this directive."},
    {100, "An error occurred."},  // own text
    {101,                         // own text
     "The property to be calculated cannot also be an input of this ideal "
     "gas property function."},
    {102,
     "Too many independent variables have been specified for an ideal gas "
     "property function."},
    {103, "Quality is not applicable for ideal gases."},
    {104,
     "The temperature of an ideal gas cannot be determined given only its "
     "%%1."},
    {105,
     "Can not write to %%1.  Check the file name and ensure the disk is not "
     "write-protected."},
    {107,
     "Insufficient information has been provided to determine the value of "
     "the thermodynamic function."},
    {109,
     "The enthalpy of an ideal gas cannot be determined given only its "
     "pressure."},
    {111, "Enthalpy cannot be determined given only entropy."},
    {112, "Enthalpy cannot be determined given only volume."},
    {113, "Internal energy cannot be determined given only %%1."},
    {114,
     "Temperature and pressure are needed to determine %%1, but these "
     "properties could not be determined with the given information."},
    {115,
     "The %%1 value provided to the property function is %%2, which is out "
     "of range."},
    {116,
     "The saturation vapor pressure depends on both the temperature and "
     "quality for a blend.  Use the Pressure function to obtain the "
     "saturation vapor pressure."},
    {117,
     "The saturation temperature depends on both the pressure and quality "
     "for a blend.  Use the Temperature function to obtain the saturation "
     "temperature."},
    {118, "%%1 is not applicable for this substance."},
    {119, "The name of the fluid has not been specified."},
    {121,
     "The Psychrometric (AirH2O) routines have been validate for "
     "temperatures down to 190 K.  The temperature at which property data "
     "are requested is %%1 K."},
    {122,
     "The psychrometric routines in KYV are accurate for temperatures up to "
     "100\xB0"
     "C.  The specified state has exceeded this limit."},
    {123,  // own text
     "The AbsHum function was not supplied with a valid combination of "
     "arguments."},
    {124,
     "The RelHum function requires temperature (T) (or enthalpy (h)), "
     "pressure (P), and humidity ratio (w) (or wetbulb (B) or DewPoint (D)) "
     "as arguments."},
    {125,  // own text
     "The DewPoint function was not supplied with a valid combination of "
     "arguments."},
    {126,  // own text
     "The WetBulb function was not supplied with a valid combination of "
     "arguments."},
    {127,  // own text
     "The Enthalpy function for AirH2O was not supplied with a valid "
     "combination of arguments."},
    {128,
     "The relative humidity value supplied to this psychrometric function "
     "must be between 0 and 1."},
    {129,  // own text
     "The Temperature function for AirH2O was not supplied with a valid "
     "combination of arguments."},
    {131,  // own text
     "The IntEnergy function for AirH2O requires pressure, humidity and "
     "temperature or enthalpy."},
    {132,
     "The computed water vapor pressure is greater than the total pressure.  "
     "One or more of the inputs to the psychrometrics function must be "
     "incorrect."},
    {133,
     "The %%1 function requires temperature (T), pressure (P), and relative "
     "humidity (R) (or humidity ratio (w) or wetbulb (B)) as arguments."},
    {134, "The %%1 function is not implemented for %%2."},
    {135,
     "A negative humidity ratio or relative humidity was encountered in "
     "evaluating this psychrometric function."},
    {136,
     "Temperature must be the only argument (aside from the fluid name) for "
     "the %%1 function."},
    {137,
     "Temperature is out of range%%3.  The allowable range is %%1. The "
     "temperature at this state is %%2."},
    {139,
     "The saturation temperature (%%1) corresponding to the specified "
     "pressure (%%2) is out of the range of the correlation (%%3)."},
    {140, "Pressure is out of range%%3.  The allowable range is %%1."},
    {141, "Pressure is out of range for the Conductivity function."},
    {142, "%%1 data are not available for these conditions."},
    {143,
     "The absolute temperature supplied to this property function is "
     "negative."},
    {144,
     "The absolute pressure supplied to this property function is negative."},
    {145,
     "Wetbulb function did not converge.  The guess values of the "
     "independent properties may not be appropriate."},
    {146,
     " property correlations may not be accurate for temperatures outside of "
     "the range "},
    {147,
     "Properties for %%1 in the subcooled region have been estimated "
     "assuming the fluid to be incompressible."},
    {148,
     "Soundspeed is not implemented for this substance in the subcooled "
     "region."},
    {149,
     "Concentration is out of range%%3.  The allowable range is %%1. The "
     "concentration provided to this function is %%2."},
    {153, "An error was encountered in reading a Lookup file or table."},
    {156,
     "The equation was too complicated to translate.  Please report this "
     "problem by sending the file and a message to the program's "
     "maintainers."},
    {157,
     "The following equation was not properly converted to MathType.  "
     "Continue?:  %%1"},
    {158,
     "Variable %%1 is an existing variable and it cannot be used as the "
     "index variable in the Duplicate statement."},
    {161, "Column %%1 was not found in the %%2."},  // own text
    {162, "Missing single quote mark or syntax error."},
    {163, "The value of %%1 is missing where %%2 = %%3 in %%4."},  // own text
    {164,
     "The format of the Lookup command is: Lookup('Table or File Name', Row, "
     "Col).  If the first parameter is not provided, the first Lookup Table "
     "will be used."},
    {165,
     "The format of the LookupCol command is: LookupCol('Table or File "
     "Name', Row, Value).  If the first parameter is not provided, the first "
     "Lookup Table will be used."},
    {166,
     "The format of the LookupRow command is: LookupRow('Table or File "
     "Name', Column, Value).  If the first parameter is not provided, the "
     "first Lookup Table will be used."},
    {167,  // own text
     "The column argument must be a number, a string or a variable, not an "
     "expression."},
    {168,
     "The row number (%%1) is outside the range of the %%2 table in equation "
     "%%3."},
    {169, "Column %%1 is outside the range of the %%2 table."},
    {170, "  Do you want to add rows to the Lookup table?"},  // own text
    {171,
     "The Call ERROR or Call WARNING statement can be used only within an "
     "internal Procedure or Function."},
    {172,  // own text
     "The value %%1 is outside the range of the %%2 data in the %%3 function."},
    {174,
     "The number of %%1 of data on the clipboard is greater than the number "
     "of %%1 in the table.  Do you wish to add %%1 to the table?"},
    {177,
     "%%1 has already been specified in the Equations, Diagram or Parametric "
     "Table windows.  This variable cannot be reset in the Diagram Window.  "},
    {181,
     "The argument to the UnitSystem function must be in single quotes.  "
     "Legal arguments are 'SI', 'Eng',  'Mass', 'Molar',  'Deg', 'Rad', "
     "'Pa', 'kPa', 'bar', 'MPa', 'psia', 'atm', 'C', 'K', 'F', 'R', 'kJ', "
     "and 'J'."},
    {182, "A quote character is missing."},
    {183,
     "A colon separating inputs from outputs was used in the %%1 header.  A "
     "matching colon must be used in the Call statement."},
    {184,
     "The number of arguments in the Call statement does not match the %%1 "
     "declaration."},
    {185,
     "%%1 is missing one or more equations since it currently does not have "
     "any outputs."},
    {186,  // own text
     "%%1 passed to %%2 has %%4 elements but only %%3 are declared."},
    {187,
     "Array range notation with variables for dimensions is supported only "
     "for one-dimensional arrays."},
    {188,  // own text
     "Procedure %%1 declares fewer outputs than the Call statement provides."},
    {199,
     "There is not enough resource memory to copy the plot as a bitmap.  The "
     "plot has been copied as a picture."},
    {201,
     "Two independent variables must be supplied for this thermodynamic "
     "function.   Valid property indicators are T, P, H, U, S, V, X, and for "
     "substance AirH2O, W, R, D, and B."},
    {202,
     "The independent variables are identical in this thermodynamic function "
     "reference."},
    {203,
     "One of the independent variables is the same as the dependent variable."},
    {204,
     "P (%%1) is the saturation pressure corresponding to the given "
     "temperature (%%2).  Properties cannot be determined from this "
     "information."},
    {205,
     "Property data are unavailable for the specified values of the "
     "independent variables."},
    {207,
     "The specified state is two-phase.  Transport properties are only "
     "available for single phase states."},
    {208,
     "The absolute pressure is zero or negative.  Try setting limits on "
     "variables to avoid this problem."},
    {209,
     "The temperature or pressure is above the critical point.  A two-phase "
     "condition can not exist. "},
    {210, "Thermodynamic function call did not converge. "},
    {211, "Quality must be between 0 and 1."},
    {212,
     "Enthalpy and internal energy are not allowed as independent variables."},
    {213,
     "The %%1 function accepts only %%2 as a parameter, in addition to fluid "
     "name."},
    {214,
     "%%1 can not be determined for a two-phase state with a quality of %%2."},
    {215,
     "%%1 data are not available for this substance or the substance does "
     "not exist in the database."},
    {216, "%%1 data are not applicable for an ideal gas substance."},
    {217,
     "Thermodynamic function call did not converge to tolerance with inputs "
     "%%1=%%2 and %%3=%%4."},
    {218,
     "IF-THEN-ELSE statements appear to be improperly nested.  Please ensure "
     "that each IF statements has no more than one ELSE keyword."},
    {219,  // own text
     "Only one nested Duplicate loop may appear within the range of an outer "
     "Duplicate loop."},
    {220,
     "Temperature, enthalpy and internal energy are not independent for "
     "ideal gas substances."},
    {221,
     "Syntax error: The Duplicate statement must be of the form: Duplicate "
     "K=1%%13"},
    {222, "A Duplicate loop is missing its END statement."},  // own text
    {224,
     "Variable %%1 is currently being used as an index in a Duplicate "
     "statement.  To avoid confusion, please use a loop variable name other "
     "than %%2 in the %%3."},
    {225,
     "The lower bound for %%1 must be set to a value that is lower than the "
     "upper bound."},
    {226, "The argument of the %%1 function is out of range."},  // own text
    {227,
     "The limit in the Duplicate/Sum/Product command must either be a "
     "numerical value or KYV variable that has been previously-defined in "
     "the Equations window or Parametric table.  Consider definining %%2 "
     "with the $Constant directive."},
    {229, "Stack error.  Please report this problem to Vornak Software."},
    {230,
     "The limit in the Duplicate/Sum/Product command must either be a "
     "numerical value or KYV variable that has been previously-defined in "
     "%%3. %%2 cannot be passed as a parameter.  Consider definining %%2 "
     "with the $Constant directive."},
    {231,
     "The %%1 function cannot be nested within other SUM or PRODUCT "
     "functions."},
    {232,
     "Mathematical operations are not supported within the %%1 function.  "
     "Move the mathematical operations out of the function.  See the online "
     "help for more information."},
    {233,  // own text
     "The SUM or PRODUCT function has no index specification."},
    {234,
     "%%1 %%2 cannot be determined at this time.  An error will occur during "
     "calculations unless %%2 is set in the Parametric table.  Consider "
     "defining %%2 with the $Constant directive."},
    {235,
     "The lower limit in this SUM or PRODUCT function is greater than the "
     "upper limit."},
    {236,
     "Calculations have been halted because a parameter is out of range.  "
     "The value of the parameter is %%1 in %%2."},
    {238,  // own text
     "A KYV document file cannot be included with the $INCLUDE directive."},
    {239,
     "An optimum with the specified tolerance was not found within the "
     "specified maximum number of iterations.  Do you wish to double the "
     "iteration limit and continue?"},
    {240,
     "The lower and upper bounds of each independent variable must be set.  "
     "Set bounds?"},
    {241,
     "This command will set the guess values of all variables to the most "
     "recent calculated values.  Continue?"},
    {242,  // own text
     "This command will set the %%1 of all variables to their default "
     "values.  Continue?"},
    {244,
     "IF THEN ELSE statements can only be used with KYV functions and "
     "procedures.  See Chapter 5 of the KYV manual for details."},
    {245, "Illegal operation for a string variable or string constant."},
    {246,
     "Illegal assignment of string variable.  Strings must be enclosed "
     "within single quote marks."},
    {247,
     "Illegal assignment.  The format specification (string or value) in the "
     "table does not match the variable that it is being assigned to."},
    {249,
     "A Function or Procedure cannot call a Module, but it can call a "
     "Subprogram.  Change the keyword MODULE to SUBPROGRAM."},
    {250,
     "Modules and Subprograms must appear before any of the equations in the "
     "main program."},
    {251, "reserved for block Neqns<>Nvars"},
    {252, "$COMMON statements must precede all other equations in %%1."},
    {253, "%%1 can not have a variable named %%2."},
    {254,
     "Integrals which use the Parametric table cannot be used within "
     "Modules/Subprograms.  You can use the integral function in Subprograms."},
    {255,
     "An Integral can not be used within a Function or Procedure.  You can "
     "use an Integral in a Module or Subprogram."},
    {256, "%%1 was not found."},
    {257, " (named in a Diagram $INCLUDE statement)"},  // own text
    {258,                                               // own text
     "%%1 is not a text (.TXT) file.  Only text files can be included in the "
     "Diagram window."},
    {259, "Error in a $INCLUDE statement of the Diagram window."},  // own text
    {261, "%%1 not implemented for complex numbers."},
    {262,
     "Real, imag, magnitude, and angle are only available in complex number "
     "mode.  Enable the complex number option in the Preferences dialog"},
    {263,
     "The unit setting for angles in the Unit System dialog is degrees.  "
     "Radians are preferable for complex number calculations.  Change to "
     "radians?"},
    {265,
     "Error encountered in interpreting an array variable range.  Note that "
     "the array range must be specified using numerical constants."},
    {266,
     "An implementation limit of of three dimensional arrays is imposed for "
     "variables in $Common, $Export and other directives."},
    {267,
     "This operation exceeds the upper limit of stack variables.  This error "
     "results when there are more than 2000 arguments provided to a function "
     "or procedure. "},
    {301,  // own text
     "A singular matrix was encountered during interpolation."},
    {302,
     "String index range error.  This error can occur if a string variable "
     "(identified with a $ as the last character in its name) has not been "
     "set or it has been set to a non-string value."},
    {303,
     "The Convert function expects two string arguments, separated by a list "
     "separator character (comma or semi-colon)"},
    {304, "A %%1 table must exist to use this command."},
    {305,
     "Three different column names must be provided for the %%1 function."},
    {306,
     "Column name %%1 cannot be used for both independent variables in the "
     "%%2 function."},
    {307,
     "An inconsistency has been encountered in the equation set.  The "
     "problem may be ill-defined."},
    {308,
     "The independent variable in the %%3 function cannot be %%4;  it must "
     "be %%1 or %%2."},
    {309,
     "%%1 is used as an integration variable and it cannot be set to a "
     "constant or assigned to a value in the Parametric table."},
    {310, "The value of variable %%1 has been previously set."},
    {311, "Wrong number of arguments for integral function"},
    {312, "The %%1 function should have %%2 argument(s)."},
    {313,
     "The current implementation does not allow Functions or Modules in "
     "complex mode.  Procedures and Subprograms are allowed.  Subprograms "
     "may use complex numbers."},
    {314, "Syntax error in IF THEN ELSE statement."},
    {315,
     "This equation attempts to exceed the limit of %%1 integration "
     "variables."},
    {316,
     "Current implementation restricts the number of integration variables "
     "to %%1"},
    {317,
     "This statement generated an invalid mathematical operation exception."},
    {318,  // own text
     "This statement generated a division by zero exception."},
    {319,  // own text
     "This statement generated a floating point overflow exception."},
    {321, "%%1 has not been defined."},
    {322,
     "An inconsistency has been encountered in the equation set.  The "
     "problem may be ill-defined.  Check the equations and guess values in "
     "block %%1."},
    {323,
     "There was an attempt to evaluate exp(x) where x=%%1.  This number is "
     "too large for KYV to evaluate!"},
    {324, "Error %%1 in external routine %%2."},
    {325,  // own text
     "The %%1 function needs at least 5 rows for cubic interpolation; linear "
     "interpolation was used."},
    {326, "Unexpected error while evaluating %%1."},
    {327, "Output %%1 of procedure %%2 was not assigned a value."},  // own text
    {328, "Unable to calculate properties with nested property functions."},
    {329, "Arccosh argument is out of range."},
    {330, "All values in column %%1 are equal."},  // own text
    {331, "Integrals are improperly nested.  Check the equations."},
    {332,
     "All integrals with the same integration variable must have identical "
     "limits.  The limits can not be undetermined variables or vary during "
     "integration."},
    {333,
     "Variable %%1 appearing in $COMMON is not defined in the main program."},
    {334, "%%1 properties are not available for this substance."},
    {335, "%%2 occurred in runs %%1 of %%3."},
    {336, "Error in reading %%1 on line %%2."},
    {337,
     "Use the following formula for air-water-vapor mixtures.     "
     "MolarMass=(1+HumRat)/(1/MolarMass(Air)+HumRat/MolarMass(Water))"},
    {339, "Missing delimeter?"},
    {340, "$COMMON variable %%1 cannot be assigned a value."},  // own text
    {341, "An equation with label %%1 was not found."},
    {342, "$COMMON is not supported for library routines."},
    {343, "Unmatched quote marks. %%1"},
    {344, "Improper format in Conversions files for %%1."},
    {345,
     "%%1 can not be converted into a number.  Please check the equation %%2"},
    {346,
     "%%1 is not a recognized unit.  If you wish, you can add this unit "
     "definition to the Units file."},
    {347,
     "%%1 is not a recognized unit.  Use a hyphen (not *) to separate "
     "dimensions."},
    {348,
     "Only one division symbol is allowed per term in a unit specification.  "
     "All units to the right of the division symbol are assumed to be in the "
     "denominator.  Use parentheses to separate terms, e.g., "
     "(ft/s)/(ft3/lbm)."},
    {349, "%%1 is not a recognized unit specification."},
    {351,
     "Improper use of parentheses was detected in a unit specification.  "
     "Note that the use of nested parentheses is not supported."},
    {352,
     "Inconsistent units. %%1 has dimensions of %%2 and %%3 has dimensions "
     "of %%4."},
    {353, "An error occurred while allocating a property function."},
    {354, "A Lookup table or file with name %%1 was not found."},
    {355, "IO error %%1 encountered while trying to read file %%2."},
    {356, "A column with the name %%1 was not found."},
    {357,
     "Pressure <= 0. It may help to set a lower limit on the pressure "
     "variable"},
    {358, "Error in NEWTABLE command.  Check the format."},
    {359, "Unrecognized command: %%1."},
    {360,
     "ALTERVAL macro command cannot be processed;  Parametric table does not "
     "exist"},
    {361, "SOLVETABLE command issued but Parametric table does not exist."},
    {363, "Unrecognized instruction in VarInfo command: %%1."},
    {364, "Numerical conversion error in VarInfo statement: %%1."},
    {365, "Unrecognized instruction in DEFVARINFO command: %%1"},
    {366, "Could not load library file %%1."},
    {367,
     "Error encountered while attempting to print the %%1.  Perhaps the %%1 "
     "does not exist."},
    {368, "Unexpected error %%1 occurred while reading %%2."},
    {369,
     "Current implementation requires that no more than one occurence of an "
     "integration variable be used with multi-variable integration.  It may "
     "be possible to include the integral in a Subprogram."},
    {370,
     "An illegal character was encountered in position %%1 of the string %%2 "
     "while reading %%3. "},
    {371, "Unrecognized plot option: %%1."},
    {372, "%%1 is not in the %%2 table."},
    {373, "Can not plot because %%1 table does not exist."},
    {374, "File %%1 was not found."},
    {375,
     "A maximum of %%1 substances is supported.  Remove unneeded property "
     "files."},
    {376, "Illegal character %%1 was encountered while evaluating %%2."},
    {377, "Incorrect format for %%1 function."},
    {378,
     "%%1 is not defined.  Note that this error can also occur because of a "
     "missing multiplication sign (*)."},
    {379, "Function or procedure %%1 was not found."},  // own text
    {380, "AND and OR may only be used for logical comparisons"},
    {381, "Function %%1 did not assign a value to its result."},  // own text
    {382, "External procedure %%1 was not found"},
    {383,
     "%%1 function did not converge. Check the input values as they may not "
     "correspond to a physically possible state."},
    {384, "Singularity encountered."},
    {385,
     "The number of degrees of freedom is %%1.  Optimization is not possible."},
    {386,
     "The number of degrees of freedom is %%1.  The maximum degrees of "
     "freedom is %%2."},
    {387, "%%1 is the name of an existing %%2;  please use a different name."},
    {388,
     "File access denied.  Either the file is marked read-only or the drive "
     "is write-protected."},
    {389, "Unexpected I/O error: number %%1"},
    {391, "KYV is currently running.  Start up another copy?"},
    {392, "Delete existing Parametric table?"},
    {393, "Delete existing Lookup table?"},
    {394, "Incorrect textbook file format."},
    {395,
     "This table was saved from an KYV file with a different name.  Continue?"},
    {396,  // own text
     "The decimal separator must be a period or a comma.  A comma will be "
     "used."},
    {397,
     "This program uses %%1 variables which exceeds the allowable limit.  "
     "Please update to a newer version."},
    {398, "The plot from this old version of KYV was not read."},
    {399,
     "This operation exceeds the %%1 maximum character limit of the editor.  "
     "Sorry..."},
    {400,
     "Confirm:  Delete the entire contents of this window?  (There is no "
     "Undo for this operation.)"},
    {401,
     "The area you have defined overlaps the area created for %%1.  Continue?"},
    {405, "There is not enough memory to complete this operation.  Sorry..."},
    {406,
     "This program has allocated memory for %%3 variables with a maximum "
     "allocation of %%4 variables. There are no unused variables."},
    {407, "Did not find function %%1"},
    {408, "Did not find procedure %%1"},
    {410, "Preview initiation failed."},
    {411, "Unable to create Preview bitmap."},
    {412,
     "Printer exception encountered.  Please check the printer and try again."},
    {413, "Out of memory - Error # %%1"},
    {414, "Items must be separated by a space or %%1."},
    {415, "Maximum number of iterations exceeded."},
    {416, "This action will delete the table.  Continue?"},
    {417, "There is an upper limit of %%1 columns %%2."},
    {418, "You can not fit %%1 coefficients to %%2 data points."},
    {419, "This equation form has exceeded the limit of %%1 coefficients."},
    {420,  // own text
     "A distributable program's name must have no extension."},
    {421, "Error in file %%1."},
    {422, "Please enter the array name."},
    {423, "Please enter a valid name (without brackets) for the array."},
    {424,
     "File %%1 was not found.  Do you want to browse to locate this file?"},
    {425, "No data."},
    {426, "New Plot Setup"},
    {427, "Setup Overlay on %%1"},
    {428, "Auto"},
    {429, "Missing data in row %%1 %%2"},
    {430, "Log of zero or negative number in row %%1"},
    {431, "Enter the Y-Axis label"},
    {432, "None"},
    {433, "There is not enough data to prepare the contour plot."},
    {434, "Include legend"},
    {435, "Label contours"},
    {436,
     "The interval is too small.  For the specified range, the lower limit "
     "for the interval is %%1."},
    {437, "Illegal input for %%1."},
    {438, "The value of %%1 must be between %%2 and %%3."},
    {439, "This Diagram window is empty."},  // own text
    {440,                                    // own text
     "Use the Diagram tool bar to add text, input and output fields, buttons "
     "and drawing objects."},
    {441,  // own text
     "A picture can be pasted into the Diagram window from the clipboard."},
    {442, "Input Parameters"},
    {444, "Enter a name for this hot area"},
    {448, "Modify Plot %%1"},
    {449, "Saturated liquid line"},
    {450, "Saturated vapor line"},
    {451, "Saturation line"},
    {452,
     "A maximum of 32766 points can be plotted for any single plot line.  "
     "Use multiple plot overlays if it necessary to plot more than 32766 "
     "points."},
    {453,
     "Singularity encountered while preparing the plot - try using a higher "
     "resolution or the Radial Basis Method."},
    {454,
     "This implementation of KYV allows a maximum of %%1 strings which has "
     "been exceeded."},
    {455, "The %%1 function encountered an empty cell."},
    {456,
     "No unit problems were detected.  However, KYV suggested units for one "
     "or more variables.  You may wish to check that these units (shown in "
     "purple in the Variable Information dialog) are correct.  %%1"},
    {457, "KYV suggested units (shown in purple) for %%1."},
    {459, "%%1 potential unit problem%%2 detected in this %%3."},
    {460, "%%1 potential unit problem%%2 detected."},
    {461, "No unit problems were detected."},
    {462,
     "Click the left or right mouse button on an equation to access options."},
    {463,  // own text
     "Potential unit problems were detected.  Use Check Units to review them."},
    {464, "The %%4 argument of %%1 should be [%%2] but its units are [%%3]."},
    {465,
     "%%1 expects %%2 input with units of [%%3] but the units are [%%4]."},
    {466, "The exponent has units of %%1 but it should be [dimensionless]."},
    {467,
     "This equation involves a variable in a Module.  Please use the "
     "Variable Info command (Options menu) to change or view the variables."},
    {468, "The dimensions of %%1 and %%2 are inconsistent."},
    {469, "The units of %%1 and %%2 differ by a factor of %%3."},
    {470, "Red font identifies integration variables."},
    {471,
     "Variables shown in bold font are determined by the equation(s) in each "
     "block."},
    {472, "%%1 is not a legal variable name."},
    {473,
     "Variable %%1 cannot be changed to %%2 because variable %%2 is already "
     "defined."},
    {474,
     "The argument of the %%1 function (%%2) has units that differ by a "
     "factor of %%3."},
    {475,
     "A bold block number indicates that the equation was not solved to "
     "tolerance."},
    {476, "The %%2 function requires at least %%1 rows of data."},  // own text
    {478, ".  Continue plotting all remaining data?"},
    {479,
     "The value of %%1 must be between %%2 and %%3.  Its current value is "
     "%%4.  Continue with default value?"},
    {480, "Variable %%1 has not been set to to value."},
    {481,
     "The value of the subscript has not been set so the subscripted "
     "variable can not be evaluated."},
    {482, "The data needed to update the plot could not be found.  Sorry..."},
    {484,
     "The limits provided to the Integral command can not be undetermined "
     "variables or vary during integration.  See 'Finding a Limit of "
     "Integration' in the on-line help for suggestions on solving such "
     "problems."},
    {485,
     "The units of %%1 in %%2 are %%3 but the units provided in the calling "
     "program are %%4."},
    {486,
     "Units are not specified for parameter %%1 in %%2 but the units "
     "provided in the calling program are %%4"},
    {487,
     "Variable %%1 appears more than once in the input and/or output list "
     "for Function or Procedure %%2."},
    {488,  // own text
     "Column %%1 of table %%2 holds the value %%3 more than once; "
     "interpolation is not possible."},
    {489, "The value of constant %%1 has been changed."},
    {490,
     "The units of %%1 in %%2 are %%3 but units are not provided in the "
     "calling program."},
    {491,
     "Format error encountered while reading the Constants.Txt file.  The "
     "offending line is %%1"},
    {492,
     "Numerical constant names must begin with a letter and end with the # "
     "character.  String constant names must end with #$."},
    {493, "This constant name is already in use.  Choose another."},
    {494,
     "The numerical values for SI and English units are inconsistent.  (KYV "
     "will automatically convert if one of the values is left blank.) Do you "
     "wish to accept these values?"},
    {495, "Please enter the %%1 units."},
    {496, "The temperature scale must be C, F, K or R."},  // own text
    {497,
     "The ConvertTemp function expects 3 arguments.  The first two indicate "
     "the temperature scales, e.g., ConvertTemp(C,F,100)."},
    {498, "Please first select the text that is to receive the %%1."},
    {499,
     "Warning: The Convert function converts differences in temperatures "
     "from one scale to another.  Use the ConvertTemp function to convert a "
     "temperature to a different scale."},
    {500,
     "The ConvertTemp function is returning a temperature in %%1, but the "
     "variable to which this value will be assigned %%2."},
    {501, "Save "},
    {502, "Open "},
    {503, "Merge "},
    {505, " (Complex Mode)"},
    {506, "Main"},
    {507, "Display Startup Message"},
    {509, "Untitled file has changed. Save?"},
    {512, "File Changed"},
    {514, "Last Iteration Values"},
    {515, "%%1 no longer exists"},
    {516, "&Select All"},
    {517, "&Copy"},
    {518, "C&ut"},
    {519, "&Paste"},
    {520, "&Copy Diagram"},
    {522, "&Select All Equations"},
    {523, "&Copy Table"},
    {524, "Cut Table"},
    {525, "&Paste Table"},
    {526, "Copy Table with &Headers"},
    {527, "&Copy Plot"},
    {528, "&Copy Text"},
    {529, "Cu&t Text"},
    {530, "&Paste Text"},
    {531, "&Copy Object"},
    {532, "Cut Object"},
    {533, "&Paste Object"},
    {534, "Show Diagram &Tool Bar"},
    {535, "Hide Diagram &Tool Bar"},
    {536, "Help for "},
    {538, "Macro Command List in %%1"},
    {539, "Variable"},
    {540, "Guess"},
    {541, "Lower"},
    {542, "Upper"},
    {544, "Units"},
    {545,
     "The following variables only appear once.  Check to ensure that the "
     "equations involving these variables are properly formulated. Click on "
     "the variable to locate it in the Equations Window."},
    {546, " Variable "},
    {548, "Additional debug information is not available.  Sorry..."},
    {549,
     "Click the left mouse button on a variable name to show where it is "
     "used in the Equations window."},
    {550, "CONSTRAINED VARIABLES"},
    {551, "Value"},
    {552, " Block "},
    {554, "CONSTRAINED EQUATIONS"},
    {555,
     "Click the left or right mouse button on a variable to access the "
     "Variable Info dialog."},
    {557, "Open or Create Macro"},
    {558, "Close Macro"},
    {559, "Plot Window "},
    {560,  // own text
     "The defaults file %%1 could not be read.  The built-in defaults are "
     "used."},
    {561,
     "This file was saved with KYV version %%1.  You are using version %%2.  "
     "KYV may be able to read the file, but you should consider updating "
     "your version of KYV."},
    {562, "The STRINGVAL function was unable to convert %%1 into a number."},
    {563, "Syntax error in the STRINGVAL function."},
    {564, "Variable %%1 in the %%2 directive was not found."},
    {566, "%%1 is not a valid filename.  The %%2 directive has been aborted."},
    {567, "This variable information file was saved with file %%1.  Continue?"},
    {579,
     "The uncertainty band crosses the bounds for variable %%1.  Check the "
     "lower and upper bounds for this variable."},
    {580, "The uncertainty must be greater than zero."},
    {581,
     "Error encountered in interpreting the NTABLEROWS function parameters."},
    {582,
     "Click on a line in the list to jump to the line in the Equations "
     "Window in which the equation appears."},
    {583,
     "Variable %%1 does not exist.  Do you want to allocate variable %%1 to "
     "be the %%2 for this scale?  (If so, be sure to set %%1 to a value in "
     "the Equations window.)"},
    {584, "%%1 is not a valid input in the Calculator window"},
    {585,
     "The lower and upper bounds of %%1 are set to the same value or to "
     "variables that are not defined"},
    {586,  // own text
     "The %%1 function can only be used in an uncertainty analysis."},
    {587,  // own text
     "%%1 is not a %%2 variable of the uncertainty analysis."},
    {591, "Equation does not use independent variable %%1."},
    {592, "The equation be of the form %%1=f(%%2).  %%1 was not referenced."},
    {593,
     "There are no parameters in this equation.  Parameter names must be a0, "
     "a1, ... a9."},
    {594, "Unrecognized variable: %%1"},
    {595,
     "The guess value for %%1 (%%2) is not within the specified lower (%%3) "
     "and upper (%%4) limits."},
    {596, "The value of %%1 (%%2) is constrained by the lower or upper bound."},
    {597,
     "%%1 must be set to a value if it is to be used as the uncertainty "
     "value."},
    {598,
     "%%1 must appear in the Parametric table with its values specified (or "
     "determined by a Lookup equation) if its value is to be used as the "
     "uncertainty for %%2."},
    {599,
     "A value for %%1 must be provided in the Parametric table or in the "
     "Equations window in order to do the uncertainty calculations."},
    {601, "Show &Tool Bar"},
    {602, "Hide &Tool Bar"},
    {604,
     "%%1 is not a legal integration table output increment.  An Integral "
     "Table will not be created."},
    {605,
     "%%1 must be an integration variable in the equation-based integral. An "
     "Integral Table will not be created."},
    {606,
     "Variable %%1 was not found.  This variable will not be included in the "
     "Integral Table."},
    {607, "Syntax error in the %%1 directive."},
    {608,
     "The IntegralValue function can only be used with an Integral Table "
     "created in the Main program with the $INTEGRALTABLE directive."},
    {609, "Variable %%1 is not in the Integral Table."},
    {610, "The value of variable %%1 is not determined for %%2 = %%3."},
    {611,
     "Clicking this button will start file %%1 in the Distributable version."},
    {612,
     "Variable %%1 is in use as an integration variable.  It cannot be "
     "assigned to a value."},
    {613,
     "  Note that variables in $COMMON can not be used as optimization "
     "variables."},
    {614, "%%1.  JPEG file is too large.  Reduce the JPG quality."},
    {615,
     "%%1.  Unexpected error in generating the JPEG file.  Try reducing the "
     "JPG quality."},
    {616,
     "An unexpected error was encountered while trying to save file %%1.  "
     "Please be sure that you have permission to save files in this "
     "directory and that the disk is not full."},
    {617,
     "Note that only variables, not algebraic expressions, can appear in the "
     "Integral table."},
    {618,
     "An error was encountered while checking the equations.  Continue the "
     "Save operation?"},
    {620, "The Zip/UnZip capability is not enabled."},
    {622,
     "This operation exceeds the limit of %%1 inputs and outputs to a Module "
     "or Subprogram."},
    {623,
     "The PAUSE command in the Macro file must be followed by a numerical "
     "value equal to the number of seconds that KYV is to pause."},
    {624,  // own text
     "The string %%1 was not found in column %%2 of table %%3."},
    {625, "The macro file name must have a .EMF filename extension."},
    {626,
     "This message can be suppressed by unselecting Display Warning Messages "
     "in the Preferences dialog."},
    {628, "Plot Window %%1 does not currently exist."},
    {631, "Caption:"},
    {635,
     "Error %%1 encountered while trying to call %%2.  Please check to "
     "ensure that the program exists."},
    {636, "Error encountered in reading uncertainty analysis."},
    {637, "Enter Caption for the Home Button"},
    {638, "Enter Caption for the Up a Level Button"},
    {639,
     "This equation has variables that involve both %%1 and %%2 temperature "
     "scales.  Check to ensure that temperatures are expressed in the proper "
     "scales. Right-click on the equation to disable unit checking."},
    {640,
     "This equation has a temperature ratio in the %%1 scale. Check to "
     "ensure that temperatures are expressed in the proper scales."},
    {641,
     "The table name provided is either illegal or it duplicates an existing "
     "%%1 name."},
    {642,
     "This program has allocated memory for %%3 variables with a maximum "
     "allocation of %%4 variables.  There are %%1 unused variables%%2.  This "
     "command will delete unused variables and the memory they require.  "
     "Continue?"},
    {643, "The $SaveTable directive could not be completed because the "},
    {646, "%%2 table %%1 does not exist."},
    {647,
     "Error encountered while trying to compile %%1.  Check to ensure that "
     "the format is correct"},
    {648,
     "The %%1 provided to the %%3 directive (%%2) either does not exist or "
     "is not a valid string variable"},
    {649,
     "The filename provided to the %%1 must either be a string constant "
     "surrounded by single quotes or a string variable."},
    {650, "The %%1 directive must be placed in the main body of the program."},
    {651,
     "Attempted duplication of property data for fluid %%1.  Please remove "
     "this file from USERLIB folder."},
    {652, "Variable %%1 does not exist."},
    {653, "There is no text information on the clipboard."},
    {654, "End of data encountered while reading %%1."},
    {656,
     "The %%1 directive must be placed within the main body of the program "
     "or within a Subprogram."},
    {659,
     "Click the Setup button to set the location of the pdflatex program. "
     "Click the Help button for information relating to installation of a "
     "LaTeX compiler."},
    {660,
     "The AVERAGE function cannot be used with an uncertainty analysis.  Use "
     "the SUM function to obtain the average."},
    {661,
     "Please set variable %%1 to a numerical constant.  This variable cannot "
     "be considered in an uncertainty analysis because it is used as an "
     "array index."},
    {662,
     "An unresolvable error was encountered while trying to access %%1.  "},
    {663,
     "Check to ensure that the inputs to this external routine are correct."},
    {664,
     "the page range.  Use a comma, or space to separate page numbers and a "
     "hyphen to specify a range, e.g. 1,3,6-9"},
    {666,
     "A UNITS.TXT file was not found.  The Unit Conversions Info command and "
     "Convert function will be disabled.  The UNITS.TXT file should be in "
     "the KYV or the Default Startup directory."},
    {667,
     "The limit in the Sum/Product command must either be a numerical "
     "constant or an KYV variable that has been previously set to a "
     "numerical constant in the Function or Procedure.  See the online help "
     "for SUM for an alternative."},
    {669, "Syntax error in line %%1 of %%2 which reads as %%3."},
    {671, "The reference state for %%1 cannot be changed."},
    {672,
     "%%1 is not recognized.  The reference designation must be  DFT, NBP, "
     "ASH, or IIR."},
    {673, "Unrecognized format for the %%1 directive."},
    {674, "The %%2 reference option is not valid for %%1."},
    {675,  // own text
     "The standard deviation of a single value cannot be determined."},
    {676, "Attempt to set %%1 to %%2 in the Uncertainty Macro command failed."},
    {677, "Variable %%1 can not be specified as a %%2 uncertainty variable."},
    {678,
     "Equations appearing in a Macro are assignment statements.  A variable "
     "cannot be referenced until it has been defined."},
    {679,
     "The change in the value of %%1 is small relative to the value of the "
     "Change in Variables Stop Criteria (%%2).  It may be necessary to "
     "reduce the 'Change in Variables' value in the Stop Criteria (Options "
     "menu) for this problem."},
    {680,
     "Changing the values of the variables in block %%1 did not appear to "
     "affect the residual.  The equations may be nearly singular."},
    {681, "Unrecognized $IF directive: %%1"},
    {682, "This %%1 directive does not have a corresponding $IF directive."},
    {683, "Missing $ENDIF for the $%%1 directive."},
    {684,
     "String variable %%1 must be set to a string constant in the Equations "
     "Window or Diagram Window before it can be used in the $IF directive."},
    {687,
     "This command will exit KYV and then open the program's download page "
     "to download KYV version %%1.  You will need to supply the Instant "
     "Update account and password.  Continue?"},
    {688,
     "Your existing version of KYV is %%1 and that is the most current "
     "version available."},
    {689, "Unable to connect to "},
    {691, "Distributable programs can only work with .KYV files"},
    {692,
     "Sharing violation.  It appears that this file in exclusive use for "
     "another application."},
    {693, "The CHR$ function must be supplied with a value between 0 and 255."},
    {694,
     "There are no free variables to optimize.  At least one free variable "
     "must be included in the Parametric table."},
    {698,
     "The GetNextFile$ command can only be used afer the GetFirstFile$ "
     "command."},
    {699,
     "Unable to plot because the selected data for the Y-axis are strings "
     "rather than numerical values."},
    {701, "Missing $ENDDOLAST directive."},
    {702,
     "A $ENDDOLAST directive was encounted without a matching $DoLast "
     "Directive."},
    {705,
     "Integral Tables can only be used in Subprograms and the Main program.  "
     "Remove the $IntegralTable directive from %%1."},
    {706,
     "Integral Tables can not be build from an external Subprogram.  The "
     "Integral Table in Subprogram %%1 will be ignored."},
    {711, "Uncertainty analysis is limited to a maximum of %%1 %%2 variables."},
    {712,
     "The uncertainty for each measured variable must be specified.  Do you "
     "wish to do that now?"},
    {713,
     "The number of uncertainty values is less than the number of data "
     "points.  Continue?"},
    {714,
     "The colored background is used to indicate that variable information "
     "for %%1 is saved in an external file.  Any changes that are made will "
     "remain in effect during this session, but this information will not be "
     "saved."},
    {721,
     "%%1 is not a recognized fit type.  The curve fit types are: Linear, "
     "Polynomial1, Polynomial2,... Polynomial8, Exponential, Power, Log, and "
     "Bivariate."},
    {722,
     "The CurveFit1D Procedure expects %%1 outputs.  The outputs are the %%2 "
     "fitted parameters, the rms error, the bias error, R2, and the standard "
     "errors of the %%2 parameters.  All but the first %%2 outputs are "
     "optional."},
    {723,  // own text
     "The curve fit did not converge: after %%1 iterations its steps "
     "lowered the sum of squares little or not at all, while a full step "
     "from the coefficients reached would lower it further (%%2).  The "
     "coefficients are those reached."},
    {724,
     "Call CURVEFIT1D('Linear', X[1..N], Y[1..N]: a[1..2], RMS, Bias, R|2, "
     "a_stderr[1..2])"},
    {725,
     "The number of independent variables is not the same as the number of "
     "dependent variables in the CURVEFIT1D call."},
    {731, "The password can not contain a space or the } character."},
    {732, "The password is not correct.  Do you wish to reenter it?"},
    {733, "Would you like more information?"},
    {734, "The first and second passwords differ.  Please reenter."},
    {741,  // own text
     "The %%1 function cannot be evaluated for the arguments %%2."},
    {748,
     "A non-numeric character was encountered while attempting to paste %%1 "
     "in %%2.  Do you wish to have this column contain string data?"},
    {749, "The attempt to read Lookup file %%1 has been aborted."},
    {751,
     "%%1 values were expected to be assigned to %%2; only %%3 were provided."},
    {752,
     "%%1 values were assigned to %%2; it appears that extra values were "
     "provided."},
    {753,
     "Syntax error: Values that are assigned to an array should be "
     "surrounded with braces, e.g., X[1..3] = [1, 2, 3]."},
    {754, "Syntax error in the %%1 macro command."},
    {755, "A Module or Subprogram with name %%1 already exists."},
    {756,
     "Improper property indicator encountered or a property indicator is "
     "missing.   Valid property indicators for brine substances are T (for "
     "temperature) and C (for composition)."},
    {757,
     "The $CopyToLookup directive cannot be used within a Module.  It can be "
     "used within a Subprogram.  "},
    {758,
     "Pressure (P) is required in addition to Temperature (T) and "
     "Composition (C) for brine substances."},
    {759,
     "Composition values must range between 0% (pure water) to 100% (pure "
     "brine)."},
    {760,
     "Enthalpy of mixing data for %%1 are not available.  Differences in "
     "specific internal energy and enthalpy are valid only if the "
     "composition is the same.  Do not attempt to compare specific enthalpy "
     "or internal energy values at different compositions."},
    {761,  // own text
     "Please read and accept the terms of use of this program."},
    {762,
     "Lookup table %%1 has been modified.  Are you sure that you wish to "
     "delete it without saving the modifications?"},
    {763,
     "%%1 is the name of an existing hot area.  Please enter a different "
     "name.  To cancel, enter an empty string."},
    {771, "Parenthesis cannot be used in a $CONSTANT declaration."},
    {772,  // own text
     "%%1 has been called more often than its call limit allows; previous "
     "values are returned."},
    {773, "The value specified in the $MaxCalls directive must exceed 2."},
    {774,
     "The $MaxCalls directive is only applicable when placed with Functions "
     "or Procedures."},
    {781, "Create a zoomed view in duplicate plot window?"},
    {782, "Zoom"},
    {783, "Do not show this dialog again"},
    {784,
     "Click on this line to see the array variables in the Arrays Table "
     "window"},
    {785,
     "The units for variable %%1 are %%2.  The display units have been set "
     "to %%3, which has different dimensions than units.  Correct this "
     "problem?"},
    {786, "Correct display units"},
    {801,
     "Unexpected error while opening the file - read file operations aborted."},
    {802,
     "A column number must follow the # symbol and it must be between 1 and "
     "%%1."},
    {804, "Variable %%1 is not defined and cannot be used in the equation."},
    {805,
     "The two sequential negative signs have been replaced with a plus sign "
     "in %%1."},
    {806, "KYV version %%1 is available from the web site."},  // own text
    {810, "A polyline or polygon object has a maximum of 500 points."},
    {815,
     "The $UNITSYSTEM directive can not be placed inside of Module. It can "
     "be used in a Subprogram."},
    {816,
     "Temperature is not a required input for the FreezingPt function of "
     "brines.  Only the compostion is required."},
    {817,
     "The Incompressible property tables were not found in the USERLIB "
     "folder."},
    {818,
     "The $REFERENCE directive can not be placed inside of a Function, "
     "Procedure, Subprogram or Module.  It must be placed in the Main body "
     "of the KYV program."},
    {819, "%%1 has been previously defined."},
    {821,
     "Variable %%1 appears to be set as an input in the Diagram Window in "
     "more than one place.  The input in %%2 was ignored."},
    {822, "Unbalanced parentheses in this IF condition."},  // own text
    {831, "The %%1 function for %%2 accepts only temperature (T) as an input."},
    {832,
     "The %%2 function for %%1 requires temperature (T) and pressure (P) as "
     "inputs."},
    {833, "Data for %%1 do not exist for %%2."},
    {834,
     "Molarmass is not available for %%1, so properties cannot be returned "
     "on a molar basis."},
    {835,
     "The %%1 function for %%2 expects no arguments (other than the "
     "substance name)."},
    {836,
     "The %%1 function for %%2 accepts only temperature (T) or pressure (P) "
     "as an input."},
    {841,
     "%%1 is a mixture.  The value provided for the critial %%2 is "
     "determined from a mixture model."},
    {842,
     "The $IMPORTTEXT directive (or IMPORTTEXT Macro command) requires the "
     "imported variables to be string variables."},
    {851, "%%1 is a constant and its value can not be reset."},
    {900, "A warning was issued during the calculation."},  // own text
    {901,                                                   // own text
     "The outside fluid-property library is not available.  %%1"},
    {911, "An unexpected error in the DIRECT algorithm occurred.  %%1."},
    {912,
     "An optimum within the specified tolerance was not found within the "
     "specified number of function evaluations."},
    {921,
     "The name of the distributable .exe file cannot have any spaces.  "
     "Replace spaces with underscores (_)."},
    {922, "A web-based distributable must have only one KYV file."},
    {923, "%%1 are not implemented in the web-based distributable. "},
    {924,
     "Guess values and limits cannot be set by other KYV variables in the "
     "web-based distributable.  Check variable %%1."},
    {925,
     "The units of variables displayed in the web-based distributable can "
     "not be provided by other KYV variables.  Check variable %%1."},
    {1000, "The equations of this table run could not be solved."},  // own text
    {1101, "Volume|rho|v|1|m^3/kg|ft^3/lbm|141"},
    {1102, "SpecHeat|c|c|1|%%1J/kg-K|Btu/lbm-R|139"},
    {1103, "Cp|c|c|1|%%1J/kg-K|Btu/lbm-R|139"},
    {1104, "Cv|c|c|1|%%1J/kg-K|Btu/lbm-R|365"},
    {1105, "Conductivity|k|k|1|W/m-K|Btu/hr-ft-R|130"},
    {1106, "Viscosity|mu|mu|1|N-s/m^2|lb_m/ft-hr|144"},
    {1107, "IntEnergy|u|u|1|%%1J/kg|Btu/lbm|135"},
    {1108, "Enthalpy|u|h|2|%%1J/kg|Btu/lbm|132"},
    {1109, "Entropy|s|s|1|%%1J/kg-K|Btu/lbm-R|133"},
    {1110, "Density|rho|rho|1|kg/m^3|lbm/ft^3|142"},
    {1111, "ElectricalResistivity|rho_e|rho_e|1|ohm-m|ohm-ft|642"},
    {1112, "P_sat|Pv|Pv|1|%%2|%%2|457"},
    {1113, "SurfaceTension|sigma|sigma|1|N/m|lbf/ft|333"},
    {1114, "VolExpCoef|beta|beta|1|1/K|1/R|347"},
    {1115, "LinearExpCoef|alpha|alpha|1|1/K|1/R|643"},
    {1116, "TotalThermalExp|DELTAL%%4L_293|DELTAL%%4L|1|-|-|644"},
    {1117, "YoungsModulus|E|E|1|GPa|psi|645"},
    {1118, "PoissonsRatio|nu|PR|1|-|-|646"},
    {1119, "UltimateStress|Su|S_u|1|MPa|ksi|647"},
    {1120, "YieldStress|Sy|S_y|1|MPa|ksi|648"},
    {1121, "Prandtl|mu|Pr#|1|-|-|326"},
    {1122, "FluidType$|FluidType$|x$|0||639"},
    {1123, "MolarMass|CONSTANTS[1]|MW|0|-|-|180"},
    {1124, "FreezingPt|CONSTANTS[2]|T_F|0|%%3|%%3|651"},
    {1125, "Phase$|CONSTANTS[3]|Phase$|0|-|-|158"},
    {1126, "Enthalpy_fusion|CONSTANTS[4]|DELTAh_fusion|0|%%1J/kg|Btu/lbm|474"},
    {1127, "NormalBoilingPt|CONSTANTS[5]|T_nb|0|%%3|%%3|641"},
    {1128, "T_crit|CONSTANTS[6]|T_c|0|%%3|%%3|198"},
    {1129, "P_crit|CONSTANTS[7]|P_c|0|%%2|%%2|199"},
    {1130, "V_crit|CONSTANTS[8]|v_c|0|m^3/kg|ft^3/lbm|200"},
    {1131, "Enthalpy_vaporization|DELTAh_vap|DELTAh_vap|1|%%1J/kg|Btu/lbm|640"},
    {1132, "AcentricFactor|CONSTANTS[9]|omega|0|-|-|394"},
    {1133, "Dipole|CONSTANTS[10]|D|0|debye|debye|455"},
    {1134, "Debye_T|CONSTANTS[11]|DB|0|%%3|%%3|676"},
    {1135, "IntK|IntK|IntK|1|W/m|Btu/hr-ft|677"},
    {1136, "Enthalpy_formation|CONSTANTS[12]|DELTAh_f|0|%%1J/kg|Btu/lbm|704"},
    {1137, "HigherHeatingValue|CONSTANTS[13]|HHV|0|%%1J/kg|Btu/lbm|705"},
    {1138, "LowerHeatingValue|CONSTANTS[14]|LHV|0|%%1J/kg|Btu/lbm|706"},
    {1139, "ThermalDiffusivity|k|alpha|1|m^2/s|ft^2/hr|711"},
    {1140, "KinematicViscosity|mu|mu|1|m^2/s|ft^2/hr|712"},
    {1141, "done"},
    {1202,
     "File %%1 was written by the 64-bit version and cannot be opened in "
     "this version of KYV."},
    {1203, "This KYV.dft file can only be read by the 64-bit version of KYV."},
    {1206,  // own text
     "An internal compilation error occurred.  Please report this problem."},
    {1207,  // own text
     "%%1 is not a preferences file.  It has been left as it is."},
    {1220,  // own text
     "Calculations have been halted by an ERROR call without a message."},
    {1221,  // own text
     "The %%1 statement is not supported in this version of KYV."},
    {1222,  // own text
     "The %%1 function is not supported in this version of KYV."},
    {1223,  // own text
     "Row %%1 is beyond the largest row (%%2) that a Lookup table can be "
     "extended to."},
    {1225,  // own text
     "Functions and procedures call one another more than %%1 levels deep."},
    {1230,  // own text
     "File %%1 is included again while it is being included.  A $INCLUDE "
     "may not include its own file, directly or through other files."},
    {1231,  // own text
     "%%1 cannot be made a key variable: there can be at most %%2 key "
     "variables."},
    {1240,  // own text
     "Properties of %%1 are not available in this version of KYV."},
    {1241,  // own text
     "An equation can hold at most %%1 INTEGRAL calls.  Split the equation "
     "with a variable for each further integral."},
    {1242,  // own text
     "$TRACE can follow at most %%1 variables.  %%2 is not traced."},
    {1250,  // own text
     "Record %%1 of file %%2 cannot be used: %%3."},
    {1260,  // own text
     "The native library %%1 that this document names was not loaded: "
     "loading native libraries was not allowed for this document."},
    {1261,  // own text
     "This document loads the native library %%1, whose code runs with your "
     "rights on this computer.  Load the native libraries this document "
     "names?"},
    {1270,  // own text
     "No help page is available for this topic."},
    {1271,  // own text
     "The variable information stored for block %%1 was not read: the "
     "equations have no subprogram or module of that name."},
    {1272,  // own text
     "The link %%1 is not a web or mail address.  Open it with the program "
     "your desktop uses for it?"},
    {1273,  // own text
     "Documents of the kind %%1 cannot be saved by this version; choose "
     "the extension .KYV or .TXT."},
    {1280,  // own text
     "$ExportPlot writes plot pictures only in a kyv-cli built with Qt: "
     "no plot file is written."},
    {1290,  // own text
     "The file %%1 was not written: it is outside the folder of this "
     "document, and writing outside it was not allowed for this document."},
    {1291,  // own text
     "This document writes the file %%1, outside its own folder %%2.  Allow "
     "this document to write files outside its folder?"},
    {1292,  // own text
     "The file %%1 was not written: it %%2, which a document never "
     "replaces."},
    {1293,  // own text
     "The file %%1 is outside the folder %%2: a document solved in this "
     "batch mode reads and writes only files in that folder."},
    {1310,  // own text
     "%%1 is not a regular file (a device, FIFO or socket) and is not "
     "read."},
    {1311,  // own text
     "%%1 is larger than %%2, the most a file of its kind may hold, and is "
     "not read."},
    {1320,  // own text
     "The %%1 would be expanded into more than %%2 %%3."},
    {1321,  // own text
     "Subprograms and modules that call one another needed more than %%1 "
     "solutions of their blocks for one evaluation of the outermost call.  "
     "Check how deeply and how often they call one another."},
    {1339,  // own text
     "%%1 was not found below this point.  Search again from the "
     "beginning?"},
    {1340,  // own text
     "%%1 keeps only part of a document; not saved in it: %%2."},
    {1341,  // own text
     "unit settings and stop criteria"},
    {1342,  // own text
     "the variables' guesses, limits, units and formats"},
    {1343,  // own text
     "Parametric and Lookup tables"},
    {1344,  // own text
     "tables other than the Parametric and Lookup table on show"},
    {1345,  // own text
     "degree signs in units and some display formats"},
    {1346,  // own text
     "the variable information of subprograms and modules"},
    {1347,  // own text
     "plots"},
    {1348,  // own text
     "Save it in this file all the same?"},
    {1349,  // own text
     "No printer is installed.  Print to a PDF file instead?"},
    {1350,  // own text
     "The stored setting %%1 = %%2 is outside its range (%%3); the default "
     "%%4 is used instead."},
    {1351,  // own text
     "The %%1 stored in the file hold a control character; they are left "
     "empty."},
    {1352,  // own text
     "%%1 more stored settings are outside their ranges; their defaults are "
     "used instead."},
    {1353,  // own text
     "The number of iterations must be a whole number from %%1 to %%2."},
    {1354,  // own text
     "The relative residuals must be a number above %%1 and at most %%2."},
    {1355,  // own text
     "The change in variables must be a number above %%1 and at most %%2."},
    {1356,  // own text
     "The elapsed time must be a whole number of seconds from %%1 to %%2."},
    {1364,  // own text
     "Pictures in the format of %%1 are not written here: the plot was "
     "written as the SVG picture %%2."},
    {1371,  // own text
     "The plot template %%1 could not be written."},
    {1372,  // own text
     "The plot template %%1 could not be read."},
    {1373,  // own text
     "Line %%1 of the plot template %%2 does not hold the numbers expected "
     "there; the settings before it were applied."},
    {1385,  // own text
     "A logarithmic axis cannot start at %%1: its minimum is taken as %%2."},
    {1386,  // own text
     "%%1 points of the plot lie at or below 0 on a logarithmic axis: they "
     "have no place there and are left out of their lines."},
    {1891,  // own text
     "Cancel undoes the values entered with Apply and sets the run range "
     "back.  Continue?"},
    {1892,  // own text
     "%%1 must be a number or the name of a variable."},
    {1893,  // own text
     "%%1 must be greater than the minimum, %%2."},
    {1894,  // own text
     "%%1 must be above 0 on a logarithmic axis."},
    {1895,  // own text
     "%%1 must be a number above 0 and no larger than the axis range, %%2 "
     "to %%3."},
    {1896,  // own text
     "%%1 must be a row from %%2 to %%3."},
    {1897,  // own text
     "%%1 must come after the first, %%2."},
    {1898,  // own text
     "%%1 must be a number above 0."},
    {1900,  // own text
     "$TRACE keeps at most %%1 iterations of each variable; %%2 were asked "
     "for."},
    {1901,  // own text
     "%%1 is listed more than once as a measured variable of the "
     "uncertainty analysis."},
    {1902,  // own text
     "the names of the Parametric and Lookup tables"},
    {1910,  // own text
     "The Diagram window holds %%1 items of this kind, as many as a "
     "document can store; this one is not added."},
    {1920, "%%1 needs the desktop program kyv."},  // own text
    {1921,                                          // own text
     "The document %%1 supplies the macro %%2 to run after its "
     "calculations. A macro can change the document and write files. Run "
     "the macros this document supplies?"},
    {1922,  // own text
     "The macro %%2 that the document %%1 supplies was not run: a "
     "document's macros run only when allowed (kyv-cli --allow-macros)."},
    {1923,  // own text
     "The macro lines to run after the calculation were not run: a macro "
     "is running."},
    {1924,  // own text
     "The macro starts the program %%1, which runs with your rights on this "
     "computer.  Start the programs this macro runs?"},
    {1925,  // own text
     "The program %%1 was not started: starting programs was not allowed "
     "for this macro (kyv-cli --allow-native)."},
    {1926,  // own text
     "The macro file %%1 was not written: %%2.  The macro stays in the "
     "Macro window."},
    {1927,  // own text
     "The macro file %%1 named by $INCLUDE was not opened: macro files "
     "open in the Macro window of the desktop program kyv."},
    {1930,  // own text
     "pdflatex could not make the PDF document %%1.  Its log is kept in "
     "%%2."},
    {1931,  // own text
     "Line %%1 of the LaTeX report settings file %%2 could not be read.  "
     "The settings from that line on keep their values."},
    {1932,  // own text
     "pdflatex did not finish within %%1 seconds and was stopped."},
    {1970,  // own text
     "Library file %%1: %%2"},
    {1971,  // own text
     "The table %%1 could not be read (error %%2), so its substance is not "
     "listed."},
    {1990,  // own text
     "%%1 exists and is not a distributable program, so it is not "
     "replaced.  Please choose another name."},
    {1991,  // own text
     "The distributable program %%1 was not made: input/output error %%2 "
     "with %%3.  Nothing of it was left on the disk."},
    {2000,  // own text
     "A rich text of Diagram window %%1 cannot be read.  It is kept as "
     "stored, shown as a placeholder and cannot be edited."},
    {2030,  // own text
     "The value of %%1 cannot place, size or colour a drawing object of "
     "the Diagram window; the object keeps its stored value."},
    {2200,  // own text
     "The %%1 macro command ended without a result: %%2"},
    {2260,  // own text
     "A button of this document starts %%1, which runs with your rights on "
     "this computer.  Start the programs this document's buttons name?"},
    {2261,  // own text
     "%%1 was not started: starting programs was not allowed for this "
     "document."},
    {2262,  // own text
     "A button of this document plays the macro %%1, which can change the "
     "document, write files and start programs.  Play the macros this "
     "document's buttons name?"},
    {2263,  // own text
     "The macro %%1 was not played: playing macros was not allowed for "
     "this document."},
    {2264,  // own text
     "The Diagram window cannot be printed in this version of KYV."},
    {2265,  // own text
     "%%1 cannot be played: this version of KYV has no media player."},
    {2266,  // own text
     "%%1 cannot be played: %%2"},
    {2295,  // own text
     "The diagram items on the clipboard could not be read; nothing was "
     "pasted."},
    {2310, "Enter the directory name"},
    {2311, "Directory %%1 does not exist.  Create it?"},
    {2312,  // own text
     "Directory %%1 could not be created.  No frames will be saved."},
    {2313,  // own text
     "The animation bar's Left and Top must be whole numbers."},
    {2350,  // own text
     "The picture on the clipboard could not be read; nothing was pasted."},
    {2351,  // own text
     "The formatted text on the clipboard could not be read; nothing was "
     "pasted."},
    {2360,  // own text
     "%%1 is not a variable of the main program: nothing was found."},
};

// Walks the table once and compares each entry with the one before it. Being constexpr, it can run
// while the program is compiled, which lets the static_assert below use its result; nothing in
// this file calls it at run time. It looks at the numbers only, so wording, placeholders and gaps
// in the numbering have no influence on the result.
constexpr bool StrictlyIncreasing() {
  // Starts at 1 because each step looks back at entry i - 1; starting at 0 would wrap the unsigned
  // index. A table with a single entry skips the loop and counts as sorted. The bound comes from
  // the array itself, so adding or removing a message needs no change here.
  for (std::size_t i = 1; i < std::size(kMessages); ++i) {
    // Using >= rather than > rejects equal numbers as well as descending ones. The neighbours 19
    // and 21 pass, since 19 >= 21 is false, so gaps are allowed; a second entry numbered 21 would
    // give 21 >= 21 and fail. A duplicate has to be refused because the lookup stops at the first
    // entry with a number and would never reach the second one's text.
    if (kMessages[i - 1].number >= kMessages[i].number) return false;
  }
  // Comparing neighbours is enough: if each number is greater than the one before it, the whole
  // table is ascending and holds no number twice.
  return true;
}
// Turns the sort order into a condition for building: a message inserted in the wrong place, or
// under a number already in use, stops compilation here instead of making some lookups fail at run
// time. A new entry therefore goes at the position its number demands, not at the end of the list.
// The check must stay below both the table and the function, since it evaluates them at this
// point.
static_assert(StrictlyIncreasing(), "kMessages must be sorted by number");

}  // namespace

// Finds a text by binary search and returns it as stored, with markers such as %%1 still in place,
// so filling them in is left to the caller. The view refers to storage that lasts as long as the
// program, so it may be kept and nobody has to free it. A number without an entry, including zero
// and negative ones, gives an empty view; since no text in the table is empty, an empty result
// always means that the number is unknown. Such a view has a null data pointer, so test it with
// empty() before passing data() on.
std::string_view MessageTemplate(int number) {
  // Gives the first entry whose number is not less than the one asked for, which is either the
  // match or the place where it would stand. For 20, the entries 1 to 19 compare as less and 21
  // does not, so the pointer lands on 21. The comparison takes the entry first and the plain
  // number second, the order in which lower_bound calls it, so no dummy MessageEntry has to be
  // built for the search. The result is correct only while the table is ascending.
  const auto* it = std::lower_bound(
      std::begin(kMessages), std::end(kMessages), number,
      [](const MessageEntry& e, int n) { return e.number < n; });
  // The test for the end has to come first: for 2361, above the last number 2360, the search
  // returns the end pointer, which must not be dereferenced, and the short circuit of || prevents
  // that. The second test catches the gaps: asking for 20 lands on entry 21, and without the
  // comparison the caller would get the text of a different message. Asking for 0 lands on entry 1
  // and is turned away in the same manner.
  if (it == std::end(kMessages) || it->number != number) return {};
  // Nothing is trimmed or converted on the way out. Some texts begin or end with spaces or are
  // sentence fragments, such as 61 and 64, so callers that join them depend on those spaces.
  // Number 122 contains the single byte 0xB0, so the texts are not all plain ASCII, and that byte
  // on its own is not valid UTF-8.
  return it->text;
}

// Hands out a read-only view of the whole table without copying it; the array is static, so the
// span stays valid for the life of the program. Entries come in ascending order of number, but the
// position is not the number: index 0 holds message 1, and because 20 is unused, index 19 holds
// message 21. To find a text by number, use MessageTemplate. The span also includes entries that
// are not sentences, such as the fields separated by | from 1101 to 1140 and the "done" entry at
// 1141, so code that lists or checks all texts has to expect them.
std::span<const MessageEntry> AllMessages() { return kMessages; }

}  // namespace kyv
