// LatexSettings.cpp - the settings file of the LaTeX report dialog: its
// lines as written, the restore that stops at the first line it cannot
// read, and where the file is read from and written to.
#include "reports/latex/LatexSettings.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/settings/ConfigFolders.h"
#include "platform/FileRead.h"

namespace kyv {

static constexpr int kLatexSettingsWarningBox = 4;  // message box kind
static constexpr std::string_view kVersionLine =
    "1   //Version number: do not change";

// Each flag takes exactly two characters, so the flags of a line stand at positions 1, 3, 5 and so
// on, where the reader looks for them with CharIs.
static std::string Flag(bool on) { return on ? "1 " : "0 "; }

// The order of the lines is the file format: ApplyLine reads line n in its case n. A line added,
// dropped or moved here needs the same change there.
std::vector<std::string> LatexSettingsLines(const LatexDialogValues& v) {
  std::vector<std::string> lines;
  lines.emplace_back(kVersionLine);
  lines.push_back(v.pdfLatexEXE);
  lines.push_back(v.FileName);
  lines.push_back(v.Title);
  lines.push_back(v.DiagramWidth + " " + v.DiagramUnit);
  lines.push_back(Flag(v.doEquations) + Flag(v.LineNumbers) +
                  Flag(v.OneEquationPerLine) + Flag(v.CommentsOnNewLine) +
                  Flag(v.LeftJustified));
  // The reader skips the first two characters of this line, so the window count is written but not
  // restored; the columns are.
  lines.push_back(std::to_string(v.NSolnWindows) + " " +
                  std::to_string(v.SolutionColumns));
  // The leading "1 " fills the two characters that the reader skips with FromThird, so it must
  // stay.
  lines.push_back("1 " + std::to_string(v.ArrayColumns));
  lines.push_back(std::to_string(v.ParametricColumns));
  lines.push_back(std::to_string(v.LookupColumns));
  lines.push_back(std::to_string(v.IntegralColumns));
  lines.push_back(v.PlotWidth + " " + v.PlotUnit);
  lines.push_back(std::to_string(v.FontSize) + " " + Flag(v.Colour) +
                  Flag(v.NumberPages) + std::to_string(v.JpgQuality));
  // The unit comes first and is read back as exactly two characters. The "L" is written for
  // landscape alone; otherwise the line ends with the top margin.
  lines.push_back(v.MarginUnit + " " + v.TextWidth + " " + v.TextHeight +
                  " " + v.LeftMargin + " " + v.TopMargin +
                  (v.Landscape ? " L" : ""));
  lines.push_back(Flag(v.CreatePdf) + Flag(v.ShowPdf) +
                  Flag(v.DeleteTexAndPictures));
  return lines;
}

static std::string_view LatexSettingsTrimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Takes off a CR too, so a line that kept half of its CR LF still compares and converts properly.
static std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

static std::string_view Trim(std::string_view s) {
  return LatexSettingsTrimLeft(TrimRight(s));
}

// A whole number filling `text` but for blanks around it.
static std::optional<std::int32_t> WholeNumber(std::string_view text) {
  // from_chars accepts neither leading blanks nor a "+", so both are taken off first. " +12 "
  // gives 12, while "12x", an empty text or a number too large for 32 bits gives nothing.
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return n;
}

// Positions count from 1. One past the end of the line gives false, so a flag that a short line
// lacks reads as not set.
static bool CharIs(std::string_view s, std::size_t pos1, char c) {
  return pos1 >= 1 && pos1 <= s.size() && s[pos1 - 1] == c;
}

// The length test is needed because substr(2) throws on a line shorter than two characters.
static std::string_view FromThird(std::string_view s) {
  return s.size() > 2 ? s.substr(2) : std::string_view();
}

// A width line: the number before the first blank, the unit after it.
static void ApplyWidth(std::string_view line, std::string& width,
                       std::string& unit) {
  // "5.0 in" gives the width "5.0" and the unit "in". A line without a blank sets the width and
  // leaves the unit as it was.
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    width = std::string(TrimRight(line));
    return;
  }
  width = std::string(line.substr(0, blank));
  unit = std::string(Trim(line.substr(blank + 1)));
}

