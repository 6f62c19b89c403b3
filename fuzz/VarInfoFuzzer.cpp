// VarInfoFuzzer.cpp - a variable-information file (".VAR") read into a
// compiled document whose main program, MODULE and FUNCTION each have
// variables for its lines to name.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/document/VarInfoFile.h"

// Every kind of owner and variable a line can name: main, a sub-block, a
// routine's local; numbers, a string, an array element.
static constexpr char kDocument[] =
    "FUNCTION twice(a)\n  t := 2 * a\n  twice := t\nEND\n"
    "MODULE half(a : b)\n  b = a / 2\nEND\n"
    "CALL half(8 : y)\nx = twice(y)\nn$ = 'name'\nv[1] = 3\nv[2] = v[1] + x\n";

void kyv::FuzzVarInfo(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  CompileFuzzDocument(kDocument);
  const auto file = PutScratchFile("input.VAR", bytes);
  ReadVarInfoFile(file, /*IncludeUnused=*/true);
}
