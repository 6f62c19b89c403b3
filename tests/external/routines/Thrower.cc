// Thrower.cc - a test library (thrower.dll) whose routines raise a C++
// exception: the function Boom, the list-form procedure BoomProc and the
// array-form procedure BoomArray.
#include <cstring>
#include <stdexcept>

#include "kyv_external.h"

extern "C" {

void DLFNames(char* buf, int size) { std::strncpy(buf, "Boom", size); }
void DLPNames(char* buf, int size) { std::strncpy(buf, "BoomProc", size); }
void FDLNames(char* buf, int size) { std::strncpy(buf, "BoomArray", size); }

double Boom(char*, int, int*, const KyvValueNode*) {
  throw std::runtime_error("boom");
}

void BoomProc(char*, int, int*, const KyvValueNode*, KyvValueNode*) {
  throw std::runtime_error("boom");
}

void BoomArray(char*, int, int*, int*, const double*, int*, double*) {
  throw std::runtime_error("boom");
}

}  // extern "C"
