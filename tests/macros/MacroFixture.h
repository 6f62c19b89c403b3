// MacroFixture.h - a started program whose macros run in a folder of the
// test's own, with the values and the log they leave.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "macros/MacroFileStatements.h"
#include "macros/MacroRun.h"

namespace kyv {

class MacroTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    OnErrorLabel() = 0;
    FoundFiles() = MacroFoundFiles{};
    G().WorkingFolder = folder_.path();
  }

  // The lines played as the Macro window plays them.
  MacroOutcome Play(const std::vector<std::string>& lines,
                    MacroHost* host = nullptr) {
    MacroRequest request;
    request.origin = MacroOrigin::MacroWindow;
    request.lines = lines;
    request.folder = folder_.path();
    request.host = host;
    return RunMacro(request);
  }

  // The lines written to `name` in the test's folder and run as a file.
  MacroOutcome RunFile(const std::vector<std::string>& lines,
                       const std::string& name = "m.emf",
                       MacroHost* host = nullptr) {
    std::ofstream out(folder_.path() / name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    MacroRequest request;
    request.origin = MacroOrigin::File;
    request.file = (folder_.path() / name).string();
    request.host = host;
    return RunMacro(request);
  }

  static const VariableRec* Var(const std::string& name) {
    const BlockRec& main = *G().MainBlock;
    const VariableRec* v = VariableAt(main, GetVarNo(main, name));
    ClearError();
    return v;
  }
  static Real Value(const std::string& name) {
    const VariableRec* v = Var(name);
    return v != nullptr ? v->Value : kNotSet;
  }
  // Whether the macros set `name`.
  static bool Assigned(const std::string& name) {
    const VariableRec* v = Var(name);
    return v != nullptr && v->InUse == -4;
  }

  // The lines of the log file `name` in the test's folder.
  std::vector<std::string> Log(const std::string& name = "KYVMacro.log") {
    std::ifstream in(folder_.path() / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Writes `text` to `name` below the test's folder.
  void Touch(const std::string& name, const std::string& text = "") {
    std::ofstream(folder_.path() / name, std::ios::binary) << text;
  }
  // The text of the file `name` below the test's folder.
  std::string TextOf(const std::string& name) {
    std::ifstream in(folder_.path() / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Whether the log `name` holds the line `line`.
  bool Logged(const std::string& line,
              const std::string& name = "KYVMacro.log") {
    for (const std::string& l : Log(name))
      if (l == line) return true;
    return false;
  }

  // The texts of the boxes shown since the last call.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& b : services().boxes) texts.push_back(b.text);
    services().boxes.clear();
    return texts;
  }

  TempDir folder_;
};

}  // namespace kyv
