// MakeNasaDat.cpp - the build step that writes NASA.DAT from the NASA
// Glenn coefficients: make-nasa-dat <thermo.inp> <NASA.DAT>.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "NasaThermoInp.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-nasa-dat THERMO.INP NASA.DAT\n");
    return 2;
  }
  std::string text;
  if (kyv::ReadWholeFile(argv[1], text) != 0) {
    std::fprintf(stderr, "make-nasa-dat: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<kyv::NASARec> species;
  std::string error;
  if (!kyv::ParseThermoInp(text, species, error)) {
    std::fprintf(stderr, "make-nasa-dat: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::vector<std::uint8_t> bytes = kyv::NasaDatBytes(species);
  const std::filesystem::path target = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  // Several build trees may write the same file at once: each renames a
  // complete file over it.
  if (!kyv::WriteFileAtomically(
          target, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size()))) {
    std::fprintf(stderr, "make-nasa-dat: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
