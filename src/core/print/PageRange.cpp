// PageRange.cpp - parsing the Print dialog's page range.
#include "core/print/PageRange.h"

#include <limits>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"

namespace kyv {

// Turns a typed page range into spans of pages, piece by piece, without storing a list. Both
// public functions trim the text, let NextPiece cut off one piece at a time and have ParsePiece
// turn it into a span. PageRangeHolds compares each span with the page as it goes, while
// ValidatePageRange only wants to know that the pieces parse. A false from PageRangeHolds can
// therefore mean either a page outside the range or a malformed piece, and only the latter sets
// the error.
static constexpr std::string_view kPieceSeparators = ",; ";
static constexpr std::int32_t kLastPage =
    std::numeric_limits<std::int32_t>::max();

// Pages first..last of one piece; empty when first > last.
struct PageSpan {
  // The defaults 1..0 form an empty span, so a piece that leaves them untouched matches no page.
  std::int32_t first = 1;
  std::int32_t last = 0;
};

static std::string_view TrimBlanks(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

// Takes the piece before the first separator off `rest`.
static std::string_view NextPiece(std::string_view& rest) {
  const auto at = rest.find_first_of(kPieceSeparators);
  // With no separator left, `at` is npos and substr takes all that remains; `rest` then becomes
  // empty, which ends the callers' loops.
  const std::string_view piece = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view{}
                                      : rest.substr(at + 1);
  return piece;
}

// Digits as a page number, saturating; `empty_value` when there are none.
static std::int32_t PageNumberOf(std::string_view digits,
                                 std::int32_t empty_value) {
  if (digits.empty()) return empty_value;
  std::int64_t n = 0;
  for (const char c : digits) {
    n = n * 10 + (c - '0');
    // Testing after every digit keeps n within 32 bits before the next multiplication, so the
    // 64-bit value cannot overflow however many digits are typed.
    if (n > kLastPage) return kLastPage;
  }
  return static_cast<std::int32_t>(n);
}

static void SetRangeError(char offending) {
  SetError(kErrIllegalCharacter, std::string(1, offending),
           MessageWithArgs(kMsgPageRangeHelp, {}));
  ErrorState().ErrorText = GetMessageText(kErrIllegalCharacter);
}

// The pages of `piece`; false with error 376 set when it is malformed.
static bool ParsePiece(std::string_view piece, PageSpan& span) {
  span = PageSpan{};
  if (!piece.empty() && (piece.front() == ',' || piece.front() == ';'))
    piece.remove_prefix(1);
  std::string_view::size_type hyphen = std::string_view::npos;
  for (std::string_view::size_type i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    if (c >= '0' && c <= '9') continue;
    if (c != '-' || hyphen != std::string_view::npos) {
      SetRangeError(c);
      return false;
    }
    hyphen = i;
  }
  // The ", " in "1, 3" yields an empty piece between its two separators. That piece and a lone
  // hyphen are accepted but name no page.
  if (piece.empty() || piece == "-") return true;
  if (hyphen == std::string_view::npos) {
    span.first = span.last = PageNumberOf(piece, 0);
    return true;
  }
  // "-7" becomes 1..7 and "4-" becomes 4..kLastPage. A reversed "9-3" stays 9..3, which holds no
  // page and raises no error.
  span.first = PageNumberOf(piece.substr(0, hyphen), 1);
  span.last = PageNumberOf(piece.substr(hyphen + 1), kLastPage);
  return true;
}

}  // namespace kyv

bool kyv::PageRangeHolds(std::string_view text, std::int32_t page) {
  std::string_view rest = TrimBlanks(text);
  // Blank text needs its own answer, because the loop would not run and the final return would
  // give false.
  if (rest.empty()) return true;
  while (!rest.empty()) {
    PageSpan span;
    if (!ParsePiece(NextPiece(rest), span)) return false;
    if (page >= span.first && page <= span.last) return true;
  }
  return false;
}

bool kyv::ValidatePageRange(std::string_view text) {
  std::string_view rest = TrimBlanks(text);
  while (!rest.empty()) {
    PageSpan span;
    if (!ParsePiece(NextPiece(rest), span)) return false;
  }
  return true;
}
