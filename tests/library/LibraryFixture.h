// LibraryFixture.h - a started program whose program and config folders
// are fresh temporary folders, with helpers that write library files.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "library/LibraryLoad.h"
#include "platform/FixedText.h"

namespace kyv::test {

// Gives each test a started program whose folders lie under one temporary directory, so library
// files can be written, loaded and looked up by name. A test usually builds source with Function,
// stores it with Write, passes the path to Load, then reads the global tables through Routine,
// RoutineNames or Value. Those lookups see the shared state behind G(), so their results depend on
// what was loaded or solved before.
class LibraryTest : public ProgramTest {
 protected:
  void SetUp() override {
    // The base runs first, so the folders assigned below replace any it sets. Calling SetUp again
    // within a test keeps the same dirs_, and files written earlier remain.
    ProgramTest::SetUp();
    G().ProgramFolder = dirs_.path() / "prog";
    G().ConfigFolder = dirs_.path() / "config";
    G().WorkingFolder = dirs_.path();
    std::filesystem::create_directories(G().ProgramFolder / "USERLIB");
  }

  std::filesystem::path Dir() const { return dirs_.path(); }
  std::filesystem::path ProgramLib() const {
    return G().ProgramFolder / "USERLIB";
  }
  std::filesystem::path ConfigLib() const {
    return G().ConfigFolder / "USERLIB";
  }

  static std::filesystem::path Write(const std::filesystem::path& file,
                                     const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps "\n" and raw bytes unchanged; the temporary stream closes at the
    // semicolon, so the file is complete before the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  static LibraryLoadOutcome Load(const std::filesystem::path& file) {
    LibraryLoadRequest request;
    request.file = file;
    request.sections = &ProgramSectionTable();
    return LoadUserLibraryFile(request);
  }

  // The routine named `name` (any case), or null.
  static const FuncProcRec* Routine(const std::string& name) {
    const Globals& g = G();
    // Slots count from 1 to NFuncProcs inclusive, and a slot may be null.
    for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
      const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
      if (r && r->UCName == UpperAscii(name)) return r;
    }
    return nullptr;
  }

  // The value of main-program variable `name`; NaN when there is none.
  static double Value(const std::string& name) {
    // Left set to the main block afterwards.
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    // Variable numbers start at 1, so number 1 reads Variable[0]. NaN equals nothing, so a missing
    // name fails an equality check.
    return n > 0 ? static_cast<double>(G().MainBlock->Variable[n - 1]->Value)
                 : std::nan("");
  }

  // The routine names in table order.
  static std::vector<std::string> RoutineNames() {
    std::vector<std::string> names;
    const Globals& g = G();
    for (std::int32_t n = 1; n <= g.NFuncProcs; ++n)
      if (const FuncProcRec* r =
              g.FuncProcTable[static_cast<std::size_t>(n)].get())
        names.push_back(r->Name);
    return names;
  }

  static std::string Function(const std::string& name, const std::string& body) {
    // Function("Half", "x/2") gives "FUNCTION Half(x)", "  Half := x/2" and "END", each ending in
    // a newline, so results can be joined.
    return "FUNCTION " + name + "(x)\n  " + name + " := " + body + "\nEND\n";
  }

  TempDir dirs_;
};

}  // namespace kyv::test
