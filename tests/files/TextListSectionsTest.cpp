// TextListSectionsTest.cpp - key-variable comments, bound-equation lists
// and long texts at the end of a document, with their markers.
#include "files/TextListSections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"

namespace kyv {
namespace KYV_TEST_UID {

// Writes the text lists that close a document to bytes, compares or rereads them, and checks the
// marker that leads from one list to the next. Written runs a section writer and hands over its
// bytes; Context prepares a reader with a version and the marker the preceding section would have
// left. Reading the comments returns 1, the bound-equation lists start from 1 and leave -2, and
// the long texts start from -2 and leave -3. The lists themselves live in the shared document
// state, so tests clear or replace them before reading back.
constexpr Real kV9_944 = 9.9441L;

// Taking int lets a test mix character literals with values such as 0xFF in one list without
// narrowing errors; each is cut to its low byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (const int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Adds neither a length nor a closing zero; callers write those themselves where the format has
// them.
void PutText(ByteWriter& w, std::string_view text) {
  for (const char c : text) w.PutU8(static_cast<std::uint8_t>(c));
}

class TextListSectionsTest : public CoreTest {
 protected:
  template <class Write>
  std::vector<std::uint8_t> Written(Write write) {
    DocumentWriteContext context;
    write(context);
    EXPECT_FALSE(context.Failed);
    return context.Out.Take();
  }

  DocumentReadContext Context(const std::vector<std::uint8_t>& bytes,
                              std::int32_t marker) {
    DocumentReadContext context{ByteReader(bytes)};
    context.V = kV9_944;
    context.Marker = marker;
    return context;
  }

  std::vector<std::string>& Comments() {
    return DocumentState().KeyVarComments;
  }
};

TEST_F(TextListSectionsTest, KeyVarCommentsRoundTrip) {
  AddVariable("T_in");
  AddVariable("T_out");
  // Comments are indexed by variable number, so slot 0 stays empty and T_in's comment is at 1. The
  // empty slot is still written, as the leading line break, while the stored count is 2, the
  // number of variables.
  Comments() = {"", "inlet", "outlet"};
  const auto bytes = Written(WriteKeyVarComments);
  ByteWriter expected;
  expected.PutI32(2);
  // 2 bytes for the empty line, 7 for "inlet", 8 for "outlet", each with its line break, and 1 for
  // the zero make 18.
  expected.PutI32(18);  // "\r\ninlet\r\noutlet\r\n" and its zero
  PutText(expected, "\r\ninlet\r\noutlet\r\n");
  expected.PutU8(0);
  expected.PutI32(1);
  EXPECT_EQ(bytes, expected.bytes());
  Comments().clear();
  auto context = Context(bytes, 0);
  EXPECT_EQ(ReadKeyVarComments(context), 1);
  EXPECT_EQ(Comments(), (std::vector<std::string>{"", "inlet", "outlet"}));
  EXPECT_EQ(context.In.remaining(), 0u);
}

// A library's comments belong to its own variables.
TEST_F(TextListSectionsTest, CommentsOfAnotherCountAreSkipped) {
  AddVariable("T_in");
  Comments() = {"stale"};
  ByteWriter w;
  // Five variables are announced but the document has one, so the text is passed over and the
  // marker after it is still returned.
  w.PutI32(5);
  w.PutI32(4);
  PutText(w, "a\r\n");
  w.PutU8(0);
  w.PutI32(1);
  const auto bytes = w.Take();
  auto context = Context(bytes, 0);
  EXPECT_EQ(ReadKeyVarComments(context), 1);
  // Slot 0 and the one variable, both empty: the old "stale" entry does not survive either.
  EXPECT_EQ(Comments(), std::vector<std::string>(2));
  EXPECT_EQ(context.In.remaining(), 0u);
}

// Holds the bytes of two sections back to back, equation lists first and long texts second, so a
// test has to read them in that order through one context. SetUp leaves the lists in memory as
// well; call Forget before reading, or a reader that does nothing would pass.
class BoundEquationListsTest : public TextListSectionsTest {
 protected:
  void SetUp() override {
    TextListSectionsTest::SetUp();
    DocumentState().MainBlock->VarInfoEqnList = {"@2_T=T0-5"};
    pump_ = FindOrCreateModuleBlock("Pump");
    pump_->VarInfoEqnList = {"@1_P=P_in", "@3_P=2*P_in"};
    DocumentState().LongStringList = {u"\u0394p", u"flow"};
    bytes_ = Written(WriteVarInfoEqnLists);
    const auto strings = Written(WriteLongStrings);
    bytes_.insert(bytes_.end(), strings.begin(), strings.end());
  }

