// CheckedModelsCliTest.cpp - every worked example of examples/ and every
// model of the user's guide (docs/*.md) solved by kyv-cli and compared with
// the expected values written beside it, one case per example and per
// guide model. The examples are solved once more under a decimal-comma
// locale: their separator mark must make that no difference.
//
// An example is an equation text (.txt) or a document (.XPT, .KYV) whose
// equations end with a comment
//   {Expected (relative tolerance R[; absolute tolerance A])
//   name=value [units]
//   }
// and begin with the line {$DS.}, then "{NAME.txt - " and its purpose; a
// line "Expected values: SOURCE." names where the values come from. A
// line "Run: kyv-cli ARGUMENTS NAME" gives the command that solves it
// (else kyv-cli NAME): with /SOLVETABLE the expected names are table
// cells, name[k] for the k-th run printed; with --export-plots=DIR the
// pictures go to a folder of the test's, and "plotN.svg=text; text" asks
// for a picture that shows those texts (its axis titles) and draws a
// curve. A guide model is a fenced block marked kyv; the next block marked
// output before the next model holds its solution lines, optionally
// headed by a tolerance line as above without "{Expected ", or the line
// "Error N: ..." when it must fail with error N. A block marked "kyv NAME",
// "xpt NAME" or "file NAME" is a file the guide shows (an equation text,
// an .XPT export, any other), not solved by itself; a block marked
// "kyv-cli ARGUMENTS" is a command run as written on such files, and the
// output block after it holds what it prints. A guide model is solved in
// a folder of its own that holds the other files of docs/, the data files
// the guide shows beside its models, and the guide's named files before
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CliDocumentFixture.h"
#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// What a guide model is compared at when its output block says nothing:
// kyv-cli's printed digits are written out in full there.
constexpr double kGuideRelative = 1E-6;
constexpr double kGuideAbsolute = 1E-12;
constexpr char kSeparatorMark[] = "{$DS.}";
constexpr char kCommaLocale[] = "de_DE.UTF-8";

struct ExpectedLine {
  std::string name;
  std::string value;  // as written, units and all
};

struct ModelCase {
  std::string id;  // the test's name: file and line
  fs::path file;
  int line = 0;           // of the model's first line in the file
  bool guide = false;     // solved from `model`, else the file itself
  bool decimal_comma = false;
  std::string model;
  double relative = kGuideRelative;
  double absolute = kGuideAbsolute;
  int error = 0;          // the error it must stop with; 0: a solution
  std::vector<std::string> args;  // of kyv-cli, before the file
  // A guide command's files: name and text, and its own arguments whole.
  std::vector<std::pair<std::string, std::string>> files;
  bool command = false;
  std::vector<ExpectedLine> expected;
  std::string problem;    // what is wrong with the file's own layout
};

void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << c.file.string() << ":" << c.line;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool ParseReal(const std::string& text, double& value) {
  const std::string t = Trimmed(text);
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size();
}

// "(relative tolerance R[; absolute tolerance A])"; false when `text` is
// not of that form.
bool ParseTolerances(const std::string& text, ModelCase& c) {
  static const std::string kRelative = "(relative tolerance ";
  static const std::string kAbsolute = "; absolute tolerance ";
  if (!text.starts_with(kRelative) || !text.ends_with(")")) return false;
  std::string inner =
      text.substr(kRelative.size(), text.size() - kRelative.size() - 1);
  const std::size_t semi = inner.find(kAbsolute);
  c.absolute = 0.0;
  if (semi != std::string::npos) {
    if (!ParseReal(inner.substr(semi + kAbsolute.size()), c.absolute)) {
      return false;
    }
    inner.resize(semi);
  }
  return ParseReal(inner, c.relative);
}

// One "name=value" line into `c`; false when it has no name.
bool AddExpected(const std::string& line, ModelCase& c) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  c.expected.push_back({Trimmed(line.substr(0, eq)), line.substr(eq + 1)});
  return true;
}

std::string CaseId(const fs::path& file, int line) {
  std::string id = file.filename().string();
  if (line > 0) id += "_line_" + std::to_string(line);
  for (char& ch : id) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return id;
}

// The files of `folder` with `extension`, or all of them for "".
std::vector<fs::path> FilesIn(const char* folder, const char* extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() &&
        (*extension == '\0' || entry.path().extension() == extension)) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The words of a command line: blanks part them but inside quotes, and
