// ExchangeFile.cpp - the ".KYV_" exchange text, written and read line by
// line. Numbers are written with "." whatever the user's convention, so
// that the file reads the same everywhere.
#include "files/ExchangeFile.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <vector>

#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/SettingRanges.h"
#include "core/text/NumberText.h"
#include "files/EquationText.h"
#include "files/TextVariants.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace {

// Turns the current document into lines of text and back. BuildExchangeText writes a heading line,
// a count with the equation lines, a count with the variable lines and a closing zero;
// ReadExchangeFile walks the same sections with one running line index, which TakeCount leaves on
// the first line of a section. Both work on the shared document, editor and settings state, not on
// a document passed in. SplitAtTab eats a variable line from the left, so ReadVariableLine has to
// take the fields in the order VariableLine puts them. A bad count or field reports through Stop
// and passes false up, which ends the read.
constexpr char kExchangeVersion[] = "A1.03";
constexpr std::size_t kUnitsCapacity = 30;
constexpr std::int32_t kExchangeFileDefaultDigits = 3;
constexpr std::int32_t kNumberDigits = 16;
constexpr char kExchangeFileDegreeSign = '\xB0';

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The number must fill the whole trimmed text: "12a" stops the conversion before the end and is
// refused, as are an empty text and a number too large for 32 bits. `value` may be changed even
// when the result is false, so a caller with a default sets it afterwards.
bool ParseWhole(std::string_view text, std::int32_t& value) {
  const std::string digits = Trimmed(text);
  const char* first = digits.data();
  const char* last = first + digits.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && end != first;
}

