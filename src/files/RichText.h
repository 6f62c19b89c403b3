// RichText.h - the subset of rich text (RTF) that documents carry for the
// Equations text: the text itself and its highlighted passages. Other
// formatting is dropped on reading and never written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/EquationsText.h"

namespace kyv {

// Groups nest at most this deep; deeper input is refused, so a hostile
// file cannot exhaust memory with a stack of groups.
inline constexpr int kMaxRichTextDepth = 64;

// True when `bytes` begin as rich text does ("{\rtf").
bool IsRichText(std::string_view bytes);

// The Windows-1252 text of `rtf` with "\n" for each paragraph end, and its
// highlighted passages (\highlightN with colour N of the colour table).
// Font tables, "\*" groups and other destinations are skipped. False when
// the groups do not balance or nest too deep.
[[nodiscard]] bool ReadRichText(std::string_view rtf, std::string& text,
                                std::vector<HighlightRun>& runs);

// Rich text of `text` ("\n" line ends) with `runs` as highlights.
std::string WriteRichText(std::string_view text,
                          const std::vector<HighlightRun>& runs);

}  // namespace kyv
