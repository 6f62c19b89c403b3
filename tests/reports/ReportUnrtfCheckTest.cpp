// ReportUnrtfCheckTest.cpp - an outside check of the Report's RTF: unrtf
// reads what the writer makes of a report with references, and its plain
// text holds the report's visible text and the references' values in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/VariableRec.h"
#include "reports/ReportReferences.h"
#include "reports/ReportRtf.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The error_code overload turns a failed lookup into false instead of an exception, so the test is
// skipped rather than broken.
bool HasUnrtf() {
  std::error_code ec;
  return fs::exists("/usr/bin/unrtf", ec);
}

// unrtf's plain text of `rtf`.
std::string UnrtfText(const std::string& rtf, const fs::path& dir) {
  const fs::path file = dir / "report.rtf";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before unrtf opens it.
  std::ofstream(file, std::ios::binary) << rtf;
  const std::string command =
      "/usr/bin/unrtf --text '" + file.string() + "' 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened gives empty text, and the caller's first search then fails.
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class ReportUnrtfCheck : public ProgramTest {};

TEST_F(ReportUnrtfCheck, PlainTextHoldsTextAndValuesInOrder) {
  if (!HasUnrtf()) GTEST_SKIP() << "unrtf is not installed";
  SetEquations("Pressure = 101.3\nMass = 2.5\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError());
  G().CurrentBlock = G().MainBlock;
  const std::int32_t p = GetVarNo("Pressure");
  const std::int32_t m = GetVarNo("Mass");
  for (const auto& [n, value, units] :
       {std::tuple{p, 101.3L, "kPa"}, std::tuple{m, 2.5L, "kg"}}) {
    // Variable numbers count from 1 and the block's list from 0, hence n - 1.
    VariableRec& v = *G().MainBlock->Variable[static_cast<std::size_t>(n - 1)];
    v.Value = value;
    v.Units = units;
    v.InUse = 1;
  }
  const std::string rtf_in =
      "{\\rtf1\\ansi Ambient pressure is \\b high\\b0 : \\par\r\n"
      "and the sample weighs \\par\r\nEnd of report.}";
  LoadReportRtf({rtf_in.begin(), rtf_in.end()});
  // The later reference first, so that the earlier place stays put.
  const std::string first = "Ambient pressure is high: ";
  const std::string second = "and the sample weighs ";
  // Positions count characters of visible text, with one for the paragraph mark: 26 + 1 + 22 = 49,
  // the end of the second paragraph. Type 3 shows name, value and units; type 2 below shows value
  // and units.
  ASSERT_TRUE(InsertVarRef(
      static_cast<std::int32_t>(first.size() + 1 + second.size()), 3, m,
      false));
  ASSERT_TRUE(
      InsertVarRef(static_cast<std::int32_t>(first.size()), 2, p, false));
  CreateVarInfoList();
  UpdateReport();

  TempDir dir;
  const std::string text =
      UnrtfText(WriteReportRtf(ReportState().Doc), dir.path());
  // Each search starts one character past the start of the previous find, so the pieces must
  // appear in this order. What unrtf puts between them, such as line breaks or signs around the
  // bold word, is not compared.
  std::size_t at = 0;
  for (const char* piece : {"Ambient pressure is", "high", "101.3 [kPa]",
                            "and the sample weighs", "Mass=2.5 [kg]",
                            "End of report."}) {
    SCOPED_TRACE(piece);
    const std::size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << text;
    at = found + 1;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