bool ParseWithSeparator(std::string text, char separator, Real& value) {
  if (separator != '.') {
    // A point in a text read under the comma convention could be a thousands mark, so "1.234,5" is
    // refused instead of being guessed at.
    if (text.find('.') != std::string::npos) return false;
    std::ranges::replace(text, separator, '.');
  }
  std::string_view digits = text;
  // std::from_chars takes a leading minus but no plus, so the plus is taken off first.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return false;
  const char* first = digits.data();
  const char* last = first + digits.size();
  long double v = 0.0L;
  const auto [end, ec] = std::from_chars(first, last, v);
  // "inf" and "nan" are no numbers of a file.
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Unbounded values become the words that ReadBound looks for, since ParseExchangeNumber accepts
// finite numbers only.
std::string ExchangeNumber(Real x) {
  if (x >= kInfinity) return "infinity";
  if (x <= -kInfinity) return "-infinity";
  std::string text =
      FormatNumber(DecForm{DecStyle::FloatDecimal, kNumberDigits}, x);
  // FormatNumber's text may carry the user's separator; with a comma set, "2,5" is turned into
  // "2.5" here.
  const char separator = SettingsState().DecimalSeparator;
  if (separator != '.') std::ranges::replace(text, separator, '.');
  return text;
}

std::string ExchangeFileOperatingSystemText() {
  utsname host{};
  if (uname(&host) != 0) return "Linux";
  std::string text = host.sysname;
  text.push_back(' ');
  text.append(host.release);
  return text;
}

std::string NowText() {
  const std::time_t seconds =
      static_cast<std::time_t>(WindowLinks().clock->UnixSeconds());
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return {};
  // The pattern gives 19 characters for a four-digit year, well within the buffer.
  char text[32];
  const std::size_t n =
      std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
  return std::string(text, n);
}

std::string VariableLine(const VariableRec& v) {
  std::string line = v.Name;
  for (const Real x : {v.Guess, v.Lower, v.Upper}) {
    line.push_back('\t');
    line.append(ExchangeNumber(x));
  }
  line.push_back('\t');
  line.append(v.Units);
  line.push_back('\t');
  // The exchange text knows the E, F and A styles only.
  const DecStyle style = v.DisplayF.Style;
  line.push_back(style == DecStyle::FloatDecimal ||
                         style == DecStyle::FixedDecimal
                     ? StyleLetter(style)
                     : 'A');
  line.push_back('\t');
  line.append(std::to_string(v.DisplayF.Digits));
  // Runs over the finished line, so a degree sign is dropped from the name as well as from the
  // units.
  std::erase(line, kExchangeFileDegreeSign);
  return line;
}

// Splitting at each line feed gives one line more than there are line feeds: an empty text is one
// empty line, and "a\n" is "a" and an empty line. Joining the lines with "\n", as ReadExchangeFile
// does, therefore restores the text, including a line end at its end.
std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(
        start, end == std::string_view::npos ? std::string_view::npos
                                             : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// Stops the read with error 100 and `text` shown; always false.
bool Stop(std::string_view text) {
  SetError(kErrFreeText);
  ErrorState().ErrorText = std::string(text);
  ShowMessageDlg(text, 0, /*sound=*/true);
  return false;
}

bool StopField(std::string_view field, std::string_view what) {
  std::string text(field);
  text.append(what);
  return Stop(text);
}

// The count line at `at`: a whole number of at most the lines left.
bool TakeCount(const std::vector<std::string>& lines, std::size_t& at,
               std::int32_t& count) {
  if (at >= lines.size()) return Stop("The exchange file ends too early");
  // With 10 lines and the count on index 1, at most 8 lines can follow. The test above keeps the
  // unsigned subtraction from wrapping, and this limit lets the callers index their lines without
  // testing again.
  if (!ParseWhole(lines[at], count) || count < 0 ||
      static_cast<std::size_t>(count) > lines.size() - at - 1) {
    return StopField(Trimmed(lines[at]), " is an invalid count");
  }
  ++at;
  return true;
}

bool ReadBound(std::string_view field, std::string_view infinite, Real sign,
               std::string_view what, Real& value) {
  // The word has to be matched before the number is parsed, because the parser refuses infinities.
  // Upper and lower case count the same.
  if (UpperAscii(field) == infinite) {
    value = sign * kInfinity;
    return true;
  }
  if (ParseExchangeNumber(field, value)) return true;
  return StopField(field, what);
}

// Looks at the first character only; an empty field or another letter gives the automatic style.
DecStyle StyleOfLetter(std::string_view field) {
  if (field.starts_with('E')) return DecStyle::FloatDecimal;
  if (field.starts_with('F')) return DecStyle::FixedDecimal;
  return DecStyle::Auto;
}

// Takes its own copy of the line because SplitAtTab uses it up. Fields are stored as they are
// read, so a bad upper bound leaves the new guess and lower bound in place.
bool ReadVariableLine(std::string line, SettingNotes& notes) {
  const std::string name = SplitAtTab(line);
  BlockRec& main = *DocumentState().MainBlock;
  // Variable numbers count from 1 and 0 means not found; a variable just added has the last
  // number, NVars. The vector counts from 0, hence the n - 1 below.
  std::int32_t n = GetVarNo(main, name);
  if (n == 0) {
    if (!IsStoredVariableName(name))
      return StopField(name, " is an invalid name");
    AddVariable(main, name);
    if (HasError()) return false;
    n = main.NVars;
  }
  VariableRec& v = *main.Variable[n - 1];
  // A string variable's guess is the number of a string this file does
  // not hold; it keeps the guess and format a new string variable gets.
  const std::string guess = SplitAtTab(line);
  if (!v.isStringVar && !ParseExchangeNumber(guess, v.Guess))
    return StopField(guess, " is an Invalid guess");
  const std::string lower = SplitAtTab(line);
  if (!ReadBound(lower, "-INFINITY", -1.0L, " is an invalid lower bound",
                 v.Lower)) {
    return false;
  }
  const std::string upper = SplitAtTab(line);
  if (!ReadBound(upper, "INFINITY", 1.0L, " is an invalid upper bound",
                 v.Upper)) {
    return false;
  }
  v.Units = CutText(SplitAtTab(line), kUnitsCapacity);
  // KindLosses.cpp takes this flag as units that an equation sets again; units read from a file
  // are not of that sort.
  v.AutoSetUnits = false;
  const std::string owner = "variable " + name;
  if (!v.isStringVar) {
    v.DisplayF.Style = StyleOfLetter(SplitAtTab(line));
    if (!ParseWhole(SplitAtTab(line), v.DisplayF.Digits))
      v.DisplayF.Digits = kExchangeFileDefaultDigits;
    CheckDisplayFormat(v.DisplayF, owner, notes);
  }
  CheckUnitsText(v.Units, "units of " + owner, notes);
  return true;
}

}  // namespace

std::string SplitAtTab(std::string& line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos) {
    // find_first_not_of gives npos for a blank or empty line; the smaller of that and the size
    // keeps substr within the string.
    std::string first = line.substr(std::min(line.find_first_not_of(' '),
                                             line.size()));
    line.clear();
    return first;
  }
  std::string first = Trimmed(std::string_view(line).substr(0, tab));
  line.erase(0, tab + 1);
  return first;
}

