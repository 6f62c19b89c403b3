// PropertyLibraryBinding.h - the built-in external procedure KYVREFP6: a
// call of the outside fluid-property library through its single entry
// REFP32, in the array form of external procedures.
//
// Where the library is found: in the folder of the setting
// PropertyLibraryFolder, or, while that is empty, in ProgramFolder; never
// in a folder named by the call. In that folder the file "REFP32.so" is
// loaded, else "librefp32.so" (each name matched without regard to case);
// it must export REFP32 in the form of KyvArrayProcedure. Its fluid files
// are "FLUIDS/<name>.FLD" and its predefined mixtures "MIXTURES/*.MIX" of
// that folder, folders and files matched without regard to case.
#pragma once

#include <string_view>

namespace kyv {

// The procedure's name, as CALL statements write it.
inline constexpr std::string_view kPropertyLibraryProcedure = "KYVREFP6";

// Runs one KYVREFP6 call; the arguments are those of KyvArrayProcedure
// (kyv_external.h), and its address converts to that type.
//   S        in: the fluid string (one fluid, up to five joined by "+", or a
//            predefined mixture's name); out: the message of a failure or
//            warning. The buffer holds at least max(StrLen, 255) characters
//            and the zero.
//   StrLen   the length of the text in S.
//   Mode     in: -1 asks for the calling syntax (written into S, nothing
//            else happens), anything else for a calculation; out: 0
//            success, above 0 an error, below 0 a warning, its text in S.
//   NInputs  the number of inputs: the calculation code, the state values
//            and (for a fluid list) all mole fractions but the last.
//   Inputs   the inputs; not changed.
//   NOutputs the number of outputs wanted.
//   Outputs  receives NOutputs values; those the code does not give are
//            -999.
// The library is loaded at the start of every calculation and unloaded
// before the return, also after a failure.
void CallExternalPropertyLibrary(char* S, int StrLen, int* Mode, int* NInputs,
                                 const double* Inputs, int* NOutputs,
                                 double* Outputs);

}  // namespace kyv
