/* FakeRefp32.h - a stand-in for the outside fluid-property library, built
   as REFP32.so. It records every call of its entry REFP32 and answers from
   fixed values; the tests read and steer it through the functions below,
   which they look up in the same loaded copy. */
#ifndef KYV_FAKE_REFP32_H
#define KYV_FAKE_REFP32_H

#ifdef __cplusplus
extern "C" {
#endif

#define FAKE_REFP32_MAX_CALLS 16
#define FAKE_REFP32_MAX_VALUES 64
#define FAKE_REFP32_TEXT_SIZE 512

/* What one call of REFP32 was given. */
typedef struct FakeRefp32Call {
  char text[FAKE_REFP32_TEXT_SIZE]; /* the text buffer on entry */
  int text_length;                  /* the length argument */
  int mode;                         /* *mode on entry */
  int n_inputs;                     /* *n_inputs on entry */
  double inputs[FAKE_REFP32_MAX_VALUES];
  int n_outputs; /* *n_outputs on entry */
} FakeRefp32Call;

/* Answers, unless steered otherwise: the set-up call (mode -1) and every
   calculation return mode 0. A calculation with code 19.01 puts the molar
   mass sum(x_j M_j) of the composition x_1..x_r it was given at result
   position r + 1, with M_j from FakeRefp32SetMolarMass (default 10 j);
   any other fills result position p (1-based) with 1000 + p. */

/* Forgets the calls and every steering. */
typedef void (*FakeRefp32ResetFn)(void);
/* Number of calls since the reset, and the i-th (0-based) of them. */
typedef int (*FakeRefp32CallCountFn)(void);
typedef const FakeRefp32Call* (*FakeRefp32GetCallFn)(int i);
/* Result position p (1-based) of calculations other than 19.01 holds
   `value`. */
typedef void (*FakeRefp32SetResultFn)(int p, double value);
/* The molar mass of component j (1-based). */
typedef void (*FakeRefp32SetMolarMassFn)(int j, double mass);
/* Call i (0-based) returns mode `mode` and writes `text`. */
typedef void (*FakeRefp32SetReplyFn)(int i, int mode, const char* text);

#ifdef __cplusplus
}
#endif

#endif /* KYV_FAKE_REFP32_H */