static void ApplyEquationFlags(std::string_view line, LatexDialogValues& v) {
  line = LatexSettingsTrimLeft(line);
  // A "0" can switch the equations off, but a "1" does not switch them on: the caller's value
  // stays. The four flags after it are overwritten in any case.
  if (CharIs(line, 1, '0')) v.doEquations = false;
  v.LineNumbers = CharIs(line, 3, '1');
  v.OneEquationPerLine = CharIs(line, 5, '1');
  v.CommentsOnNewLine = CharIs(line, 7, '1');
  v.LeftJustified = CharIs(line, 9, '1');
}

// Font size, colour, page numbers and quality; false for a line that holds
// no number where one is expected.
static bool ApplyDocumentLine(std::string_view line, LatexDialogValues& v) {
  // The font size takes the first two characters, so "9 " and "12" both work. What follows starts
  // at the third character, less any blanks.
  const auto size = WholeNumber(TrimRight(line.substr(0, 2)));
  if (!size) return false;
  v.FontSize = std::clamp(*size, kMinFontSize, kMaxFontSize);
  std::string_view rest = LatexSettingsTrimLeft(FromThird(line));
  // These two values and the quality of 75 below hold for a line that ends after the font size:
  // "12" alone gives no colour, numbered pages and quality 75.
  v.Colour = false;
  v.NumberPages = true;
  for (int step = 1; step <= 3 && rest.size() > 2; ++step) {
    if (step == 1) v.Colour = rest[0] == '1';
    if (step == 2) v.NumberPages = rest[0] != '0';
    rest.remove_prefix(2);
  }
  if (Trim(rest).empty()) {
    v.JpgQuality = 75;
    return true;
  }
  const auto quality = WholeNumber(rest);
  if (!quality) return false;
  v.JpgQuality = std::clamp(*quality, kMinJpgQuality, kMaxJpgQuality);
  return true;
}

// The next word of `rest` up to a blank, taken off it with the blank.
static std::string TakeWord(std::string_view& rest) {
  // With no blank left, the whole rest is the word and `rest` becomes empty, so further calls
  // return empty words. Two blanks in a row also give an empty word.
  const std::size_t blank = rest.find(' ');
  const std::string word(rest.substr(0, blank));
  rest = blank == std::string_view::npos ? std::string_view()
                                         : rest.substr(blank + 1);
  return word;
}

static void ApplyMarginsLine(std::string_view stored, char decimal_separator,
                             LatexDialogValues& v) {
  std::string line(LatexSettingsTrimLeft(TrimRight(stored)));
  // The file may come from a setting with the other decimal sign. With a point in use, "6,5"
  // becomes "6.5"; with a comma in use, the change goes the other way.
  const char other = decimal_separator == ',' ? '.' : ',';
  std::replace(line.begin(), line.end(), other, decimal_separator);
  // The unit is two characters and the numbers start at the fourth. "in 6.5 9.0 1.0 1.2 L" gives
  // "in", width 6.5, height 9.0, left 1.0, top 1.2, and leaves "L" in `rest`.
  v.MarginUnit = line.substr(0, std::min<std::size_t>(2, line.size()));
  std::string_view rest = line.size() > 3 ? std::string_view(line).substr(3)
                                          : std::string_view();
  v.TextWidth = TakeWord(rest);
  v.TextHeight = TakeWord(rest);
  v.LeftMargin = TakeWord(rest);
  v.TopMargin = TakeWord(rest);
  // The stored width and height are already those of the landscape page.
  if (!rest.empty() && rest.front() == 'L') v.Landscape = true;
}

// A number out of range is moved to the nearest limit and accepted; only text that is no whole
// number rejects the line, and then `columns` keeps its value.
static bool ApplyColumns(std::string_view text, std::int32_t low,
                         std::int32_t high, std::int32_t& columns) {
  const auto n = WholeNumber(text);
  if (!n) return false;
  columns = std::clamp(*n, low, high);
  return true;
}

