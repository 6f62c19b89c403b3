// FakeNH3H2O.cc - a stand-in for the ammonia-water procedure
// (nh3h2o/NH3H2O.dlp, export NH3H2O) that counts its calls. It echoes the
// given T, P, x and q and fills the rest with fixed values; the third input
// value picks a misbehaviour: 0.77 a warning, 0.66 an error message, 0.55
// a C++ exception, 0.44 a mass fraction of 1.5, 0.33 a NaN enthalpy.
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "kyv_external.h"

extern "C" {
__attribute__((visibility("default"))) int kyv_test_calls = 0;
}

extern "C" __attribute__((visibility("default"))) void NH3H2O(
    char* text, int text_size, int* mode, const KyvValueNode* in,
    KyvValueNode* out) {
  if (*mode < 0) return;
  ++kyv_test_calls;
  double v[4] = {0, 0, 0, 0};
  int n = 0;
  for (const KyvValueNode* p = in; p && n < 4; p = p->next) v[n++] = p->value;
  const int code = static_cast<int>(v[0] + 0.5);
  const int digits[3] = {code / 100, code / 10 % 10, code % 10};
  // T [K], P [bar], x, h, s, u, v, q.
  double r[8] = {350.0, 5.0, 0.4, 100.0, 0.5, 90.0, 0.002, -100.0};
  for (int k = 0; k < 3; ++k) {
    const int d = digits[k];
    if (d == 1 || d == 2 || d == 3 || d == 8) r[d - 1] = v[k + 1];
  }
  const double pick = v[3];
  if (pick == 0.55) throw std::runtime_error("fake failure");
  if (pick == 0.44) r[2] = 1.5;
  if (pick == 0.33) r[3] = std::nan("");
  int i = 0;
  for (KyvValueNode* o = out; o && i < 8; o = o->next, ++i) o->value = r[i];
  if (pick == 0.77) {
    std::strncpy(text, "fake warning", static_cast<size_t>(text_size));
    *mode = -1;
  } else if (pick == 0.66) {
    std::strncpy(text, "fake error", static_cast<size_t>(text_size));
    *mode = 0;
  }
}
