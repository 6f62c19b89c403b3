// RoutineParSectionTest.cpp - the stored settings of routine locals and
// their way back to the locals the compiler makes.
#include "files/RoutineParSection.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "MemoryLimit.h"
#include "StoredRecords.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr Real kV9_944 = 9.9441L;
constexpr Real kV9_369 = 9.3691L;
// What a read of a few records may take beyond the test's own memory.
constexpr std::uint64_t kReadHeadroomBytes = std::uint64_t{256} << 20;

// Offsets of the stored ParRec.
namespace par_at {
inline constexpr std::size_t Name = 0, UCName = 31, Value = 62, Units = 92,
                             Style = 123, Digits = 124, Show = 126,
                             inFuncNo = 136, ExtraB1 = 148, ValueInt = 202,
                             ParRecExtraExt = 256;
}  // namespace par_at

inline constexpr std::uint8_t kFixedStyle = 1;  // DecStyle::FixedDecimal

// A local's setting as a document stores it.
OffsetRecord StoredPar(std::string_view name, std::string_view routine,
                       std::string_view units, std::size_t size = 296) {
  OffsetRecord r(size);
  r.Counted(par_at::Name, name)
      .Counted(par_at::UCName, routine)
      .Ext(par_at::Value, kNotSet)
      .Counted(par_at::Units, units)
      .U8(par_at::Style, kFixedStyle)
      .I16(par_at::Digits, 2)
      .I16(par_at::Show, 1203)
      .I32(par_at::inFuncNo, 9)
      .U8(par_at::ExtraB1, 1)
      .I32(par_at::ValueInt, -32766);
  for (std::size_t k = 0; k < 4; ++k) {
    r.Ext(par_at::ParRecExtraExt + 10 * k, kNotSet);
  }
  return r;
}

std::vector<std::uint8_t> ParSection(Real v,
                                     const std::vector<OffsetRecord>& recs) {
  ByteWriter w;
  w.PutI32(static_cast<std::int32_t>(recs.size()));
  if (v >= 9.37L) w.PutI32(296);
  for (const OffsetRecord& r : recs) r.AppendTo(w);
  return w.Take();
}

class RoutineParSectionTest : public CoreTest {
 protected:
  // Routine `name` in slot `slot` with locals made by NewParRec.
  FuncProcRec& Routine(std::int32_t slot, const char* name, bool library,
                       const std::vector<const char*>& locals) {
    DocumentArea& d = DocumentState();
    auto& entry = d.FuncProcTable[static_cast<std::size_t>(slot)];
    entry = std::make_unique<FuncProcRec>();
    d.NFuncProcs = std::max(d.NFuncProcs, slot);
    FuncProcRec& routine = *entry;
    routine.Name = name;
    routine.UCName = UpperAscii(name);
    routine.FromLibrary = library;
    ParRec* last = nullptr;
    std::int32_t n = 0;
    for (const char* local : locals) {
      ParRec& p = pars_.emplace_back();
      NewParRec(p, slot, n++, local);
      (last ? last->next : routine.FirstParHndl) = &p;
      last = &p;
    }
    return routine;
  }

  std::vector<std::uint8_t> Write(bool compatible = false) {
    DocumentWriteContext context;
    context.Compatible = compatible;
    WriteRoutineParRecs(context);
    return context.Out.Take();
  }

  bool Read(const std::vector<std::uint8_t>& bytes, Real v = kV9_944) {
    DocumentReadContext context{ByteReader(bytes)};
    context.V = v;
    ReadRoutineParRecs(context);
    end_ = context.In.remaining();
    return !HasError();
  }

  std::vector<std::unique_ptr<ParRec>>& Pending() {
    return DocumentState().KeptParSettings;
  }

  std::deque<ParRec> pars_;  // stable addresses for the chains
  std::size_t end_ = 0;
};

TEST_F(RoutineParSectionTest, StoresLocalsWhoseFormatTheUserSet) {
  FuncProcRec& pump =
      Routine(1, "PumpFlow", false, {"PumpFlow", "dP", "m", "eta", "x"});
  ParRec* p = pump.FirstParHndl;
  p->Show = 1;                 // the result: nothing set
  p = p->next;                 // dP: units typed by the user
  p->Units = "kPa";
  p = p->next;                 // m: units set automatically
  p->Units = "kg/s";
  p->AutoSetUnits = true;
  p = p->next;                 // eta: a format code chosen
  p->Show = 1234;
  Routine(2, "LibFlow", true, {"LibFlow", "q"}).FirstParHndl->next->Units =
      "m^3/s";
  const auto bytes = Write();
  ByteReader r(bytes);
  ASSERT_EQ(r.GetI32(), 2);
  ASSERT_EQ(r.GetI32(), 296);
  ASSERT_EQ(bytes.size(), 8u + 2 * 296);
  struct Expected {
    const char* name;
    const char* units;
  };
  const Expected expected[] = {{"dP", "kPa"}, {"eta", ""}};
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(expected[k].name);
    ByteReader rec{std::span<const std::uint8_t>(bytes).subspan(8 + k * 296, 296)};
    EXPECT_EQ(rec.GetCounted(30), expected[k].name);
    EXPECT_EQ(rec.GetCounted(30), "PumpFlow");  // the routine, as written
    EXPECT_EQ(bytes[8 + k * 296 + par_at::ExtraB1], 1);
  }
  EXPECT_EQ(pump.FirstParHndl->next->UCName, "DP");  // live name unchanged
}

