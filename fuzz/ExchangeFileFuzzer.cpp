// ExchangeFileFuzzer.cpp - the exchange text (".KYV_") read from memory,
// as an open of such a file reads it.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/model/DocumentArea.h"
#include "files/ExchangeFile.h"

void kyv::FuzzExchangeFile(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  DocumentState().ReadingDocument = true;
  (void)ReadExchangeFile(bytes);
  DocumentState().ReadingDocument = false;
}