  void Forget() {
    DocumentState().MainBlock->VarInfoEqnList.clear();
    pump_->VarInfoEqnList.clear();
    DocumentState().LongStringList.clear();
  }

  BlockRec* pump_ = nullptr;
  std::vector<std::uint8_t> bytes_;
};

TEST_F(BoundEquationListsTest, TwoBlocksListsRoundTrip) {
  Forget();
  auto context = Context(bytes_, 1);
  ReadVarInfoEqnLists(context);
  EXPECT_EQ(context.Marker, -2);
  EXPECT_EQ(DocumentState().MainBlock->VarInfoEqnList,
            (std::vector<std::string>{"@2_T=T0-5"}));
  EXPECT_EQ(pump_->VarInfoEqnList,
            (std::vector<std::string>{"@1_P=P_in", "@3_P=2*P_in"}));
  ReadLongStrings(context);
  EXPECT_EQ(context.Marker, -3);
  EXPECT_EQ(context.In.remaining(), 0u);
  EXPECT_EQ(DocumentState().LongStringList,
            (std::vector<std::u16string>{u"\u0394p", u"flow"}));
}

TEST_F(BoundEquationListsTest, ListOfAnUnknownBlockIsSkippedWithWarning) {
  Forget();
  // The stored bytes already name the block PUMP; renaming it in memory leaves that list without
  // an owner.
  pump_->Name = "Fan";
  pump_->UCName = "FAN";
  auto context = Context(bytes_, 1);
  ReadVarInfoEqnLists(context);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(context.Marker, -2);  // the long texts are still read
  EXPECT_TRUE(pump_->VarInfoEqnList.empty());
  EXPECT_EQ(DocumentState().MainBlock->VarInfoEqnList.size(), 1u);
  ASSERT_EQ(CalculationState().WarningList.size(), 1u);
  EXPECT_NE(CalculationState().WarningList[0].find("PUMP"), std::string::npos);
  ReadLongStrings(context);
  EXPECT_EQ(DocumentState().LongStringList.size(), 2u);
}

TEST_F(TextListSectionsTest, LongTextsAreStoredAsUtf16WithByteOrderMark) {
  DocumentState().LongStringList = {u"\u0394p", u"Q"};
  const auto bytes = Written(WriteLongStrings);
  // Count 2, length 2 + 2 * 7 ("\u0394p\r\nQ\r\n"), FF FE, the text, -3.
  const auto expected =
      Bytes({2,    0, 0, 0, 16, 0, 0, 0, 0xFF, 0xFE, 0x94, 0x03, 'p', 0,
             '\r', 0, '\n', 0, 'Q', 0, '\r', 0, '\n', 0, 0xFD, 0xFF, 0xFF,
             0xFF});
  EXPECT_EQ(bytes, expected);
}

TEST_F(TextListSectionsTest, EmptyLongTextListIsTheIntegerZeroAlone) {
  const auto bytes = Written(WriteLongStrings);
  EXPECT_EQ(bytes, Bytes({0, 0, 0, 0}));
  // A count of zero has no marker after it, so the reader must leave both the incoming -2 and the
  // list already in memory as they are.
  DocumentState().LongStringList = {u"kept"};
  auto context = Context(bytes, -2);
  ReadLongStrings(context);
  EXPECT_EQ(context.Marker, -2);
  EXPECT_EQ(DocumentState().LongStringList.size(), 1u);
}

TEST_F(TextListSectionsTest, LongTextsWithoutByteOrderMarkAre1252) {
  ByteWriter w;
  w.PutI32(1);
  w.PutI32(4);
  // The literal is split because C is a hex digit: written together, the escape would be read as
  // \xB0C. The 4 bytes are the sign, C and the line break, and without a leading FF FE they are
  // taken as single-byte text.
  PutText(w, "\xB0" "C\r\n");  // degree sign in 1252
  w.PutI32(-3);
  const auto bytes = w.Take();
  auto context = Context(bytes, -2);
  ReadLongStrings(context);
  EXPECT_EQ(context.Marker, -3);
  EXPECT_EQ(DocumentState().LongStringList,
            (std::vector<std::u16string>{u"\u00B0C"}));
}

}  // namespace
}  // namespace kyv
