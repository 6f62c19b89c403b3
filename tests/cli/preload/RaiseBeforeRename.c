/* RaiseBeforeRename.c - preloaded into kyv-cli by the tests of a save cut
   short: before a file is renamed onto a name that ends in
   KYV_TEST_RAISE_TARGET, the process sends itself signal
   KYV_TEST_RAISE_SIGNAL; then the C library renames as usual. The bytes of
   the save are written by then, so the signal comes mid-save every time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*RenameFunction)(const char*, const char*);

static int EndsWith(const char* text, const char* tail) {
  const size_t n = strlen(text);
  const size_t m = strlen(tail);
  return n >= m && strcmp(text + n - m, tail) == 0;
}

int rename(const char* from, const char* to) {
  const char* target = getenv("KYV_TEST_RAISE_TARGET");
  const char* sig = getenv("KYV_TEST_RAISE_SIGNAL");
  if (target != NULL && sig != NULL && EndsWith(to, target)) raise(atoi(sig));
  const RenameFunction next = (RenameFunction)dlsym(RTLD_NEXT, "rename");
  return next(from, to);
}
