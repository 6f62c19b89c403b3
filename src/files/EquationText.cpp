// EquationText.cpp - between the stored equation text and the Equations
// text model.
#include "files/EquationText.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "files/RichText.h"
#include "platform/Cp1252.h"

namespace kyv {

// A text of exactly the limit still fits. A longer one sets the error and shows its message here,
// so the caller only has to stop.
bool FitsEditor(std::size_t characters) {
  if (characters <= static_cast<std::size_t>(kEditorCharacterLimit))
    return true;
  SetError(kErrEditorCharacterLimit, kEditorCharacterLimitText);
  ShowMessageDlg(GetMessageText(kErrEditorCharacterLimit), /*kind=*/1,
                 /*sound=*/true);
  return false;
}

// Removes the mark from the front of the text and returns its separator, the character at index 4:
// the comma in "{$DS,}". A result of 0 means there was no mark and the text is untouched.
char TakeSeparatorPrefix(std::string& stored) {
  if (!stored.starts_with("{$DS") || stored.size() < kSeparatorPrefixBytes) {
    return 0;
  }
  const char separator = stored[4];
  stored.erase(0, kSeparatorPrefixBytes);
  return separator;
}

static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first line break decides for the whole file: "a\r\nb\nc" gives "\r\n". A text without a
// break gets "\n", and a return as the very last character counts as a lone one.
static std::string FirstLineEnd(std::string_view stored) {
  const std::size_t at = stored.find_first_of("\r\n");
  if (at == std::string_view::npos || stored[at] == '\n') return "\n";
  return stored.substr(at + 1).starts_with('\n') ? "\r\n" : "\r";
}

TextFileForm TakeTextFileForm(std::string_view file_bytes, bool marked,
                              std::string& stored) {
  TextFileForm form;
  // Judged on the raw file bytes, since the stored text is already converted to Windows-1252.
  form.Utf8 = IsValidUtf8(file_bytes);
  form.ByteOrderMark = form.Utf8 && file_bytes.starts_with(kByteOrderMark);
  form.SeparatorMark = marked;
  form.MarkOwnLine = false;
  const std::string_view text = stored;
  // Must precede the erase below: the view points into the stored text, and the break after the
  // mark may be the first one. The search ends at a NUL, where StoredTextToModel ends the text
  // too.
  form.LineEnd = FirstLineEnd(text.substr(0, text.find('\0')));
  if (marked) {
    std::size_t line_end = 0;
    if (stored.starts_with("\r\n")) {
      line_end = 2;
    } else if (stored.starts_with('\n') || stored.starts_with('\r')) {
      line_end = 1;
    }
    // A break right behind the mark belongs to the mark's line. It is removed so that the text
    // does not open with an empty line, and PlainTextFileBytes puts it back.
    form.MarkOwnLine = line_end > 0;
    stored.erase(0, line_end);
  }
  return form;
}

TextFileForm TextFileFormOf(std::string_view file_bytes) {
  std::string stored = PlainTextToCp1252(file_bytes);
  const bool marked = TakeSeparatorPrefix(stored) != 0;
  return TakeTextFileForm(file_bytes, marked, stored);
}

std::string PlainTextFileBytes(std::string_view text, char separator,
                               const TextFileForm& form) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 16);
  if (form.SeparatorMark) {
    out.append("{$DS");
    out.push_back(separator);
    out.push_back('}');
    if (form.MarkOwnLine) out.append(form.LineEnd);
  }
  for (const char c : text) {
    if (c == '\n') {
      out.append(form.LineEnd);
      continue;
    }
    out.push_back(c);
  }
  if (!form.Utf8) return out;
  // The byte order mark is added outside the conversion, which would otherwise treat its three
  // bytes as Windows-1252 characters.
  std::string utf8 = form.ByteOrderMark ? std::string(kByteOrderMark) : "";
  return utf8 + Cp1252ToUtf8(out);
}

void DropTrailingEmptyLines(std::string& stored) {
  static constexpr std::size_t kMinimumLength = 50;
  // The two line ends are looked for just before the final byte, which is kept whatever it is.
  // Each pass removes one of them, so 60 bytes become 58. The minimum length also keeps the
  // subtraction from going below zero.
  while (stored.size() > kMinimumLength &&
         stored.compare(stored.size() - 5, 4, "\r\n\r\n") == 0) {
    stored.erase(stored.size() - 3, 2);
  }
}

static void PlainToModel(std::string_view stored, std::string& text) {
  text.clear();
  text.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c != '\r') {
      text.push_back(c);
      continue;
    }
    text.push_back('\n');
    // Return and line feed count as one break, a lone return as another: "a\r\n\rb" becomes
    // "a\n\nb".
    if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
  }
}

bool StoredTextToModel(std::string_view stored, std::string& text,
                       std::vector<HighlightRun>& runs) {
  stored = stored.substr(0, stored.find('\0'));
  runs.clear();
  if (IsRichText(stored)) return ReadRichText(stored, text, runs);
  PlainToModel(stored, text);
  return true;
}

// The reverse of StoredTextToModel. Without highlights each "\n" gains a return, so "a\nb" grows
// from 3 bytes to 4.
std::string BuildTextBuffer(std::string_view text,
                            const std::vector<HighlightRun>& runs) {
  if (!runs.empty()) return WriteRichText(text, runs);
  std::string stored;
  stored.reserve(text.size() + text.size() / 16 + 16);
  for (const char c : text) {
    if (c == '\n') stored.push_back('\r');
    stored.push_back(c);
  }
  return stored;
}

}  // namespace kyv
