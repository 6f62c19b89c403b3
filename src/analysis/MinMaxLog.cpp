// MinMaxLog.cpp - the optimisation's log file.
#include "analysis/MinMaxLog.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "platform/FixedText.h"

namespace kyv {

// Digits after the point of a log number: 23 characters less the sign
// place, the leading digit, the point, "E", the exponent's sign and four
// exponent digits.
inline constexpr int kLogFractionDigits = kMinMaxLogField - 9;

std::string LogNumber(Real x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x),
                               std::chars_format::scientific,
                               kLogFractionDigits);
  const std::string text(buf, r.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;  // inf or nan
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = std::to_string(std::abs(exponent));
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
    case DecStyle::SigFigs:
      break;
  }
  return letter + std::to_string(form.Digits);
}

static bool EndsWithUpper(const std::filesystem::path& file,
                          std::string_view ext) {
  const std::string name = UpperAscii(file.filename().string());
  return name.size() >= ext.size() &&
         name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

bool MinMaxLog::OpenFile(const std::filesystem::path& file,
                         MinMaxLogging mode,
                         std::vector<std::int32_t> extra_vars,
                         bool generations, bool append) {
  Close();
  errno = 0;
  out_ = std::make_unique<std::ofstream>(
      file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out_->is_open()) {
    SetWriteError(errno, file.string());
    return false;
  }
  mode_ = mode;
  generations_ = generations;
  extra_vars_ = std::move(extra_vars);
  separator_ = EndsWithUpper(file, ".CSV") ? G().ArgSeparator : '\t';
  return true;
}

bool MinMaxLog::Open(const std::filesystem::path& file, MinMaxLogging mode,
                     const std::vector<MinMaxLogColumn>& columns,
                     std::vector<std::int32_t> extra_vars, bool generations) {
  if (!OpenFile(file, mode, std::move(extra_vars), generations,
                /*append=*/false))
    return false;
  WriteHeader(columns, EndsWithUpper(file, ".TXT"));
  return true;
}

bool MinMaxLog::Append(const std::filesystem::path& file, MinMaxLogging mode,
                       std::vector<std::int32_t> extra_vars,
                       bool generations) {
  return OpenFile(file, mode, std::move(extra_vars), generations,
                  /*append=*/true);
}

// `columns`: the objective, the independent variables, then the extra
// variables.
void MinMaxLog::WriteHeader(const std::vector<MinMaxLogColumn>& columns,
                            bool lookup_text) {
  if (lookup_text) {
    const std::size_t count = columns.size() + (generations_ ? 2 : 1);
    std::string n = std::to_string(count);
    n.insert(n.begin(), '-');
    *out_ << n << '\t' << n << '\n';
    for (const MinMaxLogColumn& c : columns) {
      *out_ << LogFormatCode(c.form) << ' ' << c.name;
      if (!c.units.empty()) *out_ << " [" << c.units << ']';
      *out_ << '\n';
    }
    *out_ << "F0 Function Calls\n";
    if (generations_) *out_ << "F0 Generation\n";
  } else {
    for (const MinMaxLogColumn& c : columns) *out_ << c.name << separator_;
    *out_ << "Function Calls";
    if (generations_) *out_ << separator_ << "Generation";
    *out_ << '\n';
  }
  out_->flush();
}

void MinMaxLog::WriteRun(std::int32_t run) {
  if (!out_ || !out_->is_open()) return;
  *out_ << "Run " << run << '\n';
  out_->flush();
}

void MinMaxLog::WriteLine(Real objective, bool failed,
                          std::span<const Real> values, std::int32_t calls,
                          std::int32_t generation) {
  if (!out_ || !out_->is_open()) return;
  *out_ << (failed ? std::string(kDidNotConverge) : LogNumber(objective))
       << separator_;
  for (const Real v : values) *out_ << LogNumber(v) << separator_;
  const BlockRec& main = *G().MainBlock;
  for (const std::int32_t n : extra_vars_) {
    const VariableRec* v = VariableAt(main, n);
    *out_ << LogNumber(v ? v->Value : 0.0L) << separator_;
  }
  *out_ << calls;
  if (generations_) *out_ << separator_ << generation;
  *out_ << '\n';
  out_->flush();
}

void MinMaxLog::Close() {
  out_.reset();
}

}  // namespace kyv
