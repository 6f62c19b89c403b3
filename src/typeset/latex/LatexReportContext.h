// LatexReportContext.h - what every writer of a LaTeX report shares for one
// run: the delimiter sets of the translation, the equation language's
// character sets, the options the report dialog fills, and where the lines
// go (a file or memory, Windows-1252 bytes, each line ended by CR LF).
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// Receives the generated LaTeX line by line.
class LatexLineSink {
 public:
  virtual ~LatexLineSink() = default;
  // Writes `line` and a CR LF.
  virtual void WriteLine(std::string_view line) = 0;
};

// Keeps the lines in memory (the clipboard's text, tests).
class MemoryLineSink : public LatexLineSink {
 public:
  void WriteLine(std::string_view line) override;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;  // every line with its CR LF
};

// Writes the lines to a file, replaced when it exists.
class FileLineSink : public LatexLineSink {
 public:
  explicit FileLineSink(const std::string& path);
  void WriteLine(std::string_view line) override;
  // False when the file could not be opened or a write failed.
  [[nodiscard]] bool Good() const { return file_.good(); }

 private:
  std::ofstream file_;
};

// The choices of the report dialog that the writers read.
struct LatexReportOptions {
  std::int32_t FontSizePt = 10;  // class option, [pt]
  bool LeftJustified = false;    // equations flush left ("fleqn")
  bool Landscape = false;
  bool NumberPages = true;
  // The page geometry as typed (the user's decimal separator), in
  // `MarginUnit`: "in" for inches, anything else centimetres.
  std::string TopMargin = "1.0";
  std::string TextHeight = "9";
  std::string LeftMargin = "1.0";
  std::string TextWidth = "6.5";
  std::string MarginUnit = "in";
  std::string Title;   // as typed; empty for none
  bool Colour = true;  // colour output (always on for the clipboard)
  // The Equations section: "Include line numbers", "One equation per
  // line", "Comments on new line".
  bool EquationNumbers = true;
  bool OneEquationPerLine = true;
  bool CommentsOnNewLine = false;
};

// What the Equations section keeps from one statement to the next; a
// section starts from a fresh one.
struct LatexEquationsState {
  std::int32_t EquationCounter = 0;
  bool SpaceBefore = false;     // "\vspace{0.1 in}" before the next line
  bool Continued = false;       // the last line ended in "&"
  bool IndentNextOnce = false;  // the line a continued one goes on in
  std::string PendingComment;   // an inline comment after the equation
  std::string LineStart;  // written without a line end, before the next line
  std::vector<std::string> StringConstants;
  // Procedural code: the open blocks.
  bool InRoutine = false;
  std::int32_t IfDepth = 0;
  std::int32_t ElseCount = 0;
  std::array<bool, 12> ElseMarks{};
  std::int32_t RepeatDepth = 0;
  std::int32_t DuplicateDepth = 0;
};

struct LatexReportContext {
  // Characters that end a name: " =+-*/^{}()" + C + ":;[]" + chr(192) +
  // CR + '"', where C is "." with a decimal comma and "," otherwise.
  std::string NameDelimiters;
  // Characters that end a term: " =+-*/^" + C + ":;?" + chr(192) + CR +
  // '"'.
  std::string TermDelimiters;
  // The equation language's sets for the user's decimal separator: the
  // digits with the separator, and the characters that end a name.
  std::string DigitChars;
  std::string DelimiterChars;
  std::string OperatorChars;
  char ArgumentSeparator = ',';
  char StatementSeparator = ';';
  LatexReportOptions Options;
  // The display settings' first and second comment colour numbers.
  std::array<std::int32_t, 2> CommentColours{};
  LatexEquationsState Equations;
  LatexLineSink* Sink = nullptr;  // not owned; null until a run opens one
};

// A context with the delimiter sets for the decimal separator of the
// settings and the equation language's character sets of the settings.
LatexReportContext MakeLatexReportContext();

}  // namespace kyv
