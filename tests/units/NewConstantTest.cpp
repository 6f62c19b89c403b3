// NewConstantTest.cpp - the SI and English values of a new constant: one
// converted from the other, two checked against each other, and the
// refusals with their messages.
#include "units/NewConstant.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ConstantsFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Each test starts from the base fixture's set-up, then the example table, then two pressure
// units. kPa and psia share the exponents M 1, L -1, T -2, which is what lets a value in one be
// converted to, or compared with, a value in the other.
class NewConstantTest : public ConstantsTest {
 protected:
  void SetUp() override {
    ConstantsTest::SetUp();
    UseExampleTable();
    const UnitDims pressure = Dims({{'M', 1}, {'L', -1}, {'T', -2}});
    AddUnit("kPa", 1000.0L, pressure);
    AddUnit("psia", kPsiPa, pressure);
  }
};

// A product of a read value and a factor from the units table.
constexpr Real kConvertedTolerance = 4 * std::numeric_limits<Real>::epsilon();
// A value kept as a 6-digit float text: half a unit of the 7th digit.
constexpr Real kSixDigitTolerance = 5e-7L;

constexpr const char* kInconsistent =
    "The numerical values for SI and English units are inconsistent.  (KYV "
    "will automatically convert if one of the values is left blank.) Do you "
    "wish to accept these values?";

// Every case leaves one of the two value texts blank. ApplyConvert must then set both Real values
// and write the blank text, with no error and no message box. Blanks around a number or a unit are
// accepted: " 1 " m gives 1 / 0.3048 ft, and 10 ft gives 3.048 " m ".
TEST_F(NewConstantTest, MissingValueIsConvertedFromTheOther) {
  struct ConvertCase {
    const char* name;
    NewConstantValues in;
    Real si, eng;
    bool si_written;  // which text the conversion wrote
  };
  const ConvertCase cases[] = {
      {"SI metre to English foot",
       {" 1 ", "", "m", "ft"},
       1.0L,
       1.0L / kFoot,
       false},
      {"English foot to SI metre",
       {"", "10", " m ", "ft"},
       10.0L * kFoot,
       10.0L,
       true},
      {"SI kPa to English psia",
       {"101.325", "", "kPa", "psia"},
       kAtmKPa,
       kAtmPsia,
       false},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewConstantValues v = c.in;
    EXPECT_EQ(ApplyConvert(v), NewConstantField::None);
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_TRUE(RelativelyNear(v.ValueSI, c.si, kConvertedTolerance));
    EXPECT_TRUE(RelativelyNear(v.ValueEng, c.eng, kConvertedTolerance));
    const std::string& written = c.si_written ? v.TextVSI : v.TextVEng;
    Real from_text = 0.0L;
    ASSERT_TRUE(StrToExtended(written, from_text)) << written;
    // The text is read back and held to a looser bound than the Real values above, because it
    // carries just six digits. It must also be in exponent form, hence the search for an E below.
    EXPECT_TRUE(RelativelyNear(from_text, c.si_written ? c.si : c.eng,
                               kSixDigitTolerance))
        << written;
    EXPECT_NE(written.find('E'), std::string::npos) << written;
  }
}

TEST_F(NewConstantTest, TwoValuesMustAgreeOrBeAccepted) {
  struct CheckCase {
    const char* name;
    NewConstantValues in;
    int answer;  // to message 494; 0 when no question is expected
    NewConstantField field;
    int error;
  };
  // At 6.894757 kPa per psia, 101.325 kPa is 14.69595 psia, so 14.696 differs by about 3 parts in
  // a million and passes unasked. 15 psia is 103.42 kPa, more than 3 % away from 100, so the
  // question comes up. Yes keeps the pair without an error; No reports the SI value as the field
  // at fault. Equal units are no exemption: 2 m against 3 m asks too.
  const CheckCase cases[] = {
      {"within 0.1 % of the SI value",
       {"101.325", "14.696", "kPa", "psia"},
       0,
       NewConstantField::None,
       0},
      {"apart and accepted",
       {"100", "15", "kPa", "psia"},
       kResultYes,
       NewConstantField::None,
       0},
      {"apart and refused",
       {"100", "15", "kPa", "psia"},
       kResultNo,
       NewConstantField::SIValue,
       kErrFreeText},
      {"same units, different values",
       {"2", "3", "m", "m"},
       kResultNo,
       NewConstantField::SIValue,
       kErrFreeText},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases of this loop share one services object, so a box or an unused answer left by an
    // earlier case would upset the box count or answer the wrong question.
    services().boxes.clear();
    services().answers.clear();
    if (c.answer != 0) services().answers.push_back(c.answer);
    NewConstantValues v = c.in;
    EXPECT_EQ(ApplyConvert(v), c.field);
    EXPECT_EQ(G().ErrorNo, c.error);
    if (c.answer == 0) {
      EXPECT_TRUE(services().boxes.empty());
      continue;
    }
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, kInconsistent);
    EXPECT_EQ(services().boxes[0].buttons & (kButtonYes | kButtonNo),
              kButtonYes | kButtonNo);
    // A refusal leaves the question itself behind as the error text.
    if (c.error != 0) {
      EXPECT_EQ(G().ErrorText, kInconsistent);
    }
  }
}

TEST_F(NewConstantTest, RefusalsShowTheirMessage) {
  struct RefuseCase {
    const char* name;
    NewConstantValues in;
    NewConstantField field;
    int error;
    const char* box;
  };
  // A lone blank counts as missing units. With no value on either side the SI value is blamed, and
  // the message says "the SI value" where it otherwise quotes the typed text. Units of different
  // dimensions point to the SI units, while an unknown unit points to the field that holds it. A
  // null box means that the wording is not compared, though one warning must still appear.
  const RefuseCase cases[] = {
      {"SI value no number",
       {"1.2x", "", "m", "ft"},
       NewConstantField::SIValue,
       kErrFreeText,
       "Error encountered in interpreting 1.2x.  Check for illegal "
       "characters or a missing operator."},
      {"English value no number",
       {"", "3 ft", "m", "ft"},
       NewConstantField::EngValue,
       kErrFreeText,
       "Error encountered in interpreting 3 ft.  Check for illegal "
       "characters or a missing operator."},
      {"English units missing",
       {"1", "", "m", " "},
       NewConstantField::EngUnits,
       kErrFreeText,
       "Please enter the English units."},
      {"SI units missing",
       {"", "1", "", "ft"},
       NewConstantField::SIUnits,
       kErrFreeText,
       "Please enter the SI units."},
      {"no value at all",
       {"", "", "m", "ft"},
       NewConstantField::SIValue,
       kErrFreeText,
       "Error encountered in interpreting the SI value.  Check for illegal "
       "characters or a missing operator."},
      {"units of other dimensions",
       {"1", "", "m", "s"},
       NewConstantField::SIUnits,
       kErrInconsistentUnits,
       nullptr},
      {"unknown unit",
       {"", "1", "m", "parsec"},
       NewConstantField::EngUnits,
       kErrUnknownUnit,
       nullptr},
  };
  for (const RefuseCase& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    NewConstantValues v = c.in;
    EXPECT_EQ(ApplyConvert(v), c.field);
    EXPECT_EQ(G().ErrorNo, c.error);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
    if (c.box == nullptr) continue;
    EXPECT_EQ(services().boxes[0].text, c.box);
    EXPECT_EQ(G().ErrorText, c.box);
  }
}

}  // namespace
}  // namespace kyv