bool ParseExchangeNumber(std::string_view text, Real& value) {
  const std::string digits = Trimmed(text);
  // The point is tried first. "1,5" stops at the comma in the first try and becomes 1.5 in the
  // second.
  return ParseWithSeparator(digits, '.', value) ||
         ParseWithSeparator(digits, ',', value);
}

std::string BuildExchangeText(std::string_view written_at) {
  const std::vector<std::string> text =
      TextLines(WindowLinks().EquationsText.Text);
  std::string out = kExchangeVersion;
  out.append("\t0\t0\t");
  out.append(written_at);
  out.push_back('\t');
  out.append(ExchangeFileOperatingSystemText());
  out.append("\r\n");
  out.append(std::to_string(text.size()));
  out.append("\r\n");
  for (const std::string& line : text) {
    out.append(line);
    out.append("\r\n");
  }
  const BlockRec& main = *DocumentState().MainBlock;
  // Entry 0 of AlphaVar is not used, so the highest index is its size less one.
  const std::int32_t m = std::clamp<std::int32_t>(
      main.NAlphaVar, 0, static_cast<std::int32_t>(main.AlphaVar.size()) - 1);
  out.append(std::to_string(m));
  out.append("\r\n");
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::int32_t n = main.AlphaVar[static_cast<std::size_t>(i)];
    if (n < 1 || n > static_cast<std::int32_t>(main.Variable.size())) continue;
    out.append(VariableLine(*main.Variable[static_cast<std::size_t>(n - 1)]));
    out.append("\r\n");
  }
  // ReadExchangeFile ends after the variable lines and does not look at this one.
  out.append("0\r\n");
  return out;
}

bool WriteExchangeFile(const std::string& file_name) {
  // Cleared so that an error left by an earlier call is not shown as the reason for this failure;
  // when the write sets none, the general message is used.
  errno = 0;
  if (WriteFileAtomically(
          ResolveForWriting(file_name, SettingsState().WorkingFolder),
          BuildExchangeText(NowText()))) {
    return true;
  }
  ShowIOError(errno != 0 ? IoErrorFromErrno(errno) : kIOCannotWrite);
  return false;
}

bool ReadExchangeFile(std::span<const std::uint8_t> bytes) {
  const std::vector<std::string> lines = TextFileLines(std::string_view(
      reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Tested before ResetDocument, so that a file of another kind does not cost the user the open
  // document.
  if (lines.empty() || !lines[0].starts_with('A'))
    return Stop("Not a valid Android file");
  ResetDocument();
  ClearError();
  EquationsTextRec& editor = WindowLinks().EquationsText;
  editor.Text.clear();
  editor.Highlights.clear();
  editor.Modified = false;
  std::size_t at = 1;
  std::int32_t n = 0;
  if (!TakeCount(lines, at, n)) return false;
  for (std::int32_t i = 0; i < n; ++i, ++at) {
    // The separator goes before each line but the first, so the text gets no extra line end.
    if (i > 0) editor.Text.push_back('\n');
    editor.Text.append(lines[at]);
  }
  // FitsEditor has already shown its own error, so Stop is not called on top of it.
  if (!FitsEditor(editor.Text.size())) {
    editor.Text.clear();
    return false;
  }
  std::int32_t m = 0;
  if (!TakeCount(lines, at, m)) return false;
  SettingNotes notes;
  bool read = true;
  for (std::int32_t i = 0; i < m && read; ++i, ++at) {
    read = ReadVariableLine(lines[at], notes);
  }
  // Notes gathered from the variable lines are shown together, also when a bad line ended the
  // loop.
  notes.Show();
  return read;
}

}  // namespace kyv
