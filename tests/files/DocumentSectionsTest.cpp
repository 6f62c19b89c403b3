// DocumentSectionsTest.cpp - the walk over the section table with fake
// sections that record what was read.
#include "files/DocumentSections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"

namespace kyv {
namespace KYV_TEST_UID {

// Each fake section holds one Integer. Sections 18 and 19 leave it as the
// marker; a section listed in `failing` raises error 801 after its read.
class SectionWalkTest : public CoreTest {
 protected:
  // Registers a reader for each section from 3 to 20 and leaves the other two slots empty. The
  // readers capture the fixture to fill read_, so the table must not outlive it.
  DocumentSectionTable Table(std::vector<std::int32_t> failing = {}) {
    DocumentSectionTable table;
    for (std::int32_t n = kFirstTableSection; n <= kLastSection; ++n) {
      // Decided at registration and captured by value, so the reader does not depend on the
      // failing list later.
      const bool fails = std::ranges::find(failing, n) != failing.end();
      table.Register(n, {{},
                         [this, n, fails](DocumentReadContext& c) {
                           // The number is recorded before the error is raised, so a failing
                           // section still appears in read_ as the last one or among those read.
                           const std::int32_t value = c.In.GetI32();
                           read_.push_back(n);
                           // The walk decides from this value whether to go on: 1 from section 18
                           // leads to 19, and -2 from section 19 leads to 20.
                           if (n == kKeyVarCommentsSection ||
                               n == kBoundEquationsSection) {
                             c.Marker = value;
                           }
                           if (fails) SetError(kErrUnexpectedFileRead);
                         },
                         {}});
    }
    return table;
  }

  // Sections 3..last each store one Integer; 18 stores marker18 and 19
  // stores marker19.
  static std::vector<std::uint8_t> File(std::int32_t last,
                                        std::int32_t marker18 = 1,
                                        std::int32_t marker19 = -2) {
    // One Integer per section keeps file position and section number in step: File(16) ends
    // exactly where section 17 would begin. The default markers let a current version run through
    // to 20.
    ByteWriter w;
    for (std::int32_t n = kFirstTableSection; n <= last; ++n) {
      w.PutI32(n == kKeyVarCommentsSection   ? marker18
               : n == kBoundEquationsSection ? marker19
                                             : n);
    }
    return w.Take();
  }

  // Runs one walk and returns the sections read, in order. The walk's own result goes to
  // walk_completed_, so a test must call Walk before it looks at that flag.
  std::vector<std::int32_t> Walk(const std::vector<std::uint8_t>& bytes, Real v,
                                 bool recovery = false,
                                 std::vector<std::int32_t> failing = {}) {
    read_.clear();
    DocumentReadContext context{ByteReader(bytes)};
    context.V = v;
    context.Recovery = recovery;
    walk_completed_ = ReadDocumentSections(Table(failing), context);
    return read_;
  }

  // Both ends are included; a last below first gives an empty list.
  static std::vector<std::int32_t> Range(std::int32_t first,
                                         std::int32_t last) {
    std::vector<std::int32_t> r;
    for (std::int32_t n = first; n <= last; ++n) r.push_back(n);
    return r;
  }

