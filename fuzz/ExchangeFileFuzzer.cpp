// ExchangeFileFuzzer.cpp - the exchange text (".KYV_") read from memory,
// as an open of such a file reads it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/model/DocumentArea.h"
#include "files/ExchangeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kyv;
  StartFreshProgram();
  DocumentState().ReadingDocument = true;
  (void)ReadExchangeFile(std::span(data, size));
  DocumentState().ReadingDocument = false;
  return 0;
}
