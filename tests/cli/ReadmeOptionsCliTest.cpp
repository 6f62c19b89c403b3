// ReadmeOptionsCliTest.cpp - kyv-cli --help and README's table of options
// name the same options and switches, and kyv-cli takes every one of them:
// neither list can keep an option that is gone or miss one that came.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "CliDocumentFixture.h"
#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The options and switches in `text`: "--name", "-o", "/SWITCH", "--".
std::set<std::string> OptionWords(const std::string& text) {
  static const std::regex word(R"((^|[\s`,])(--[a-z][a-z-]*|--|-[a-z]|/[A-Z][A-Z_]+)(?=[\s`=,]|$))");
  std::set<std::string> words;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
       it != std::sregex_iterator(); ++it)
    words.insert((*it)[2]);
  return words;
}

// The options --help lists, each with whether it takes a value: the first
// column of its "Options:" and "Switches" lists (the explanations are
// indented further).
std::map<std::string, bool> HelpOptions(const std::string& help) {
  std::map<std::string, bool> options;
  std::istringstream in(help);
  std::string line;
  bool in_list = false;
  while (std::getline(in, line)) {
    if (line == "Options:" || line.starts_with("Switches")) {
      in_list = true;
      continue;
    }
    if (line.empty() || !line.starts_with(" ")) {
      in_list = false;
      continue;
    }
    const std::size_t text = line.find_first_not_of(' ');
    if (!in_list || text > 6) continue;
    const std::string first = line.substr(text, line.find("  ", text) - text);
    for (const std::string& w : OptionWords(first))
      options[w] = first.find(w + "=") != std::string::npos;
  }
  return options;
}

// The first column of README's table of options.
std::set<std::string> ReadmeOptions() {
  std::ifstream in(fs::path(KYV_DOCS_DIR).parent_path() / "README.md");
  std::set<std::string> options;
  std::string line;
  bool in_cli = false;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) in_cli = line == "## kyv-cli";
    if (!in_cli || !line.starts_with("| `")) continue;
    for (const std::string& w : OptionWords(line.substr(1, line.find(" |", 1))))
      options.insert(w);
  }
  return options;
}

TEST(ReadmeOptions, HelpAndReadmeListTheSameOptionsAndKyvCliTakesThem) {
  TempDir work;
  const CliResult help = RunKyvCli({"--help"}, work.path());
  ASSERT_EQ(help.status, kSolved);
  const std::map<std::string, bool> listed = HelpOptions(help.out);
  // Some that must be there, so that a broken reading cannot pass.
  for (const char* o : {"-o", "--output", "--curvefit", "/SOLVETABLE", "--"})
    ASSERT_TRUE(listed.contains(o)) << o << " not read from --help";
  const std::set<std::string> readme = ReadmeOptions();
  for (const auto& [o, value] : listed)
    EXPECT_TRUE(readme.contains(o)) << "in --help, not in README: " << o;
  for (const std::string& o : readme)
    EXPECT_TRUE(listed.contains(o)) << "in README, not in --help: " << o;
  // Each option is one of kyv-cli's: a word it does not know is refused
  // as such, whatever its value. (A switch is a word of the command line.)
  for (const auto& [o, value] : listed) {
    if (o.starts_with("/") || o == "--help" || o == "-h" || o == "--version")
      continue;
    const std::string arg = value ? o + "=x" : o;
    const CliResult r = RunKyvCli({arg, "missing.txt"}, work.path());
    EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << arg << "\n"
                                                                << r.err;
  }
  const CliResult bogus = RunKyvCli({"--bogus", "missing.txt"}, work.path());
  EXPECT_NE(bogus.err.find("unknown option"), std::string::npos) << bogus.err;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
