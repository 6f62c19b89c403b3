/* Multi.c - a test library of several routines (multi.dll): functions
   Alpha (2x), Beta (x + 10) and Gamma (x^2), and the array-form procedure
   ArrayCheck, whose first input chooses what it reports: 1 no message, 2
   mode 2 with a text, 3 mode 3 without one, 4 mode -1 with a warning. Its
   outputs are 10 times and 100 times its second input; it counts its
   calls. */
#include <string.h>

#include "kyv_external.h"

int kyv_test_calls = 0;

void DLFNames(char* buf, int size) {
  strncpy(buf, "Alpha, Beta,Gamma", (size_t)size);
}

void FDLNames(char* buf, int size) {
  strncpy(buf, "ArrayCheck", (size_t)size);
}

double Alpha(char* text, int size, int* mode, const KyvValueNode* in) {
  (void)text, (void)size, (void)mode;
  return 2.0 * in->value;
}

double Beta(char* text, int size, int* mode, const KyvValueNode* in) {
  (void)text, (void)size, (void)mode;
  return in->value + 10.0;
}

double Gamma(char* text, int size, int* mode, const KyvValueNode* in) {
  (void)text, (void)size, (void)mode;
  return in->value * in->value;
}

void ArrayCheck(char* text, int length, int* mode, int* n_in,
                const double* in, int* n_out, double* out) {
  (void)length;
  if (*mode < 0) {
    strcpy(text, *mode == KYV_MODE_INPUT_UNITS ? "-,kg" : "kg,g");
    return;
  }
  ++kyv_test_calls;
  if (*n_in < 2 || *n_out < 2) return;
  out[0] = 10.0 * in[1];
  out[1] = 100.0 * in[1];
  switch ((int)in[0]) {
    case 2:
      strcpy(text, "flow too high");
      *mode = 2;
      break;
    case 3:
      *mode = 3;
      break;
    case 4:
      strcpy(text, "flow near its limit");
      *mode = -1;
      break;
    default:
      break;
  }
}