  std::vector<std::int32_t> read_;
  bool walk_completed_ = false;
};

// last_stored sets where the file ends, while v and the two markers steer the walk; expected is
// the exact list of sections in reading order.
struct WalkCase {
  const char* name;
  Real v;
  std::int32_t last_stored;
  std::int32_t marker18;
  std::int32_t marker19;
  std::vector<std::int32_t> expected;
};

TEST_F(SectionWalkTest, ReadsSectionsByVersionAndMarkers) {
  const auto all = Range(3, 20);
  auto without_20 = Range(3, 19);
  const WalkCase cases[] = {
      {"current version reads all", 9.9441L, 20, 1, -2, all},
      {"marker 18 not 1: no 19 and 20", 9.9441L, 18, 0, 0, Range(3, 18)},
      {"marker 19 not -2: no 20", 9.9441L, 19, 1, 0, without_20},
      {"before 3.51: up to 10", 3.2001L, 10, 1, -2, Range(3, 10)},
      {"4.42: up to 12", 4.4201L, 12, 1, -2, Range(3, 12)},
      {"4.6: up to 14", 4.6001L, 14, 1, -2, Range(3, 14)},
      {"between 5.5 and 6.38: up to 16", 6.0001L, 16, 1, -2, Range(3, 16)},
      {"6.38: routine parameters, no comments", 6.3801L, 17, 1, -2,
       Range(3, 17)},
      {"file ends after 16", 9.9441L, 16, 1, -2, Range(3, 16)},
      {"file ends after 17", 9.9441L, 17, 1, -2, Range(3, 17)},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = File(c.last_stored, c.marker18, c.marker19);
    EXPECT_EQ(Walk(bytes, c.v), c.expected);
    // Ending early because of the version, a marker or the end of the file at a section border
    // counts as a completed walk, not as an error.
    EXPECT_TRUE(walk_completed_);
  }
}

TEST_F(SectionWalkTest, RecoveryStopsBehindTables) {
  // The file holds all sections and the version is current, so the recovery flag alone ends the
  // walk after 7.
  EXPECT_EQ(Walk(File(20), 9.9441L, /*recovery=*/true), Range(3, 7));
}

// Without the comments section each main-block variable gets an empty
// comment.
TEST_F(SectionWalkTest, MissingCommentsSectionResetsComments) {
  DocumentState().MainBlock->NVars = 3;
  // The stale entry proves that the list is replaced and not appended to: with NVars at 3 the
  // result must be exactly four empty strings, one more than NVars.
  DocumentState().KeyVarComments = {"stale"};
  Walk(File(16), 6.0001L);
  EXPECT_EQ(DocumentState().KeyVarComments,
            std::vector<std::string>(4, std::string()));
}

struct StopCase {
  const char* name;
  std::int32_t failing;
  std::int32_t last_read;
};

// An error stops the walk behind the tables, the plots, the diagram
// windows and the uncertainty set-up; one that the main variables or a
// section behind the colours raise stops it at once.
TEST_F(SectionWalkTest, ErrorsStopAtTheirCheckpoints) {
  // An error raised in 3 stays pending while 4 to 7 are read, and one from 9 lasts until 11.
  // Section 16 has no checkpoint behind it: its error does not stop the walk at 17, although an
  // error raised by 17 itself does.
  const StopCase cases[] = {
      {"units record: stops behind tables", 3, 7},
      {"tables", 7, 7},
      {"plots", 8, 8},
      {"min/max: stops behind diagram windows", 9, 11},
      {"string list: stops behind uncertainty", 12, 15},
      {"colours: read on", 16, 20},
      {"main variables: their own error stops at once", 6, 6},
      {"routine parameters stop at once", 17, 17},
      {"bound equations stop at once", 19, 19},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The error state outlives a walk, so an error left from the case before could end this one at
    // an earlier checkpoint, such as the one after 7.
    ClearError();
    EXPECT_EQ(Walk(File(20), 9.9441L, false, {c.failing}),
              Range(3, c.last_read));
  }
}

TEST_F(SectionWalkTest, EndsQuietlyAtUnregisteredSection) {
  DocumentSectionTable table;
  std::vector<std::int32_t> read;
  // Section 5 is left out. The walk must end there with success and must not skip ahead to 6,
  // although 6 is registered and the file has bytes left.
  for (std::int32_t n : {3, 4, 6}) {
    table.Register(
        n, {{}, [&read, n](DocumentReadContext&) { read.push_back(n); }, {}});
  }
  const auto bytes = File(20);
  DocumentReadContext context{ByteReader(bytes)};
  context.V = 9.9441L;
  EXPECT_TRUE(ReadDocumentSections(table, context));
  EXPECT_EQ(read, (std::vector<std::int32_t>{3, 4}));
}

// Version 6.151 (V = 6.1511) already numbers it 2; 6.15 does not.
TEST_F(SectionWalkTest, OldBitmapPlotCopyBecomesTwo) {
  // The first walk must leave the 1 alone, since the second walk needs it as its starting value to
  // show the change to 2.
  SettingsState().FormatInfo.doBitmapPlotCopy = 1;
  Walk(File(20), 6.1511L);
  EXPECT_EQ(SettingsState().FormatInfo.doBitmapPlotCopy, 1);
  Walk(File(20), 6.1501L);
  EXPECT_EQ(SettingsState().FormatInfo.doBitmapPlotCopy, 2);
}

TEST_F(SectionWalkTest, LibraryHoldsSubBlocksAndRoutinesOnly) {
  // Sub-blocks, routine parameters, comments with marker 1, bound
  // equations with a marker that ends the file.
  ByteWriter w;
  // The values stand for sections 14, 17, 18 and 19 in that order. If the walk read any other
  // section, the markers would shift: 18 must get the 1 to reach 19, and 19 gets 0, which keeps 20
  // from being read.
  for (const std::int32_t value : {14, 17, 1, 0}) w.PutI32(value);
  const auto bytes = w.Take();
  read_.clear();
  DocumentReadContext context{ByteReader(bytes)};
  context.V = 9.9441L;
  context.Library = true;
  ReadDocumentSections(Table(), context);
  EXPECT_EQ(read_, (std::vector<std::int32_t>{14, 17, 18, 19}));
}

TEST_F(SectionWalkTest, WriterStopsAtFirstFailedCheck) {
  DocumentSectionTable table;
  std::vector<std::int32_t> written;
  for (std::int32_t n = kFirstTableSection; n <= kLastSection; ++n) {
    table.Register(n, {{}, {}, [&written, n](DocumentWriteContext& c) {
                         written.push_back(n);
                         // The writer callback returns nothing, so the failed check must reach
                         // WriteDocumentSections through state that CheckWrite leaves behind.
                         // Section 9 is recorded before the check and is therefore the last in the
                         // list.
                         if (n == 9) (void)CheckWrite(c, 10, 4);
                       }});
  }
  DocumentWriteContext context;
  EXPECT_FALSE(WriteDocumentSections(table, context));
  EXPECT_EQ(written, Range(3, 9));
}

}  // namespace
}  // namespace kyv
