// SeparatorConversionTest.cpp - texts written under the other decimal
// convention, converted one character for one.
#include "files/SeparatorConversion.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "core/model/SettingsArea.h"
#include "core/settings/CharacterSets.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the conversion of a document's text from its own decimal convention to the user's. Each
// table case passes a text and the document's decimal character to ConvertDocumentSeparators,
// which changes the string in place, and then compares the whole result. The user's convention is
// not an argument: it lies in the shared settings state, which SetSeparatorCharacterSets and a
// $KEYBOARD directive change, so a test for a comma user has to set it before converting.
class SeparatorConversionTest : public CoreTest {};

struct ConversionCase {
  const char* name;
  const char* from;
  const char* to;
};

// The document used the decimal comma, the user the point.
TEST_F(SeparatorConversionTest, CommaDocumentForPointUser) {
  // No separator call comes first, so these cases rest on the fixture starting with a point user.
  // The comma becomes a point, the semicolon a comma and the list colon a semicolon, while the
  // colon of a label, of := or inside parentheses stays.
  const ConversionCase cases[] = {
      {"numbers and arguments", "x = 1,5; y = f(2,5; 3)",
       "x = 1.5, y = f(2.5, 3)"},
      {"line label keeps its colon", "10: x = 2,5", "10: x = 2.5"},
      {"colon before = stays", "a := 1,5", "a := 1.5"},
      {"list colon becomes list separator", "x = 1,5 : y = 2",
       "x = 1.5 ; y = 2"},
      {"colon inside parentheses stays", "y = f(a: 2,5)", "y = f(a: 2.5)"},
      {"exponent after comma", "x = 1,5E3", "x = 1.5E3"},
      {"comma between names stays", "CALL p(a,b)", "CALL p(a,b)"},
      {"comments and strings untouched",
       "x = 1,5 {a = 2,5; b} \"c = 3,5; d\" s$ = 'e 4,5; f'",
       "x = 1.5 {a = 2,5; b} \"c = 3,5; d\" s$ = 'e 4,5; f'"},
      {"directive line protected", "$UnitSystem SI; Mass\nx = 1,5",
       "$UnitSystem SI; Mass\nx = 1.5"},
      {"INT directives are converted, first colon kept",
       "$INTEGRALTABLE t:0,5; x\ny = 2,5", "$INTEGRALTABLE t:0.5, x\ny = 2.5"},
      {"VARINFO bounds and element names are converted",
       "$VARINFO T[5;8] LOWER=5,5; UNITS='a,b'",
       "$VARINFO T[5,8] LOWER=5.5, UNITS='a,b'"},
      {"dollar inside a line is no directive", "a$ = 'x'; b = 1,5",
       "a$ = 'x', b = 1.5"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.from;
    ConvertDocumentSeparators(text, ',');
    EXPECT_EQ(text, c.to);
  }
}

// The document used the decimal point, the user the comma.
TEST_F(SeparatorConversionTest, PointDocumentForCommaUser) {
  SetSeparatorCharacterSets(',');
  // In the quoted-brace case the brace opens a comment although it stands between double quotes,
  // so 1.5, 2 stays unconverted up to the closing brace.
  const ConversionCase cases[] = {
      {"numbers and lists", "x = 1.5, y = 2", "x = 1,5; y = 2"},
      {"arguments", "y = f(2.5, 3)", "y = f(2,5; 3)"},
      {"list separator", "x = 1; y = 2", "x = 1: y = 2"},
      {"braces, quotes and apostrophes untouched",
       "x = 1.5 {a = 2.5, b} \"c = 3.5, d\" s$ = 'e 4.5, f'",
       "x = 1,5 {a = 2.5, b} \"c = 3.5, d\" s$ = 'e 4.5, f'"},
      {"brace inside double quote still counts", "\"{\" x = 1.5, 2 }\" y",
       "\"{\" x = 1.5, 2 }\" y"},
      {"member dot stays", "p.x = 1.5", "p.x = 1,5"},
      {"directive line protected", "$TABSTOPS 0.5, 1 in\nx = 0.5",
       "$TABSTOPS 0.5, 1 in\nx = 0,5"},
      {"INT directives are converted", "$INTEGRALTABLE t, 0.5\nx = 0.5",
       "$INTEGRALTABLE t; 0,5\nx = 0,5"},
      {"VARINFO bounds and element names are converted",
       "$VarInfo T[5,8] GUESS=1.5E-3 UPPER=10.25",
       "$VarInfo T[5;8] GUESS=1,5E-3 UPPER=10,25"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.from;
    // The argument names the document's decimal character, not the wanted one.
    ConvertDocumentSeparators(text, '.');
    EXPECT_EQ(text, c.to);
  }
}

// The directive switches the user's convention; behind it the document's
// text already is in the user's convention and stays.
TEST_F(SeparatorConversionTest, KeyboardDirectiveSwitchesUserAndStops) {
  std::string text = "x = 1,5\n$KEYBOARD EU\ny = 2,5; z = 3";
  ConvertDocumentSeparators(text, ',');
  EXPECT_EQ(text, "x = 1.5\n$KEYBOARD EU\ny = 2,5; z = 3");
  // The switch outlives the call. With the comma as decimal the list separator is the colon,
  // because the semicolon then parts arguments.
  EXPECT_EQ(SettingsState().DecimalSeparator, ',');
  EXPECT_EQ(SettingsState().ListSeparator, ':');
}

TEST_F(SeparatorConversionTest, KeyboardDirectiveOnlySwitchesOtherWay) {
  const std::string us = "$keyboard us";
  // The result tells whether the convention changed, not whether a directive was recognised: the
  // same text returns false here and true below, once EU has set the comma. The spelling $keyboard
  // or $Keyboard makes no difference.
  EXPECT_FALSE(ApplyKeyboardDirective(us, 0));  // the user has the point
  EXPECT_EQ(SettingsState().DecimalSeparator, '.');
  const std::string eu = "$Keyboard EU";
  EXPECT_TRUE(ApplyKeyboardDirective(eu, 0));
  EXPECT_EQ(SettingsState().DecimalSeparator, ',');
  EXPECT_TRUE(ApplyKeyboardDirective(us, 0));
  EXPECT_EQ(SettingsState().DecimalSeparator, '.');
}

}  // namespace
}  // namespace kyv
