// WebSolveCliTest.cpp - a web page's calculation end to end: the Diagram
// description of a small document gives its INPUT and OUTPUT lines; its
// equations with the INPUT values become IW_KYV_Eqns.txt, and kyv-cli
// /SOLVEIW_KYV writes every OUTPUT variable to IW_KYV_Solution.csv.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "CliRunner.h"
#include "ProgramFixture.h"
#include "app/DistributableWeb.h"
#include "core/model/VariableRec.h"
#include "platform/FileRead.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The document: P = 2 T + 1 and Q = P / 3; with T = 25, P = 51 and Q = 17
// (by hand).
constexpr char kEquations[] = "P = 2 * T + 1\nQ = P / 3\n";

// Cuts the line at each tab and keeps empty fields, so "a\t\tb" gives "a", "", "b". The text after
// the last tab is pushed too, so even an empty line yields one field and f[0] is valid in the
// caller.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos;
       at = tab + 1)
    fields.push_back(line.substr(at, tab - at));
  fields.push_back(line.substr(at));
  return fields;
}

class WebSolveCliTest : public ProgramTest {
 protected:
  // A second call with the same n overwrites the name and display format of that record. Map nodes
  // do not move on insertion, so references returned earlier stay valid.
  VariableRec& Var(int n, const std::string& name) {
    VariableRec& v = vars_[n];
    v.Name = name;
    v.DisplayF = {DecStyle::FixedDecimal, 0};
    return v;
  }
  // var_no must match a key given to Var(). The form takes ownership and t is null after the move,
  // hence the return through back().
  DiagramTextRec& Text(DiagTextType type, int var_no, std::string text,
                       SmallRect r) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = type;
    t->VarNo = var_no;
    t->theText = std::move(text);
    t->theRect = r;
    form_.TextList.push_back(std::move(t));
    return *form_.TextList.back();
  }
  std::map<int, VariableRec> vars_;
  DiagramFormRec form_;
  TempDir work_;
};

TEST_F(WebSolveCliTest, DescriptionInputsSolveIntoEveryOutput) {
  Var(1, "T");
  Var(2, "P");
  Var(3, "Q");
  Text(DiagTextType::inputvar, 1, "25", {10, 10, 110, 30});
  Text(DiagTextType::outputvar, 2, "P", {10, 40, 110, 60});
  Text(DiagTextType::outputvar, 3, "Q", {10, 70, 110, 90});
  WebDescriptionInput in;
  in.ProgramFile = work_.path() / "pump";
  in.VersionText = "9.944";
  in.ClientWidth = 400;
  in.ClientHeight = 300;
  // Looks up with find, since operator[] would insert a blank record for an unknown number; such a
  // number gives null.
  const WebDescription d =
      DescribeForWeb(in, form_, [this](std::int32_t n) -> const VariableRec* {
        const auto it = vars_.find(n);
        return it == vars_.end() ? nullptr : &it->second;
      });

  // Two equations in three unknowns: the INPUT line closes the system by appending "T = 25".
  std::string equations = kEquations;
  std::vector<std::string> outputs;
  std::size_t at = 0;
  while (at < d.Text.size()) {
    const std::size_t nl = d.Text.find('\n', at);
    // On a last line without a newline, nl - at is very large and substr stops at the end of the
    // text.
    const std::string line = d.Text.substr(at, nl - at);
    at = nl == std::string::npos ? d.Text.size() : nl + 1;
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "INPUT") equations += f[1] + " = " + f[5] + "\n";
    if (f[0] == "OUTPUT") outputs.push_back(f[1]);
  }
  ASSERT_EQ(outputs, (std::vector<std::string>{"P", "Q"})) << d.Text;
  const fs::path folder = work_.path() / "web";
  fs::create_directories(folder);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before kyv-cli reads it.
  std::ofstream(folder / "IW_KYV_Eqns.txt", std::ios::binary) << equations;

  const CliResult r =
      RunKyvCli({"/SOLVEIW_KYV", "--folder", folder.string()}, work_.path());
  EXPECT_EQ(r.status, kSolved) << r.err;
  std::string csv;
  ASSERT_EQ(ReadWholeFile(folder / "IW_KYV_Solution.csv", csv), 0);
  // T is expected as well, though it is an input. The match includes the space and CRLF after each
  // value but not the order of the lines.
  for (const char* line : {"P=51 \r\n", "Q=17 \r\n", "T=25 \r\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line << csv;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