TEST_F(RoutineParSectionTest, NewParRecTakesTheStoredSettings) {
  const auto bytes = ParSection(
      kV9_944, {StoredPar("dP", "PumpFlow", "kPa"),
                StoredPar("name", "PumpFlow", "").U8(par_at::Style, 4)});
  ASSERT_TRUE(Read(bytes));
  EXPECT_EQ(end_, 0u);
  ASSERT_EQ(Pending().size(), 2u);
  EXPECT_EQ(Pending()[1]->DisplayF.Style, DecStyle::Auto);  // no "$"
  // The routine is made again under another number.
  FuncProcRec& pump = Routine(4, "PumpFlow", false, {"PumpFlow", "dp"});
  const ParRec& dp = *pump.FirstParHndl->next;
  EXPECT_EQ(dp.Units, "kPa");
  EXPECT_TRUE(dp.SetUnits);
  EXPECT_EQ(dp.DisplayF, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_EQ(dp.Show, 1203);
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0]->Name, "name");
}

TEST_F(RoutineParSectionTest, PendingListSurvivesAnIncludedLibrary) {
  for (const bool including : {false, true}) {
    SCOPED_TRACE(including ? "including" : "document");
    Pending().clear();
    auto earlier = std::make_unique<ParRec>();
    earlier->Name = "T";
    Pending().push_back(std::move(earlier));
    DocumentState().IncludingFile = including;
    ASSERT_TRUE(Read(ParSection(kV9_944, {StoredPar("dP", "F", "kPa")})));
    ASSERT_EQ(Pending().size(), including ? 2u : 1u);
    EXPECT_EQ(Pending().back()->Name, "dP");
  }
}

TEST_F(RoutineParSectionTest, CompatibleFormIsShortAndReadsAs9369) {
  FuncProcRec& f = Routine(1, "Heat", false, {"Heat", "Q"});
  ParRec& q = *f.FirstParHndl->next;
  q.Units = "kW";
  q.AltUnits = "W";
  q.ValueInt = 12;
  const auto bytes = Write(/*compatible=*/true);
  ASSERT_EQ(bytes.size(), 4u + 170);
  ASSERT_TRUE(Read(bytes, kV9_369));
  EXPECT_EQ(end_, 0u);
  ASSERT_EQ(Pending().size(), 1u);
  const ParRec& read = *Pending()[0];
  EXPECT_EQ(read.Name, "Q");
  EXPECT_EQ(read.UCName, "Heat");
  EXPECT_EQ(read.Units, "kW");
  EXPECT_EQ(read.AltUnits, "");
  EXPECT_EQ(read.ValueInt, -32766);
  EXPECT_EQ(read.ParRecExtraExt[3], kNotSet);
}

TEST_F(RoutineParSectionTest, CountBeyondTheFileIsRefused) {
  auto bytes = ParSection(kV9_944, {StoredPar("dP", "F", "kPa")});
  bytes[0] = 3;
  EXPECT_FALSE(Read(bytes));
  EXPECT_TRUE(IsError(kErrUnexpectedFileRead));
  EXPECT_TRUE(Pending().empty());
  // No records, and the size behind the count cut short.
  ClearError();
  EXPECT_FALSE(Read(std::vector<std::uint8_t>{0, 0, 0, 0, 0x28, 0x01}));
  EXPECT_TRUE(IsError(kErrUnexpectedFileRead));
}

// A stored size of 0 let any count pass the check against the bytes left:
// 2^31 - 1 records of nothing took 4 GB. Below the size records had before
// documents stored it, a size is damage too.
TEST_F(RoutineParSectionTest, RecordSizeBelowTheShortestIsDamage) {
  struct Case {
    const char* name;
    std::int32_t count;
    std::int32_t size;
  };
  const Case cases[] = {
      {"size 0, largest count", 0x7FFFFFFF, 0},
      {"size 0, two records", 2, 0},
      {"below the compatible size", 2, 169},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    w.PutI32(c.count);
    w.PutI32(c.size);
    w.PutZeros(2 * 169);
    const std::vector<std::uint8_t> bytes = w.Take();
    EXPECT_TRUE(PassesWithinMemory(kReadHeadroomBytes, [&] {
      return !Read(bytes) && IsError(kErrUnexpectedFileRead) &&
             Pending().empty();
    }));
  }
}

// A document without routine settings stores the count 0 and the size
// prefix alone; the few bytes behind it (the closing lists) are no reason
// to refuse it.
TEST_F(RoutineParSectionTest, NoRecordsBeforeAShortEnd) {
  const std::vector<std::uint8_t> bytes = Write();
  ASSERT_EQ(bytes.size(), 8u);
  std::vector<std::uint8_t> with_tail = bytes;
  for (int k = 0; k < 12; ++k) with_tail.push_back(0);
  EXPECT_TRUE(Read(with_tail)) << ErrorNumber();
  EXPECT_EQ(end_, 12u);
  EXPECT_TRUE(Pending().empty());
}

}  // namespace
}  // namespace kyv
