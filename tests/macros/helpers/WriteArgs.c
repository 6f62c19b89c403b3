/* WriteArgs.c - the program the macro tests RUN: after a short wait it
   writes its arguments after the first, one a line, to the file the first
   names, so that the file appears only when the program is about to end. */
#include <stdio.h>
#include <time.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  struct timespec wait = {0, 200000000};
  nanosleep(&wait, NULL);
  FILE* out = fopen(argv[1], "w");
  if (out == NULL) return 1;
  for (int i = 2; i < argc; ++i) fprintf(out, "%s\n", argv[i]);
  return fclose(out) == 0 ? 0 : 1;
}
