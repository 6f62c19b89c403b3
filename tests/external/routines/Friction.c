/* Friction.c - a test function (friction.dlf, export FRICTION): the
   Darcy friction factor of a rough pipe by Swamee and Jain (1976),
   f = 0.25 / log10(e/3.7 + 5.74/Re^0.9)^2, inputs Re and e = roughness /
   diameter. A Reynolds number below 5000 is outside the correlation: with
   the text "strict" that is an error, otherwise a warning. */
#include <math.h>
#include <string.h>

#include "kyv_external.h"

double FRICTION(char* text, int text_size, int* mode,
                const KyvValueNode* in) {
  if (*mode == KYV_MODE_INPUT_UNITS) {
    strncpy(text, "-,-", (size_t)text_size);
    return 0.0;
  }
  if (*mode == KYV_MODE_OUTPUT_UNITS) {
    strncpy(text, "-", (size_t)text_size);
    return 0.0;
  }
  const double re = in ? in->value : 0.0;
  const double e = in && in->next ? in->next->value : 0.0;
  if (re < 5000.0) {
    const int strict = strcmp(text, "strict") == 0;
    strncpy(text, "Re below 5000", (size_t)text_size);
    *mode = strict ? 1 : -1;
  }
  const double l = log10(e / 3.7 + 5.74 / pow(re, 0.9));
  return 0.25 / (l * l);
}
