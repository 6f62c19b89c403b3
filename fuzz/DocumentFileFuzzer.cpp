// DocumentFileFuzzer.cpp - a document opened as the program opens it, by
// the extension this target is built for (KYV_FUZZ_EXTENSION: ".KYV",
// ".KYZ" or ".LIB"): the bytes are the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "app/DocumentCommands.h"
#include "files/DocumentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kyv;
  StartFreshProgram();
  DocumentOpenRequest request;
  request.FileName =
      PutScratchFile("input" KYV_FUZZ_EXTENSION, std::span(data, size))
          .string();
  (void)ReadDocumentFile(ProgramSectionTable(), request);
  return 0;
}