// Lets the integral line carry a field before its number: "1 4" gives "4". The line as written
// here has no blank and is returned whole.
static std::string_view AfterFirstBlank(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

// Applies line `n` (1-based); false when it cannot be read.
static bool ApplyLine(int n, std::string_view line, char decimal_separator,
                      LatexDialogValues& v) {
  switch (n) {
    case 1:
      // Asks only that a whole number stands before the "//"; its value is not compared with
      // anything.
      return WholeNumber(line.substr(0, line.find("//"))).has_value();
    case 2:
      v.pdfLatexEXE = std::string(TrimRight(line));
      return true;
    case 3:
      return true;  // compared by the caller
    case 4:
      v.Title = std::string(TrimRight(line));
      return true;
    case 5:
      ApplyWidth(line, v.DiagramWidth, v.DiagramUnit);
      return true;
    case 6:
      ApplyEquationFlags(line, v);
      return true;
    case 7:
      return ApplyColumns(FromThird(line), kMinSolutionColumns,
                          kMaxSolutionColumns, v.SolutionColumns);
    case 8:
      return ApplyColumns(FromThird(line), kMinTableColumns, kMaxTableColumns,
                          v.ArrayColumns);
    case 9:
      return ApplyColumns(line, kMinTableColumns, kMaxTableColumns,
                          v.ParametricColumns);
    case 10:
      return ApplyColumns(line, kMinTableColumns, kMaxTableColumns,
                          v.LookupColumns);
    case 11:
      return ApplyColumns(AfterFirstBlank(line), kMinTableColumns,
                          kMaxTableColumns, v.IntegralColumns);
    case 12:
      ApplyWidth(line, v.PlotWidth, v.PlotUnit);
      return true;
    case 13:
      return ApplyDocumentLine(line, v);
    case 14:
      ApplyMarginsLine(line, decimal_separator, v);
      return true;
    case 15:
      v.CreatePdf = CharIs(line, 1, '1');
      v.ShowPdf = CharIs(line, 3, '1');
      // A line too short to hold the third flag leaves the present choice alone, whereas the two
      // flags before it then read as off.
      if (line.size() >= 5) v.DeleteTexAndPictures = CharIs(line, 5, '1');
      return true;
    default:
      return true;
  }
}

int ApplyLatexSettingsLines(const std::vector<std::string>& lines,
                            char decimal_separator, LatexDialogValues& v) {
  bool title_applies = false;
  for (int n = 1; n <= kLatexSettingsLines; ++n) {
    if (static_cast<std::size_t>(n) > lines.size()) return n;
    const std::string_view line = lines[n - 1];
    // The stored title belongs to the stored file name only.
    if (n == 3) title_applies = TrimRight(line) == v.FileName;
    if (n == 4 && !title_applies) continue;
    if (!ApplyLine(n, line, decimal_separator, v)) return n;
  }
  return 0;
}

static std::string SettingsStoredName() {
  return (SettingsState().ProgramFolder / std::string(kLatexSettingsFile))
      .string();
}

// False means that a line was rejected and the warning shown. No settings file, or one that cannot
// be read, counts as success and leaves `v` as the caller filled it.
bool ReadLatexSettings(LatexDialogValues& v) {
  const auto file = SettingsFileForReading(SettingsStoredName());
  if (!file) return true;
  std::string bytes;
  if (ReadWholeFile(*file, bytes) != 0) return true;
  const int bad = ApplyLatexSettingsLines(
      SplitTextLines(bytes), SettingsState().DecimalSeparator, v);
  if (bad == 0) return true;
  ErrorStateRec& e = ErrorState();
  // Emptied first so that no argument of an earlier message remains, and filled before the message
  // text is fetched.
  e.MessageArgs = {};
  e.MessageArgs[0] = std::to_string(bad);
  e.MessageArgs[1] = file->string();
  ShowMessageDlg(GetMessageText(kMsgLatexSettingsLine),
                 kLatexSettingsWarningBox,
                 /*sound=*/false);
  return false;
}

// Each line ends in CR LF, the last one too. `text` has to live until the write returns, because
// the bytes passed are a view of it.
int WriteLatexSettings(const LatexDialogValues& v) {
  std::string text;
  for (const std::string& line : LatexSettingsLines(v)) text += line + "\r\n";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return WriteSettingsFile(SettingsFileForWriting(SettingsStoredName()),
                           {bytes, text.size()});
}

}  // namespace kyv
