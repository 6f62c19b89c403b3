// EquationText.h - the equation-text section of a document: the stored
// bytes (plain text with CR LF, old bare-CR text, or rich text with
// highlights) and the Equations text model ("\n" line ends, highlight
// runs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/EquationsText.h"
#include "core/model/TextFileForm.h"

namespace kyv {

// Characters the Equations window holds at most: the one limit of every
// reader and writer of equation text, so that what is saved opens again.
inline constexpr std::int32_t kEditorCharacterLimit = 1572864;
inline constexpr std::string_view kEditorCharacterLimitText = "1,572,864";

// Whether the Equations window can hold a text of `characters` ("\n"
// line ends); else false after error 399 naming the limit and its
// message box.
[[nodiscard]] bool FitsEditor(std::size_t characters);

// Stored texts may begin with "{$DS" c "}", c the writer's decimal
// separator.
inline constexpr std::size_t kSeparatorPrefixBytes = 6;

// Removes a leading "{$DS" c "}" from `stored`; returns c, or 0 when there
// is none.
char TakeSeparatorPrefix(std::string& stored);

// The form of a plain-text document whose 1252 text is `stored`, led by
// the separator mark when `marked` (the mark already taken off): its
// encoding from `file_bytes`, the first line end it uses. A line end right
// behind the mark is taken off `stored` with it, so that the mark's own
// line does not come into the text as an empty first line.
TextFileForm TakeTextFileForm(std::string_view file_bytes, bool marked,
                              std::string& stored);

// The form of the plain-text document file `file_bytes`.
TextFileForm TextFileFormOf(std::string_view file_bytes);

// The bytes of a plain-text document file of `text` ("\n" line ends,
// 1252) in `form`, with `separator` in its mark. Nothing follows the text.
std::string PlainTextFileBytes(std::string_view text, char separator,
                               const TextFileForm& form);

// Drops one empty line before the last byte while the text is longer than
// 50 bytes and its last byte follows CR LF CR LF: editors leave a growing
// tail of empty lines otherwise.
void DropTrailingEmptyLines(std::string& stored);

// The text and highlights of stored bytes: rich text is read as such,
// plain text gets "\n" for CR LF and for a bare CR. The text ends at the
// first zero byte. False when rich text is malformed.
[[nodiscard]] bool StoredTextToModel(std::string_view stored, std::string& text,
                                     std::vector<HighlightRun>& runs);

// The bytes to store for `text`: rich text when there are highlights,
// else plain text with CR LF line ends.
std::string BuildTextBuffer(std::string_view text,
                            const std::vector<HighlightRun>& runs);

}  // namespace kyv
