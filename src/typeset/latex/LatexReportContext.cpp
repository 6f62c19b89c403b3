// LatexReportContext.cpp - the delimiter sets and line sinks of a LaTeX
// report run.
#include "typeset/latex/LatexReportContext.h"

#include "core/model/SettingsArea.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {

static constexpr std::string_view kLineEnd = "\r\n";

void MemoryLineSink::WriteLine(std::string_view line) {
  text_ += line;
  text_ += kLineEnd;
}

FileLineSink::FileLineSink(const std::string& path)
    : file_(path, std::ios::binary | std::ios::trunc) {}

void FileLineSink::WriteLine(std::string_view line) {
  file_ << line << kLineEnd;
}

LatexReportContext MakeLatexReportContext() {
  const SettingsArea& g = SettingsState();
  // The character that is not the decimal separator separates numbers.
  const char other = g.DecimalSeparator == ',' ? '.' : ',';
  const std::string tail = std::string("\xC0\r\"");
  LatexReportContext ctx;
  ctx.NameDelimiters = std::string(" =+-*/^{}()") + other + ":;[]" + tail;
  ctx.TermDelimiters = std::string(" =+-*/^") + other + ":;?" + tail;
  ctx.DigitChars = g.DigitChars;
  ctx.DelimiterChars = g.DelimiterChars;
  ctx.OperatorChars = g.OperatorChars;
  // 16-bit entries, one per kind of comment.
  ctx.CommentColours = {Int16GroupAt(g.FormatInfo.CommentColorNo, 0),
                        Int16GroupAt(g.FormatInfo.CommentColorNo, 1)};
  ctx.ArgumentSeparator = g.ArgSeparator;
  ctx.StatementSeparator = g.ListSeparator;
  return ctx;
}

}  // namespace kyv