// the quotes go ("--minmax=\"MINIMIZE f x\"" is one word).
std::vector<std::string> CommandWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  char quote = 0;
  bool any = false;
  for (const char ch : line) {
    if (quote != 0 && ch == quote) {
      quote = 0;
    } else if (quote == 0 && (ch == '"' || ch == '\'')) {
      quote = ch;
      any = true;
    } else if (quote == 0 && (ch == ' ' || ch == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += ch;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// The equations of an .XPT: a count line after the settings, then the
// lines.
std::vector<std::string> XptEquationLines(const fs::path& file) {
  constexpr std::size_t kSettingsLines = 37;
  const std::vector<std::string> lines = Lines(file);
  std::size_t count = 0;
  if (lines.size() <= kSettingsLines) return {};
  const std::string& n = lines[kSettingsLines];
  std::from_chars(n.data(), n.data() + n.size(), count);
  const std::size_t first = kSettingsLines + 1;
  if (count > lines.size() - first) return {};
  return {lines.begin() + static_cast<std::ptrdiff_t>(first),
          lines.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

bool IsDocument(const fs::path& file) { return file.extension() != ".txt"; }

void ReadExampleLines(const std::vector<std::string>& lines, ModelCase& c) {
  const fs::path& file = c.file;
  if (lines.empty() || lines[0] != kSeparatorMark) {
    c.problem = "the first line is not " + std::string(kSeparatorMark);
    return;
  }
  // The reader learns what the file is for and whence its answers come.
  const std::string purpose = "{" + file.filename().string() + " - ";
  if (lines.size() < 2 || !lines[1].starts_with(purpose)) {
    c.problem = "the second line does not begin \"" + purpose + "\"";
    return;
  }
  if (std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Expected values:") != std::string::npos;
      })) {
    c.problem = "no line \"Expected values: SOURCE.\" names the source";
    return;
  }
  static const std::string kRun = "Run: kyv-cli ";
  for (const std::string& l : lines) {
    const std::size_t at = l.find(kRun);
    if (at == std::string::npos) continue;
    c.args = CommandWords(l.substr(at + kRun.size()));
    if (c.args.empty() || c.args.back() != file.filename().string()) {
      c.problem = "the Run: line does not end with the file's name";
      return;
    }
    c.args.pop_back();
  }
  static const std::string kHead = "{Expected ";
  std::size_t head = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(kHead)) head = i;
  }
  if (head == lines.size() ||
      !ParseTolerances(lines[head].substr(kHead.size()), c)) {
    c.problem = "no line \"{Expected (relative tolerance X)\"";
    return;
  }
  c.line = static_cast<int>(head) + 1;
  std::size_t i = head + 1;
  for (; i < lines.size() && lines[i] != "}"; ++i) {
    if (Trimmed(lines[i]).empty()) continue;
    if (!AddExpected(lines[i], c)) {
      c.problem = "line " + std::to_string(i + 1) + " is not name=value";
      return;
    }
  }
  if (i == lines.size()) {
    c.problem = "the expected values have no closing \"}\" line";
  } else if (c.expected.empty()) {
    c.problem = "no expected values";
  }
  for (++i; c.problem.empty() && i < lines.size(); ++i) {
    if (!Trimmed(lines[i]).empty()) {
      c.problem = "text after the expected values, line " + std::to_string(i + 1);
    }
  }
}

// An example; a .KYV is read in the test itself, through kyv-cli.
ModelCase ReadExample(const fs::path& file) {
  ModelCase c;
  c.file = file;
  c.id = CaseId(file, 0);
  c.relative = 0.0;
  c.absolute = 0.0;
  if (file.extension() == ".KYV") return c;
  ReadExampleLines(
      file.extension() == ".XPT" ? XptEquationLines(file) : Lines(file), c);
  return c;
}

// Fills `c` from the lines of an output block.
void ReadOutputBlock(const std::vector<std::string>& block, int first_line,
                     ModelCase& c) {
  std::size_t i = 0;
  if (!block.empty() && block[0].starts_with("(")) {
    if (!ParseTolerances(Trimmed(block[0]), c)) {
      c.problem = "line " + std::to_string(first_line) +
                  " is no \"(relative tolerance X)\"";
      return;
    }
    ++i;
  }
  if (i < block.size() && block[i].starts_with("Error ")) {
    const std::string& e = block[i];
    const char* digits = e.data() + 6;
    const auto [end, ec] = std::from_chars(digits, e.data() + e.size(), c.error);
    if (ec != std::errc() || c.error <= 0) {
      c.problem = "line " + std::to_string(first_line + static_cast<int>(i)) +
                  " names no error number";
    }
    return;
  }
  for (; i < block.size(); ++i) {
    if (Trimmed(block[i]).empty()) continue;
    if (!AddExpected(block[i], c)) {
      c.problem = "line " + std::to_string(first_line + static_cast<int>(i)) +
                  " is not name=value";
      return;
    }
  }
}

void ReadGuide(const fs::path& file, std::vector<ModelCase>& cases) {
  const std::vector<std::string> lines = Lines(file);
  ModelCase* open_model = nullptr;  // the last model, while it lacks output
  std::vector<std::pair<std::string, std::string>> files;  // named blocks
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("```")) continue;
    const std::string info = Trimmed(lines[i].substr(3));
    const int first = static_cast<int>(i) + 2;  // the block's first line
    std::vector<std::string> block;
    for (++i; i < lines.size() && !lines[i].starts_with("```"); ++i) {
      block.push_back(lines[i]);
    }
    const std::vector<std::string> words = CommandWords(info);
    if (words.size() == 2 &&
        (words[0] == "kyv" || words[0] == "xpt" || words[0] == "file")) {
      std::string text = words[0] == "kyv" ? std::string(kSeparatorMark) + "\n" : "";
      for (const std::string& l : block) text += l + "\n";
      files.emplace_back(words[1], text);
    } else if (words.size() > 1 && words[0] == "kyv-cli") {
      ModelCase c;
      c.file = file;
      c.guide = true;
      c.command = true;
      c.line = first - 1;
      c.id = CaseId(file, c.line);
      c.args.assign(words.begin() + 1, words.end());
      c.files = files;
      cases.push_back(c);
      open_model = &cases.back();
    } else if (info == "kyv") {
      ModelCase c;
      c.file = file;
      c.guide = true;
      c.line = first;
      c.id = CaseId(file, first);
      for (const std::string& l : block) c.model += l + "\n";
      cases.push_back(c);
      open_model = &cases.back();
    } else if (info == "output" && open_model != nullptr) {
      ReadOutputBlock(block, first, *open_model);
      open_model = nullptr;
    }
  }
}

