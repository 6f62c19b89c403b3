// PagedTextPrintTest.cpp - rich text filling whole pages of the running
// job, on the recording device with a formatter that fits a fixed number
// of characters per page: the fresh page, the breaks between pages, the
// print line left below the text, and drawing only in the page range.
#include "core/print/PagedTextPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CoreFixture.h"
#include "core/print/PrintJob.h"
#include "core/print/RecordingPrintDevice.h"

namespace kyv {
namespace KYV_TEST_UID {

// Letter at 600 dpi: the text ends 360 twips (150 px) above the page's
// bottom, and a page holds 106 lines.
constexpr int kTextBottom = 6600 - 150;

class PagedTextPrintTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PrintJob().PrintCanvas = &device_;
  }
  void TearDown() override {
    PrintJob().PrintCanvas = nullptr;
    CoreTest::TearDown();
  }

  struct Call {
    int Page;
    int Start;
    bool Draw;
  };
  // Prints `length` characters, `per_page` to a page, the last page's
  // text ending at `last_bottom`.
  std::vector<Call> PrintText(int length, int per_page, int last_bottom,
                              bool fresh_page = true) {
    std::vector<Call> calls;
    PrintPagedText(
        PrintJob(), length,
        [&](int start, bool draw) {
          calls.push_back(Call{PrintJob().PageNumber, start, draw});
          const int next = std::min(length, start + per_page);
          return PagedTextStep{next, next == length ? last_bottom : kTextBottom};
        },
        fresh_page);
    return calls;
  }

  RecordingPrintDevice device_;
};

TEST_F(PagedTextPrintTest, TextRectangleIsInsideTheMargins) {
  ASSERT_TRUE(BeginPrintJob("report", 1));
  const PagedTextRect r = PagedTextArea(PrintJob());
  EXPECT_EQ(r.Left, 300);   // 720 twips
  EXPECT_EQ(r.Top, 525);    // 1260 twips
  EXPECT_EQ(r.Right, 5100 - 150);
  EXPECT_EQ(r.Bottom, kTextBottom);
  EndPrintJob(false);
}

TEST_F(PagedTextPrintTest, PagesBreakAndThePrintLineFollowsTheText) {
  struct PageCase {
    const char* name;
    int line_before;
    bool fresh_page;
    int length;
    int last_bottom;
    std::vector<int> starts;
    int first_page;
    int line_after;
  };
  const PageCase cases[] = {
      {"below the header", 4, true, 250, kTextBottom / 2, {0, 100, 200}, 1, 53},
      {"an item above", 6, true, 250, kTextBottom / 2, {0, 100, 200}, 2, 53},
      {"no fresh page asked", 6, false, 50, kTextBottom / 2, {0}, 1, 53},
      {"little text", 4, true, 10, 60, {0}, 1, 5},
      {"a full page", 4, true, 100, kTextBottom, {0}, 1, 106},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BeginPrintJob("report", 1));
    PrintJob().PrintLine = c.line_before;
    const std::vector<Call> calls = PrintText(c.length, 100, c.last_bottom,
                                              c.fresh_page);
    ASSERT_EQ(calls.size(), c.starts.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].Start, c.starts[i]);
      EXPECT_EQ(calls[i].Page, c.first_page + static_cast<int>(i));
      EXPECT_TRUE(calls[i].Draw);
    }
    EXPECT_EQ(PrintJob().PrintLine, c.line_after);
    EndPrintJob(false);
  }
}

TEST_F(PagedTextPrintTest, OnlyPagesInTheRangeAreDrawn) {
  PrintJob().AllPages = false;
  PrintJob().PageRangeText.assign(1, '2');
  ASSERT_TRUE(BeginPrintJob("report", 1));
  const std::vector<Call> calls = PrintText(300, 100, kTextBottom / 2);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_FALSE(calls[0].Draw);
  EXPECT_TRUE(calls[1].Draw);
  EXPECT_FALSE(calls[2].Draw);
  EndPrintJob(false);
  EXPECT_EQ(device_.Pages.size(), 1u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
