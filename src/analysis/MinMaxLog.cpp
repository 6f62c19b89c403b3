// MinMaxLog.cpp - the optimisation's log file.
#include "analysis/MinMaxLog.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

// Digits after the point of a log number: 23 characters less the sign
// place, the leading digit, the point, "E", the exponent's sign and four
// exponent digits.
inline constexpr int kLogFractionDigits = kMinMaxLogField - 9;

// Formats the magnitude first and puts the sign and exponent on by hand, because to_chars gives a
// lower-case "e" and as few as two exponent digits. For -1234.5 the text is
// "1.23450000000000e+03", which becomes "-1.23450000000000E+0003", 23 characters.
std::string LogNumber(Real x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x),
                               std::chars_format::scientific,
                               kLogFractionDigits);
  const std::string text(buf, r.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;  // inf or nan
  // atoi takes the exponent's sign along with its digits, so "+03" gives 3 and "-12" gives -12.
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = std::to_string(std::abs(exponent));
  // The size is tested before the subtraction since 4 - size is unsigned and would wrap round for
  // a longer exponent. 3 becomes "0003"; four digits or more stay as they are.
  digits.insert(0, digits.size() < 4 ? 4 - digits.size() : 0, '0');
  // Built by appending: GCC 12 misreads the chained "+" as an overlap.
  std::string out(1, std::signbit(x) ? '-' : ' ');
  out.append(text, 0, e);
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  out.append(digits);
  return out;
}

std::string LogFormatCode(const DecForm& form) {
  std::string letter;
  switch (form.Style) {
    case DecStyle::FloatDecimal:
      letter = "E";
      break;
    case DecStyle::FixedDecimal:
      letter = "F";
      break;
    case DecStyle::NoShow:
      letter = "N";
      break;
    case DecStyle::Auto:
      letter = "A";
      break;
    case DecStyle::StrVar:
      letter = "S";
      break;
    case DecStyle::EngDecimal:
      letter = "G";
      break;
    case DecStyle::TimeForm:
      letter = "T";
      break;
    // No letter goes with this style, so the code is the bare digit count, such as "4".
    case DecStyle::SigFigs:
      break;
  }
  return letter + std::to_string(form.Digits);
}

// `ext` must be given in upper case: only the file's name is converted, so "run.csv" and "RUN.CSV"
// both match ".CSV".
static bool EndsWithUpper(const std::filesystem::path& file,
                          std::string_view ext) {
  const std::string name = UpperAscii(file.filename().string());
  return name.size() >= ext.size() &&
         name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// A log that table runs add to keeps the lines already there.
bool MinMaxLog::OpenFile(const std::filesystem::path& file, MinMaxLogging mode,
                         std::vector<std::int32_t> extra_vars, bool generations,
                         bool append,
                         const std::vector<MinMaxLogColumn>& columns) {
  // A log still open is closed first, or its descriptor would be lost when fd_ is overwritten.
  Close();
  // This and the separator must be set before HeaderText runs, which reads both.
  generations_ = generations;
  separator_ = EndsWithUpper(file, ".CSV") ? G().ArgSeparator : '\t';
  std::string start;
  int io = 0;
  if (append) io = ReadWholeFile(file, start, kMaxTableFileBytes);
  // Appending to a file that does not exist yet starts an empty one, without a header.
  if (io == kIOFileNotFound) io = 0;
  if (!append) start = HeaderText(columns, EndsWithUpper(file, ".TXT"));
  errno = 0;
  // After any other read error the file is not replaced, so lines that could not be read back are
  // not lost.
  fd_ = io == 0 ? ReplaceWithOpenFile(file, start) : -1;
  if (fd_ < 0) {
    SetWriteError(errno, file.string());
    return false;
  }
  mode_ = mode;
  extra_vars_ = std::move(extra_vars);
  return true;
}

bool MinMaxLog::Open(const std::filesystem::path& file, MinMaxLogging mode,
                     const std::vector<MinMaxLogColumn>& columns,
                     std::vector<std::int32_t> extra_vars, bool generations) {
  return OpenFile(file, mode, std::move(extra_vars), generations,
                  /*append=*/false, columns);
}

bool MinMaxLog::Append(const std::filesystem::path& file, MinMaxLogging mode,
                       std::vector<std::int32_t> extra_vars,
                       bool generations) {
  return OpenFile(file, mode, std::move(extra_vars), generations,
                  /*append=*/true, {});
}

// `columns`: the objective, the independent variables, then the extra
// variables.
std::string MinMaxLog::HeaderText(const std::vector<MinMaxLogColumn>& columns,
                                  bool lookup_text) const {
  std::string out;
  if (lookup_text) {
    // The two extra entries are the call count and, if kept, the generation. Three columns with
    // generations give 5, and the first line is "-5", a tab and "-5".
    const std::size_t count = columns.size() + (generations_ ? 2 : 1);
    std::string n = std::to_string(count);
    n.insert(n.begin(), '-');
    out += n + '\t' + n + '\n';
    for (const MinMaxLogColumn& c : columns) {
      out += LogFormatCode(c.form) + ' ' + c.name;
      if (!c.units.empty()) out += " [" + c.units + ']';
      out += '\n';
    }
    out += "F0 Function Calls\n";
    if (generations_) out += "F0 Generation\n";
    return out;
  }
  // A separator follows each name, the last one too, because "Function Calls" comes next.
  for (const MinMaxLogColumn& c : columns) {
    out += c.name;
    out += separator_;
  }
  out += "Function Calls";
  if (generations_) {
    out += separator_;
    out += "Generation";
  }
  out += '\n';
  return out;
}

// write may take only part of the text, so the loop goes on with what is left. An interrupted call
// is repeated; any other failure drops the rest and leaves the log open.
void MinMaxLog::Put(std::string_view text) {
  while (fd_ >= 0 && !text.empty()) {
    const ssize_t n = write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void MinMaxLog::WriteRun(std::int32_t run) {
  Put("Run " + std::to_string(run) + '\n');
}

void MinMaxLog::WriteLine(Real objective, bool failed,
                          std::span<const Real> values, std::int32_t calls,
                          std::int32_t generation) {
  // With no log open nothing is built and the main block is not touched, so callers need not ask
  // IsOpen first.
  if (fd_ < 0) return;
  std::string line =
      failed ? std::string(kDidNotConverge) : LogNumber(objective);
  line += separator_;
  for (const Real v : values) {
    line += LogNumber(v);
    line += separator_;
  }
  const BlockRec& main = *G().MainBlock;
  for (const std::int32_t n : extra_vars_) {
    // A number with no variable behind it is written as zero, which keeps the later columns in
    // their places.
    const VariableRec* v = VariableAt(main, n);
    line += LogNumber(v ? v->Value : 0.0L);
    line += separator_;
  }
  line += std::to_string(calls);
  if (generations_) {
    line += separator_;
    line += std::to_string(generation);
  }
  line += '\n';
  Put(line);
}

void MinMaxLog::Close() {
  if (fd_ >= 0) close(fd_);
  // The -1 makes a second Close do nothing, as when the destructor follows an explicit call.
  fd_ = -1;
}

}  // namespace kyv