std::vector<ModelCase> ExampleCases(bool decimal_comma) {
  std::vector<ModelCase> cases;
  for (const char* kind : {".txt", ".XPT", ".KYV"}) {
    for (const fs::path& file : FilesIn(KYV_EXAMPLES_DIR, kind)) {
      cases.push_back(ReadExample(file));
      cases.back().decimal_comma = decimal_comma;
    }
  }
  return cases;
}

std::vector<ModelCase> GuideCases() {
  std::vector<ModelCase> cases;
  for (const fs::path& file : FilesIn(KYV_DOCS_DIR, ".md")) {
    ReadGuide(file, cases);
  }
  return cases;
}

// The folder holding the decimal-comma locale test.sh builds; empty when
// there is none.
std::string CommaLocaleFolder() {
  const char* locpath = std::getenv("LOCPATH");
  for (const char* folder : {locpath, KYV_TEST_LOCALE_DIR}) {
    if (folder == nullptr) continue;
    std::error_code ec;
    if (fs::is_directory(fs::path(folder) / kCommaLocale, ec)) return folder;
  }
  return {};
}

// The solution lines of kyv-cli: name -> value text, units left out.
std::map<std::string, std::string> SolutionLines(const std::string& out) {
  std::map<std::string, std::string> values;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    values[name] = line.substr(eq + 1);
  }
  return values;
}

// `value` without the units in brackets at its end.
std::string WithoutUnits(const std::string& value) {
  std::string v = Trimmed(value);
  if (v.ends_with("]")) {
    const std::size_t open = v.rfind(" [");
    if (open != std::string::npos) v = Trimmed(v.substr(0, open));
  }
  return v;
}

