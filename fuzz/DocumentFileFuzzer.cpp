// DocumentFileFuzzer.cpp - a document opened as the program opens it, by
// its extension (".KYV", ".KYZ" or ".LIB"): the bytes are the file.
#include "FuzzTargets.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/DocumentCommands.h"
#include "files/DocumentReader.h"

void kyv::FuzzDocumentFile(std::span<const std::uint8_t> bytes,
                           std::string_view extension) {
  StartFreshProgram();
  DocumentOpenRequest request;
  request.FileName =
      PutScratchFile("input" + std::string(extension), bytes).string();
  (void)ReadDocumentFile(ProgramSectionTable(), request);
}
