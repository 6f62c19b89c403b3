// DocumentHeaderTest.cpp - the 16-byte header: letters, marks, versions and
// the headers that are refused.
#include "files/DocumentHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/messages/ErrorNumbers.h"

namespace kyv {
namespace KYV_TEST_UID {

// Version texts have at most four decimals; the sum with 0.0001 is exact
// to far better than this in 64-bit mantissa arithmetic.
constexpr Real kVersionTolerance = 1e-12L;

// Builds a raw header: the length byte, then the text. The length is passed apart from the text so
// that a case can claim one the text does not have, such as 16 or 255 for the six characters of
// "X9.944".
std::vector<std::uint8_t> HeaderBytes(std::string_view text,
                                      std::size_t length) {
  // The 0xCC fill makes bytes behind the text differ from zero and from letters or digits, so a
  // parser that ran past the stated length would show it in its result.
  std::vector<std::uint8_t> bytes(kDocumentHeaderBytes, 0xCC);
  bytes[0] = static_cast<std::uint8_t>(length);
  for (std::size_t i = 0; i < text.size() && i + 1 < bytes.size(); ++i) {
    bytes[i + 1] = static_cast<std::uint8_t>(text[i]);
  }
  return bytes;
}

struct HeaderCase {
  const char* name;
  const char* text;
  Real v;  // the version text's number + 0.0001
  bool new_header;
  bool complex;
  bool usingj;
  bool comma;
  bool landscape;
  const char* version_text;
};

// In "c9.944,L" the small c sets both Complex and Usingj, the comma sets DecimalComma and the L
// sets Landscape, which leaves "9.944" as version text and 9.9441 as V. A text that starts with a
// digit, like "3.2", has no letter to strip and gives NewHeader false.
TEST(DocumentHeader, ReadsLettersMarksAndVersion) {
  const HeaderCase cases[] = {
      {"compatible form", "X9.369", 9.3691L, true, false, false, false, false,
       "9.369"},
      {"first version with size prefixes", "X9.37", 9.3701L, true, false, false,
       false, false, "9.37"},
      {"complex with j, comma, landscape", "c9.944,L", 9.9441L, true, true,
       true, true, true, "9.944"},
      {"complex with i", "C8.1", 8.1001L, true, true, false, false, false,
       "8.1"},
      {"W is read as real", "W6.5,", 6.5001L, true, false, false, true, false,
       "6.5"},
      {"old header is all version", "3.2", 3.2001L, false, false, false, false,
       false, "3.2"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.text;
    DocumentHeaderRec h;
    // A refused header ends the whole test here, because the fields of h checked below mean
    // nothing without a successful parse.
    ASSERT_EQ(ParseDocumentHeader(HeaderBytes(text, text.size()), h), 0);
    EXPECT_NEAR(h.V, c.v, kVersionTolerance);
    EXPECT_EQ(h.NewHeader, c.new_header);
    EXPECT_EQ(h.Complex, c.complex);
    EXPECT_EQ(h.Usingj, c.usingj);
    EXPECT_EQ(h.DecimalComma, c.comma);
    EXPECT_EQ(h.Landscape, c.landscape);
    EXPECT_EQ(h.VersionText, c.version_text);
  }
}

// Every version condition compares with at most four decimals, so V of a
// version t is never below t, and the compatible 9.369 stays below 9.37.
TEST(DocumentHeader, VersionBiasKeepsThresholdsApart) {
  Real v = 0.0L;
  ASSERT_TRUE(VersionNumber("9.369", v));
  EXPECT_LT(v, 9.37L);
  // v is reused, so a failed conversion must end the test; otherwise the next comparison could
  // judge the 9.3691 left from the call before.
  ASSERT_TRUE(VersionNumber("9.37", v));
  EXPECT_GE(v, 9.37L);
  ASSERT_TRUE(VersionNumber("6.38", v));
  EXPECT_GE(v, 6.38L);
}

struct RefusedCase {
  const char* name;
  std::string text;
  std::size_t length;
  int error;
};

// Both length cases carry a well-formed "X9.944", so the length byte alone must cause the refusal:
// 15 is the most that fits behind it in 16 bytes. "XINF" guards against a number conversion that
// accepts infinity.
TEST(DocumentHeader, RefusesBadHeaders) {
  const RefusedCase cases[] = {
      {"64-bit program D", "D9.944", 6, kErrWritten64Bit},
      {"64-bit program K", "K9.944", 6, kErrWritten64Bit},
      {"64-bit program k", "k9.944", 6, kErrWritten64Bit},
      {"length above 15", "X9.944", 16, kErrUnexpectedFileRead},
      {"length 255", "X9.944", 255, kErrUnexpectedFileRead},
      {"version is no number", "Xabc", 4, kErrUnexpectedFileRead},
      {"two points", "X9.9.4", 6, kErrUnexpectedFileRead},
      {"no version", "X", 1, kErrUnexpectedFileRead},
      {"empty header", "", 0, kErrUnexpectedFileRead},
      {"infinity is no version", "XINF", 4, kErrUnexpectedFileRead},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentHeaderRec h;
    EXPECT_EQ(ParseDocumentHeader(HeaderBytes(c.text, c.length), h), c.error);
  }
}

TEST(DocumentHeader, WrittenHeaderReadsBack) {
  DocumentHeaderRec written;
  written.Complex = true;
  written.Usingj = true;
  written.VersionText = "9.944";
  written.DecimalComma = true;
  written.Landscape = true;
  const auto bytes = BuildDocumentHeader(written);
  // One letter, five version characters, the comma and the L make 8; the length byte does not
  // count itself.
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 9), "c9.944,L");
  DocumentHeaderRec read;
  ASSERT_EQ(ParseDocumentHeader(bytes, read), 0);
  EXPECT_TRUE(read.Complex && read.Usingj && read.DecimalComma &&
              read.Landscape);
  EXPECT_EQ(read.VersionText, "9.944");
}

// The letter, 20 digits and the comma would need 22 characters. The cut keeps X and the first 14
// digits, so the comma is lost too, and the length byte stays at 15, the highest value the parser
// tests allow.
TEST(DocumentHeader, LongVersionIsCutToFifteen) {
  DocumentHeaderRec written;
  written.VersionText = "12345678901234567890";
  written.DecimalComma = true;
  const auto bytes = BuildDocumentHeader(written);
  EXPECT_EQ(bytes[0], 15);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), "X12345678901234");
}

}  // namespace
}  // namespace kyv