// `text` cut into numbers and the text between them ("3+4*i": 3, "+", 4,
// "*i"); a sign belongs to a number only at the start. `decimal` is the
// decimal separator kyv-cli printed with.
void SplitNumbers(const std::string& text, char decimal,
                  std::vector<double>& numbers, std::vector<std::string>& rest) {
  std::string between;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    if (i == 0 && (text[j] == '-' || text[j] == '+')) ++j;
    const std::size_t digits = j;
    while (j < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == decimal)) {
      ++j;
    }
    if (j == digits || !std::isdigit(static_cast<unsigned char>(text[digits]))) {
      between += text[i++];
      continue;
    }
    if (j < text.size() && (text[j] == 'E' || text[j] == 'e')) {
      std::size_t k = j + 1;
      if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
      if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
        j = k;
      }
    }
    std::string number = text.substr(i, j - i);
    std::replace(number.begin(), number.end(), decimal, '.');
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    rest.push_back(between);
    between.clear();
    numbers.push_back(value);
    i = j;
  }
  rest.push_back(between);
}

// The cells of the table /SOLVETABLE printed: NAME[run] -> value text,
// the titles without their units.
std::map<std::string, std::string> TableCells(const std::string& out) {
  std::map<std::string, std::string> cells;
  std::istringstream in(out);
  std::string line;
  std::vector<std::string> names;
  int run = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '\t');)
      fields.push_back(field);
    if (names.empty()) {
      for (std::string& title : fields) {
        title = WithoutUnits(title);
        std::transform(title.begin(), title.end(), title.begin(),
                       [](unsigned char ch) { return std::toupper(ch); });
        names.push_back(title);
      }
      continue;
    }
    ++run;
    for (std::size_t k = 0; k < fields.size() && k < names.size(); ++k)
      cells[names[k] + "[" + std::to_string(run) + "]"] = fields[k];
  }
  return cells;
}

// A plot picture shows each of `texts` ("a; b") and draws a curve: a path
// of five points or more.
void ExpectPicture(const fs::path& file, const std::string& texts) {
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good()) << file.string() << " was not written";
  const std::string svg((std::istreambuf_iterator<char>(in)),
                        std::istreambuf_iterator<char>());
  const std::regex text(R"(<text[^>]*>\s*([^<]*?)\s*</text>)");
  std::vector<std::string> shown;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
       it != std::sregex_iterator(); ++it)
    shown.push_back((*it)[1]);
  std::istringstream wanted(texts);
  for (std::string t; std::getline(wanted, t, ';');) {
    t = Trimmed(t);
    EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end())
        << "no text \"" << t << "\" in " << file.string();
  }
  const std::regex path("<path[^>]*d=\"([^\"]*)\"");
  const std::regex point(R"(-?[0-9.]+[ ,]-?[0-9.]+)");
  std::size_t longest = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path);
       it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[1];
    longest = std::max<std::size_t>(
        longest, static_cast<std::size_t>(std::distance(
                     std::sregex_iterator(d.begin(), d.end(), point),
                     std::sregex_iterator())));
  }
  EXPECT_GE(longest, 5u) << "no curve in " << file.string();
}

class CheckedModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(CheckedModel, SolvesToItsExpectedValues) {
  ModelCase c = GetParam();
  TempDir work;
  if (c.file.extension() == ".KYV" && !c.guide) {
    // Its equations, as kyv-cli saves them as a text.
    const fs::path text = work.path() / "equations.txt";
    (void)RunKyvCli({"--save-as=" + text.string(), c.file.string()},
                    work.path());
    std::vector<std::string> lines = Lines(text);
    // The mark the document kept goes on a line of its own, then a blank.
    if (lines.size() > 1 && lines[1].empty()) lines.erase(lines.begin() + 1);
    ReadExampleLines(lines, c);
  }
  ASSERT_TRUE(c.problem.empty()) << c.file.string() << ": " << c.problem;
  CliStreams streams;
  char decimal = '.';
  if (c.decimal_comma) {
    const std::string folder = CommaLocaleFolder();
    if (folder.empty()) {
      GTEST_SKIP() << "no " << kCommaLocale << " locale folder (test.sh builds "
                   << KYV_TEST_LOCALE_DIR << ")";
    }
    streams.environment = {"LOCPATH=" + folder,
                           std::string("LC_ALL=") + kCommaLocale};
    // Without the locale in force this run would prove nothing.
    const fs::path probe = work.path() / "probe.txt";
    WriteBytes(probe, "x = 1,5*2\n");
    const CliResult p = RunKyvCli({probe.string()}, work.path(), streams);
    ASSERT_EQ(p.out, "x=3\n\n") << "the decimal-comma locale is not in force\n"
                                << p.err;
    decimal = ',';
  }
  fs::path file = c.file;
  if (c.guide) {
    // Beside the model, the data files the guide's text shows beside it.
    for (const fs::path& data : FilesIn(KYV_DOCS_DIR, "")) {
      if (data.extension() != ".md") {
        fs::copy_file(data, work.path() / data.filename());
      }
    }
    for (const auto& [name, text] : c.files) WriteBytes(work.path() / name, text);
    file = work.path() / "model.txt";
    if (!c.command) WriteBytes(file, std::string(kSeparatorMark) + "\n" + c.model);
  }
  std::vector<std::string> args;
  bool table = false;
  const fs::path plots = work.path() / "plots";
  for (const std::string& a : c.args) {
    table = table || a == "/SOLVETABLE";
    if (a.starts_with("--export-plots=")) {
      fs::create_directory(plots);
      args.push_back("--export-plots=" + plots.string());
    } else if (c.command && fs::exists(work.path() / a)) {
      args.push_back((work.path() / a).string());  // a file of the folder
    } else if (const std::size_t eq = a.find('=');
               c.command && a.starts_with("--") && eq != std::string::npos &&
               fs::exists(work.path() / a.substr(eq + 1))) {
      args.push_back(a.substr(0, eq + 1) +
                     (work.path() / a.substr(eq + 1)).string());
    } else {
      args.push_back(a);
    }
  }
  if (!c.command) args.push_back(file.string());
  const CliResult r = RunKyvCli(args, work.path(), streams);
  if (c.error != 0) {
    EXPECT_EQ(r.status, kFailed) << r.out;
    EXPECT_NE(r.err.find("Error " + std::to_string(c.error) + ":"),
              std::string::npos)
        << r.err;
    return;
  }
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, std::string> got =
      table ? TableCells(r.out) : SolutionLines(r.out);
  for (const ExpectedLine& e : c.expected) {
    SCOPED_TRACE(e.name + "=" + e.value);
    std::string key = e.name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    if (key.ends_with(".SVG")) {
#ifdef KYV_CLI_PLOTS
      ExpectPicture(plots / e.name, e.value);
#endif
      continue;
    }
    const auto found = got.find(key);
    ASSERT_NE(found, got.end()) << "not in the solution:\n" << r.out;
    const std::string want = WithoutUnits(e.value);
    const std::string have = WithoutUnits(found->second);
    if (key.ends_with("$")) {
      const bool quoted =
          want.size() >= 2 && want.front() == '\'' && want.back() == '\'';
      EXPECT_EQ(have, quoted ? want.substr(1, want.size() - 2) : want);
      continue;
    }
    std::vector<double> want_numbers, have_numbers;
    std::vector<std::string> want_rest, have_rest;
    SplitNumbers(want, '.', want_numbers, want_rest);
    SplitNumbers(have, decimal, have_numbers, have_rest);
    ASSERT_EQ(have_rest, want_rest) << "kyv-cli printed " << found->second;
    ASSERT_FALSE(want_numbers.empty()) << "no number to compare";
    for (std::size_t k = 0; k < want_numbers.size(); ++k) {
      const double allowed =
          std::max(c.relative * std::fabs(want_numbers[k]), c.absolute);
      EXPECT_LE(std::fabs(have_numbers[k] - want_numbers[k]), allowed)
          << "kyv-cli printed " << found->second;
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<ModelCase>& info) {
  return info.param.id;
}

INSTANTIATE_TEST_SUITE_P(Examples, CheckedModel,
                         ::testing::ValuesIn(ExampleCases(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(ExamplesDecimalComma, CheckedModel,
                         ::testing::ValuesIn(ExampleCases(true)), CaseName);
INSTANTIATE_TEST_SUITE_P(Guide, CheckedModel, ::testing::ValuesIn(GuideCases()),
                         CaseName);

}  // namespace
}  // namespace kyv
