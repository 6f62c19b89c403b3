/* kyv_external.h - the calling forms of KYV's external functions and
   procedures: ELF shared objects that KYV loads by name and calls through
   the entries declared here. Plain C, so routines can be written in C, C++
   or Fortran (bind(C)). Values are IEEE doubles; texts are 8-bit,
   zero-terminated, in Windows-1252. */
#ifndef KYV_EXTERNAL_H
#define KYV_EXTERNAL_H

#ifdef __cplusplus
extern "C" {
#endif

/* One value of an argument chain; the last node's next is NULL. */
typedef struct KyvValueNode {
  double value;
  struct KyvValueNode* next;
} KyvValueNode;

/* Size of the buffer a name-list export fills. */
#define KYV_NAME_LIST_SIZE 5001
/* The text buffer holds at least this many bytes (including the zero);
   a routine may write a message of up to KYV_TEXT_MAX characters. */
#define KYV_TEXT_SIZE 256
#define KYV_FUNCTION_TEXT_SIZE 512
#define KYV_TEXT_MAX 255

/* Requests, told apart by *mode on entry. */
#define KYV_MODE_SYNTAX (-1)       /* write an example call into text */
#define KYV_MODE_INPUT_UNITS (-2)  /* units of the inputs, "," or ";" apart */
#define KYV_MODE_OUTPUT_UNITS (-3) /* units of the outputs */

/* Name-list exports "DLFNames", "DLPNames" and "FDLNames" of a library
   holding several routines: write "Name1,Name2,..." into buf. */
typedef void (*KyvNameList)(char* buf, int buf_size);

/* Function (.DLF, or listed in DLFNames). *mode is 1 for a calculation.
   On return: *mode >= 0 with an empty text is success; a text with
   *mode >= 0 is an error message; a text with *mode < 0 is a warning. */
typedef double (*KyvFunction)(char* text, int text_size, int* mode,
                              const KyvValueNode* inputs);

/* Procedure in the list form (.DLP, or listed in DLPNames). The output
   chain has one node per output, each preset to -999. */
typedef void (*KyvProcedure)(char* text, int text_size, int* mode,
                             const KyvValueNode* inputs,
                             KyvValueNode* outputs);

/* Procedure in the array form (.FDL, or listed in FDLNames). text_length
   is the length of the text in text (its buffer holds text_size bytes);
   *mode is 0 for a calculation and on return 0 for success, above 0 an
   error (the text, if any, is its message), below 0 a warning. The
   arrays hold at least 20 values; the outputs are preset to -999. */
typedef void (*KyvArrayProcedure)(char* text, int text_length, int* mode,
                                  int* n_inputs, const double* inputs,
                                  int* n_outputs, double* outputs);

#ifdef __cplusplus
}
#endif

#endif /* KYV_EXTERNAL_H */
