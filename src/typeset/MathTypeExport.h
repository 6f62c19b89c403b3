// MathTypeExport.h - the Formatted Equations window's copies for other
// programs: "Copy as LaTeX" (the selection's text through the LaTeX
// translator) and "Copy as MathType" (each equation's LaTeX converted to
// the outside equation editor's binary format, MTEF 5, and handed to the
// editor through a link), and the decoder of the editor's text-encoded
// equation data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

class FormattedPage;

// The clipboard type of the editor's equation data.
inline constexpr char kMimeMathTypeEf[] = "application/x-kyv-mathtype-ef";

// The most bytes an equation's data may take, preamble included.
inline constexpr std::size_t kMtefBufferSize = 5000;

// The preamble every equation's data starts with.
const std::array<std::uint8_t, 191>& MtefPreamble();

enum class MtefStatus {
  Converted,
  TooComplicated,  // more than kMtefBufferSize bytes or 100 open constructs
  Failed,          // a "\right" without its "\left", or an unknown fence
};

// The MTEF data of one equation's LaTeX (as Copy as LaTeX makes it): the
// preamble and the equation's records. On any status but Converted
// `mtef` holds nothing.
MtefStatus LatexToMtef(std::string_view latex, std::vector<std::uint8_t>& mtef);

// The byte values of the editor's text-encoded equation data, each
// followed by a blank.
std::string DecodeMathTypeClipboard(std::string_view text);

// Turns the selection's text into LaTeX with the report's commands
// expanded.
class LatexTranslator {
 public:
  virtual ~LatexTranslator() = default;
  // `buffer`: the item texts, each ended by CR LF, then two NULs.
  virtual std::string Translate(std::string_view buffer) = 0;
};

// The outside equation editor.
class MathTypeLink {
 public:
  virtual ~MathTypeLink() = default;
  // False when the editor is not installed.
  virtual bool Located() = 0;
  // The editor's own form of the equation whose MTEF data is `mtef`;
  // empty when it produced none.
  virtual std::vector<std::uint8_t> Transform(
      std::span<const std::uint8_t> mtef) = 0;
};

// The link on systems without the editor: never located.
class AbsentMathTypeLink : public MathTypeLink {
 public:
  bool Located() override { return false; }
  std::vector<std::uint8_t> Transform(std::span<const std::uint8_t>) override {
    return {};
  }
};

// What a copy leaves for the clipboard, set once by the window.
struct EquationCopy {
  std::string Latex;  // Copy as LaTeX: the text
  // Copy as MathType: the editor's equations in selection order.
  std::vector<std::vector<std::uint8_t>> Equations;
};

// The selected items' texts as the translator takes them, every selection
// cleared.
std::string SelectedEquationsBuffer(FormattedPage& page);

// Copy as LaTeX of the page's selection.
EquationCopy CopyAsLatex(FormattedPage& page, LatexTranslator& translator);

// Copy as MathType of the page's selection: each selected equation
// translated alone, converted and handed to the editor. "Mathtype was not
// located" is shown once when the editor is missing; message 156 for an
// equation too complicated; question 157 for one the editor did not take,
// No ending the copy.
EquationCopy CopyAsMathType(FormattedPage& page, LatexTranslator& translator,
                            MathTypeLink& link);

// Rich text holding `equations` as embedded objects, each followed by a
// blank line: what a copy of several equations leaves.
std::string EquationsRichText(
    const std::vector<std::vector<std::uint8_t>>& equations);

}  // namespace kyv
