/* Syntax.c - a test library (syntax.dll) whose routines answer the request
   for their calling form (mode -1): the function Pipe with
   "y=Pipe(a,b)", the function Mute with an empty text, the list-form
   procedure PipeFlow with "CALL PipeFlow(a,b:c)" and the array-form
   procedure PipeArray with "CALL PipeArray(a:b)". Asked to calculate, each
   gives 1. */
#include <string.h>

#include "kyv_external.h"

void DLFNames(char* buf, int size) { strncpy(buf, "Pipe,Mute", (size_t)size); }
void DLPNames(char* buf, int size) { strncpy(buf, "PipeFlow", (size_t)size); }
void FDLNames(char* buf, int size) {
  strncpy(buf, "PipeArray", (size_t)size);
}

double Pipe(char* text, int size, int* mode, const KyvValueNode* in) {
  (void)in;
  if (*mode == KYV_MODE_SYNTAX) strncpy(text, "y=Pipe(a,b)", (size_t)size);
  return 1.0;
}

double Mute(char* text, int size, int* mode, const KyvValueNode* in) {
  (void)text, (void)size, (void)mode, (void)in;
  return 1.0;
}

void PipeFlow(char* text, int size, int* mode, const KyvValueNode* in,
              KyvValueNode* out) {
  (void)in;
  if (*mode == KYV_MODE_SYNTAX) {
    strncpy(text, "CALL PipeFlow(a,b:c)", (size_t)size);
    return;
  }
  if (out != NULL) out->value = 1.0;
}

void PipeArray(char* text, int length, int* mode, int* n_in,
               const double* in, int* n_out, double* out) {
  (void)length, (void)n_in, (void)in;
  if (*mode == KYV_MODE_SYNTAX) {
    strcpy(text, "CALL PipeArray(a:b)");
    return;
  }
  if (*n_out > 0) out[0] = 1.0;
}
