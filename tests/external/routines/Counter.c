/* Counter.c - a list-form test procedure (counter.dlp, export COUNTER)
   that counts its calls. Outputs: the sum, the product and the difference
   of its two inputs. The text argument drives its messages: "warn" gives a
   warning, "fail" an error; any other text is left as it was. */
#include <string.h>

#include "kyv_external.h"

int kyv_test_calls = 0;

void COUNTER(char* text, int text_size, int* mode, const KyvValueNode* in,
             KyvValueNode* out) {
  if (*mode == KYV_MODE_INPUT_UNITS) {
    strncpy(text, "m;m", (size_t)text_size);
    return;
  }
  if (*mode == KYV_MODE_OUTPUT_UNITS) {
    strncpy(text, "m,m^2,m", (size_t)text_size);
    return;
  }
  ++kyv_test_calls;
  const double a = in ? in->value : 0.0;
  const double b = in && in->next ? in->next->value : 0.0;
  KyvValueNode* o = out;
  const double results[3] = {a + b, a * b, a - b};
  for (int i = 0; i < 3 && o; ++i, o = o->next) o->value = results[i];
  if (strcmp(text, "warn") == 0) {
    strncpy(text, "x out of range", (size_t)text_size);
    *mode = -1;
  } else if (strcmp(text, "fail") == 0) {
    strncpy(text, "bad input", (size_t)text_size);
    *mode = 0;
  }
}
