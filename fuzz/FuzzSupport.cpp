// FuzzSupport.cpp - the fresh program and the scratch folder of a fuzz
// target.
#include "FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "app/CalculationCommands.h"
#include "app/ProgramInit.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"

namespace kyv {

namespace fs = std::filesystem;

// Memory-backed when the system has it: an input costs no disk write.
static fs::path ScratchParent() {
  // The error_code overloads keep a failed lookup from throwing; a missing or unwritable folder
  // just falls through to the system's temporary folder.
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  if (fs::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0) return shm;
  return fs::temp_directory_path(ec);
}

static void RemoveScratchFolder() {
  std::error_code ec;
  fs::remove_all(ScratchFolder(), ec);
}

const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    // mkdtemp replaces the X characters in place, so after the call the same string holds the name
    // of the folder it made.
    std::string pattern = (ScratchParent() / "kyv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("kyv fuzz: scratch folder");
      std::abort();
    }
    return fs::path(pattern);
  }();
  // Registered only once, and after the path above is constructed, so at exit the handler runs
  // before that path is destroyed and can still read it.
  static const bool removed_at_exit = std::atexit(RemoveScratchFolder) == 0;
  (void)removed_at_exit;
  return folder;
}

fs::path PutScratchFile(std::string_view name,
                        std::span<const std::uint8_t> bytes) {
  const fs::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, because buffered bytes may fail to reach the file only when they are
  // flushed.
  if (!out) {
    std::perror(file.c_str());
    std::abort();
  }
  return file;
}

ScriptedServices& StartFreshProgram() {
  auto owned = std::make_unique<ScriptedServices>();
  // Taken before the ownership goes to ResetGlobals, because the caller still needs to reach the
  // services.
  ScriptedServices& services = *owned;
  ResetGlobals(std::move(owned), std::make_unique<ManualClock>());
  Globals& g = G();
  g.ProgramFolder = kyv::SourceDataFolder();
  g.ConfigFolder = ScratchFolder() / "config";
  g.DecimalSeparator = '.';
  g.ThousandSeparator = ',';
  InitializeProgram();
  // Set after InitializeProgram, so these two values hold whatever the start-up put there.
  g.WorkingFolder = ScratchFolder();
  g.NativeLibraries = NativeLibraryPolicy::Refuse;
  return services;
}

void CompileFuzzDocument(const char* equations) {
  WindowLinks().EquationsText.Text = equations;
  WindowLinks().EquationsText.Modified = true;
  (void)RunCheckFormatCommand();
  ClearError();
}

}  // namespace kyv
