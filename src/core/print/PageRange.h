// PageRange.h - the page range typed in the Print dialog: pieces split at
// commas, semicolons and blanks, each a page "n", a span "n-m", or an open
// span "n-" (page n on) or "-m" (pages 1 to m). Numbers too large for 32
// bits count as the largest page.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

// Whether `text` names page `page`, looking at its pieces only until the
// page is found. An empty or blank text names every page. A piece with a
// character other than a digit or a hyphen, or with a second hyphen, sets
// error 376 naming the character and the page range (its full text as the
// free message text) and gives false.
[[nodiscard]] bool PageRangeHolds(std::string_view text, std::int32_t page);

// Checks every piece of `text` as PageRangeHolds does, with the same error;
// true when the whole range is well formed.
[[nodiscard]] bool ValidatePageRange(std::string_view text);

}  // namespace kyv
