// EquationFile.cpp - reading equation text files.
#include "cli/EquationFile.h"

#include <string_view>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/model/SettingsArea.h"
#include "files/EquationText.h"
#include "files/SeparatorConversion.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"

namespace kyv {

// `text` with CR LF and lone CR turned into "\n".
static std::string NormalizeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    // Skips the LF of a pair so that CR LF gives one line end, not two: "a\r\n\r\nb" becomes
    // "a\n\nb", and a CR that ends the text gives a single "\n".
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

static std::string IoProblem(int io_error, const std::string& name) {
  // The numbered refusals are asked for first; an empty answer means the error is an ordinary one,
  // which the switch below words.
  const std::string refused =
      RefusedReadText(io_error, name, kMaxEquationFileBytes);
  if (!refused.empty()) {
    return "Error " + std::to_string(io_error) + ": " + refused;
  }
  switch (io_error) {
    case kIOFileNotFound:
    case kIOPathNotFound:
      return "No such file or directory";
    case kIOAccessDenied:
      return "Permission denied";
    default:
      return "cannot be read (input/output error " + std::to_string(io_error) +
             ")";
  }
}

// The equation text of the bytes of a file.
static bool TakeEquationText(std::string& bytes, std::string& text,
                             std::string& problem) {
  // The program's own text files end with a zero character and a line end.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    // A zero character is accepted only with nothing but line ends behind it: "x=1\0\r\n" passes
    // and is cut to "x=1", whereas "x\0y" is refused.
    if (bytes.find_first_not_of("\r\n", nul + 1) != std::string::npos) {
      problem = "not a text file";
      return false;
    }
    // This shortens the caller's buffer too, so ReadEquationFile judges the form of the file
    // without its closing mark.
    bytes.resize(nul);
  }
  text = PlainTextToCp1252(bytes);
  const char written = TakeSeparatorPrefix(text);
  text = NormalizeLineEnds(text);
  // Conversion runs only when the text names a separator and it differs from the user's; otherwise
  // the numbers stay as written.
  if (written != 0 && written != SettingsState().DecimalSeparator)
    ConvertDocumentSeparators(text, written);
  return true;
}

bool ReadEquationFile(const std::filesystem::path& file, std::string& text,
                      TextFileForm& form, std::string& problem) {
  // The overload with an error code does not throw. A missing file simply counts as no folder here
  // and gets its message from the read below.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    problem = "Is a directory";
    return false;
  }
  std::string bytes;
  if (const int io_error = ReadWholeFile(file, bytes, kMaxEquationFileBytes);
      io_error != 0) {
    problem = IoProblem(io_error, file.string());
    return false;
  }
  // Has to come before TextFileFormOf, since it trims bytes. On failure form is left as the caller
  // passed it.
  if (!TakeEquationText(bytes, text, problem)) return false;
  form = TextFileFormOf(bytes);
  return true;
}

bool ReadEquationInput(std::string& text, std::string& problem) {
  std::string bytes;
  if (const int io_error = ReadStandardInput(bytes, kMaxEquationFileBytes);
      io_error != 0) {
    problem = IoProblem(io_error, "Standard input");
    return false;
  }
  return TakeEquationText(bytes, text, problem);
}

}  // namespace kyv
