// SharedAreaKeptTest.cpp - table operations that change shared settings
// for their own work (digit grouping while writing numbers) leave the
// shared area as they found it: the run range, the block in hand, the
// compile-only mode, the unit settings, the number format and the status
// flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "TableFixture.h"
#include "TempDir.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "tables/LookupTableFile.h"
#include "tables/TableClipboard.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// What an operation must not leave changed.
struct SharedSnapshot {
  std::int32_t run_first = 0;
  std::int32_t run_last = 0;
  const BlockRec* block = nullptr;
  bool compile_only = false;
  UnitInfoRec units;
  FormatInfoRec number_format;
  DecForm message_format;
  bool calc_done = false;
  bool compiled_ok = false;
  bool document_saved = false;

  static SharedSnapshot Take() {
    const Globals& g = G();
    return {g.TableRunFirst,          g.TableRunLast,
            g.CurrentBlock,           g.CompileOnly,
            g.UnitInfo,               g.FormatInfo,
            g.MessageDecForm,         g.CalcDone,
            g.CompiledOK,             g.DocumentSaved};
  }
};

static void ExpectSame(const SharedSnapshot& a, const SharedSnapshot& b) {
  EXPECT_EQ(a.run_first, b.run_first);
  EXPECT_EQ(a.run_last, b.run_last);
  EXPECT_EQ(a.block, b.block);
  EXPECT_EQ(a.compile_only, b.compile_only);
  EXPECT_TRUE(a.units == b.units) << "unit settings";
  EXPECT_EQ(a.number_format.DoThousandsSeparator,
            b.number_format.DoThousandsSeparator);
  EXPECT_TRUE(a.number_format == b.number_format) << "number format";
  EXPECT_EQ(a.message_format, b.message_format);
  EXPECT_EQ(a.calc_done, b.calc_done);
  EXPECT_EQ(a.compiled_ok, b.compiled_ok);
  EXPECT_EQ(a.document_saved, b.document_saved);
}

class SharedAreaKeptTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    Globals& g = G();
    g.WorkingFolder = dir_.path();
    // Values away from every default, so that a reset to one shows.
    g.TableRunFirst = 2;
    g.TableRunLast = 3;
    g.CompileOnly = false;
    g.UnitInfo.Units = Eng;
    g.UnitInfo.TUnits = KR;
    g.UnitInfo.PUnits = MPa;
    g.FormatInfo.DoThousandsSeparator = true;
    g.CalcDone = true;
    g.CompiledOK = true;
    lookup_ = MakeWindow(kLookupKind, "Lookup 1");
    MultipleTableRec& t = AddTable(kLookupKind, "Lookup 1", 2, {"A\r[m]", "B"});
    t.Links[0]->Data[0] = 12345.5L;
    t.Links[1]->Data[1] = 0.25L;
    g.TableNR[kLookupKind] = 2;
    g.TableNC[kLookupKind] = 2;
  }

  TempDir dir_;
  TableFormRec* lookup_ = nullptr;
};

TEST_F(SharedAreaKeptTest, TableOperationsLeaveTheSharedAreaAsFound) {
  struct Case {
    const char* name;
    std::function<void(TableFormRec& lookup, const TempDir& dir)> run;
  };
  const Case cases[] = {
      {"a Lookup save",
       [](TableFormRec&, const TempDir& dir) {
         SaveTableOptions save;
         save.file_name = (dir.path() / "kept.txt").string();
         save.kind = kLookupKind;
         save.headers = true;
         SaveTableFile(save);
       }},
      {"a table copy",
       [](TableFormRec& lookup, const TempDir&) {
         lookup.Selection = TRect{1, 1, 2, 2};
         CopyTtoClip(lookup, /*with_headers=*/true, /*eformat=*/false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SharedSnapshot before = SharedSnapshot::Take();
    c.run(*lookup_, dir_);
    EXPECT_FALSE(HasError());
    ExpectSame(before, SharedSnapshot::Take());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
