/* FakeRefp32.c - the recording stand-in for the outside fluid-property
   library (see FakeRefp32.h). */
#include "FakeRefp32.h"

#include <string.h>

#include "kyv_external.h"

#define FAKE_MAX_POSITIONS 200
#define FAKE_MAX_COMPONENTS 20

static FakeRefp32Call calls[FAKE_REFP32_MAX_CALLS];
static int call_count;
/* A separate flag marks each steered position, so 0.0 can be steered too. The reset clears the
   flags and leaves the old values, which are then ignored. */
static double results[FAKE_MAX_POSITIONS];
static int result_set[FAKE_MAX_POSITIONS];
static double masses[FAKE_MAX_COMPONENTS];
static int reply_set[FAKE_REFP32_MAX_CALLS];
static int reply_mode[FAKE_REFP32_MAX_CALLS];
static char reply_text[FAKE_REFP32_MAX_CALLS][KYV_TEXT_SIZE];

void FakeRefp32Reset(void) {
  int j;
  call_count = 0;
  memset(calls, 0, sizeof calls);
  memset(result_set, 0, sizeof result_set);
  memset(reply_set, 0, sizeof reply_set);
  for (j = 0; j < FAKE_MAX_COMPONENTS; ++j) masses[j] = 10.0 * (j + 1);
}

int FakeRefp32CallCount(void) { return call_count; }

const FakeRefp32Call* FakeRefp32GetCall(int i) {
  /* call_count goes on rising after the array is full, so both limits are needed. */
  if (i < 0 || i >= call_count || i >= FAKE_REFP32_MAX_CALLS) return NULL;
  return &calls[i];
}

void FakeRefp32SetResult(int p, double value) {
  if (p < 1 || p > FAKE_MAX_POSITIONS) return;
  results[p - 1] = value;
  result_set[p - 1] = 1;
}

void FakeRefp32SetMolarMass(int j, double mass) {
  if (j >= 1 && j <= FAKE_MAX_COMPONENTS) masses[j - 1] = mass;
}

void FakeRefp32SetReply(int i, int mode, const char* text) {
  if (i < 0 || i >= FAKE_REFP32_MAX_CALLS) return;
  reply_set[i] = 1;
  reply_mode[i] = mode;
  strncpy(reply_text[i], text, KYV_TEXT_MAX);
  reply_text[i][KYV_TEXT_MAX] = '\0';
}

static void Record(const char* text, int text_length, int mode, int n_inputs,
                   const double* inputs, int n_outputs) {
  FakeRefp32Call* call;
  /* Only the stored values are capped; n_inputs keeps the number the caller gave. */
  int n = n_inputs < FAKE_REFP32_MAX_VALUES ? n_inputs : FAKE_REFP32_MAX_VALUES;
  if (call_count >= FAKE_REFP32_MAX_CALLS) return;
  call = &calls[call_count];
  /* The last byte is never written and is zero from the reset, so a cut text still ends properly. */
  strncpy(call->text, text, FAKE_REFP32_TEXT_SIZE - 1);
  call->text_length = text_length;
  call->mode = mode;
  call->n_inputs = n_inputs;
  if (n > 0) memcpy(call->inputs, inputs, (size_t)n * sizeof(double));
  call->n_outputs = n_outputs;
}

static void Answer(int n_inputs, const double* inputs, double* outputs) {
  int p;
  int j;
  /* inputs[0] is the code, which leaves r fractions in inputs[1] to inputs[r]. With fractions 0.6
     and 0.4 and masses 20 and 100, r is 2 and outputs[2] becomes 12 + 40 = 52. */
  int r = n_inputs - 1;
  double mass = 0.0;
  if (inputs[0] == 19.01) {
    for (j = 1; j <= r && j <= FAKE_MAX_COMPONENTS; ++j)
      mass += inputs[j] * masses[j - 1];
    outputs[r] = mass;
    return;
  }
  for (p = 1; p <= FAKE_MAX_POSITIONS; ++p)
    outputs[p - 1] = result_set[p - 1] ? results[p - 1] : 1000.0 + p;
}

void REFP32(char* text, int text_length, int* mode, int* n_inputs,
            const double* inputs, int* n_outputs, double* outputs) {
  /* Taken before the count rises, so a steered reply has the same index as the recorded call. */
  int i = call_count;
  /* Has to come before the increment, because it writes to calls[call_count], and before a reply
     overwrites the text. */
  Record(text, text_length, *mode, *n_inputs, inputs, *n_outputs);
  ++call_count;
  /* Answer may write all FAKE_MAX_POSITIONS values, so a smaller output array is left untouched. */
  if (*mode != -1 && *n_outputs >= FAKE_MAX_POSITIONS)
    Answer(*n_inputs, inputs, outputs);
  *mode = 0;
  /* Comes after Answer, so a steered error still returns with its results filled in. */
  if (i < FAKE_REFP32_MAX_CALLS && reply_set[i]) {
    *mode = reply_mode[i];
    strcpy(text, reply_text[i]);
  }
}
