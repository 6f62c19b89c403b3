// Entry.cpp - the exported list-form procedure NH3H2O.
#include <cstring>

#include "Procedure.h"
#include "kyv_external.h"

namespace {

// strncpy leaves a message that fills the buffer unterminated, so the last byte is set by hand.
// With text_size 10, nine characters and the terminator remain.
void Put(char* text, int text_size, const char* message) {
  if (text_size <= 0) return;
  std::strncpy(text, message, static_cast<std::size_t>(text_size - 1));
  text[text_size - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void NH3H2O(char* text, int text_size, int* mode,
                       const KyvValueNode* inputs, KyvValueNode* outputs) {
  if (*mode == KYV_MODE_SYNTAX) {
    Put(text, text_size,
        "CALL NH3H2O(Code, In1, In2, In3: T, P, x, h, s, u, v, q)");
    return;
  }
  if (*mode == KYV_MODE_OUTPUT_UNITS) {
    Put(text, text_size, "K,bar,kg/kg,kJ/kg,kJ/kg-K,kJ/kg,m^3/kg,kg/kg");
    return;
  }
  if (*mode < 0) return;
  double in[4] = {0.0, 0.0, 0.0, 0.0};
  int n = 0;
  // Counting stops at four nodes, so a longer list passes the check below and its later nodes are
  // not read.
  for (const KyvValueNode* node = inputs; node && n < 4; node = node->next)
    in[n++] = node->value;
  if (n != 4) {
    Put(text, text_size, "NH3H2O needs four inputs: the code and three values.");
    *mode = 0;
    return;
  }
  // The cast truncates towards zero, so half a unit is added away from zero first: 11.9999 becomes
  // 12 and -1.2 becomes -1.
  const nh3h2o::Answer answer =
      nh3h2o::Solve(static_cast<int>(in[0] + (in[0] < 0 ? -0.5 : 0.5)), in[1],
                    in[2], in[3]);
  if (!answer.message.empty()) {
    Put(text, text_size, answer.message.c_str());
    *mode = 0;
    return;
  }
  // The shorter of the two sequences ends the copy. Output nodes beyond the last value keep what
  // they held.
  std::size_t i = 0;
  for (KyvValueNode* node = outputs; node && i < answer.values.size();
       node = node->next, ++i)
    node->value = static_cast<double>(answer.values[i]);
}
