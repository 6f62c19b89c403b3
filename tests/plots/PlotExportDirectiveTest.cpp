// PlotExportDirectiveTest.cpp - $ExportPlot lines worked off over three plot
// tabs with a writer that records what it is asked: formats by extension,
// tabs by number, caption and string variable, the /R= and /W= options,
// names relative to the document's folder, a bad file part ending the run
// with error 566 and one warning, and the tab shown before shown again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "plots/model/PlotList.h"
#include "plots/output/PlotExportDirective.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// What the writer was asked, with the tab shown and the resolution code
// in force at the time.
struct Written {
  std::int32_t tab = 0;  // 1-based
  std::int32_t format = 0;
  std::string file;  // relative to the document's folder
  std::int32_t quality = 0;
  std::int32_t width = 0;
  std::int32_t res = 0;
  bool operator==(const Written&) const = default;
};

void PrintTo(const Written& w, std::ostream* os) {
  *os << "{tab " << w.tab << ", format " << w.format << ", " << w.file
      << ", quality " << w.quality << ", width " << w.width << ", res "
      << w.res << "}";
}

constexpr std::int32_t kUserCopyRes = 1;

class PlotExportDirectiveTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().DocumentFileName = (dir_.path() / "doc.KYV").string();
    fs::create_directory(dir_.path() / "sub");
    G().FormatInfo.PlotCopyRes = kUserCopyRes;
    for (const char* caption : {"Plot 1", "P", "Results"}) {
      ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
      PlotFormState().PlotTabs.back() = caption;
    }
    AddVariable("F$");
    VariableAt(*G().MainBlock, GetVarNo("F$"))->Value =
        StoreStringValue("named.gif");
    PlotFormState().TabIndex = 2;
    PlotTabControlChange(PlotFormState());
  }

  std::vector<Written> Run(const std::vector<std::string>& lines) {
    std::vector<Written> written;
    const fs::path home = dir_.path();
    ExportPlotsByDirective(lines, [&](const PlotExportJob& job) {
      // The line's code comes with the job; the user's preference stays.
      EXPECT_EQ(G().FormatInfo.PlotCopyRes, kUserCopyRes);
      written.push_back({PlotFormState().CurrentPlot, job.Format,
                         job.File.lexically_relative(home).string(),
                         job.Quality, job.Width,
                         job.Resolution.value_or(G().FormatInfo.PlotCopyRes)});
    });
    return written;
  }

  TempDir dir_;
};

TEST_F(PlotExportDirectiveTest, LinesBecomePictures) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Written> want;
    bool as_svg = false;  // said by a warning
  };
  const Case cases[] = {
      {"JPEG of tab 2 by number", {"'out.jpg' 2"},
       {{2, 2, "out.jpg", 90, -1, kUserCopyRes}}},
      {"bitmap 800 px wide of a quoted caption", {"'pic.bmp' 'Plot 1' /W=800"},
       {{1, 1, "pic.bmp", 0, 800, kUserCopyRes}}},
      {"/W= and letters stay in the line", {"'pic.bmp' 'Plot 1' /W=abc"},
       {{1, 1, "pic.bmp", 0, -1, kUserCopyRes}}},
      {"GIF width, caption without regard to case", {"'g.GIF' results /w=64"},
       {{3, 5, "g.GIF", 0, 64, kUserCopyRes}}},
      {"any other extension by its name", {"'a.png' 'P'"},
       {{2, 3, "a.png", 0, -1, kUserCopyRes}}},
      // A name of no picture format is handed on as the SVG file it is
      // written as.
      {"own resolution code", {"'x.emf' P /R=3"},
       {{2, 3, "x.svg", 0, -1, 3}}, /*as_svg=*/true},
      {"/R= without digit keeps the last line's code",
       {"'a.tif' P /R=4", "'b.tif' P /R="},
       {{2, 4, "a.tif", 0, -1, 4}, {2, 4, "b.tif", 0, -1, 4}}},
      {"file named by a string variable", {"F$ 'Results'"},
       {{3, 5, "named.gif", 0, -1, kUserCopyRes}}},
      {"relative folders from the document's", {"'sub/deep.jpg' 1"},
       {{1, 2, "sub/deep.jpg", 90, -1, kUserCopyRes}}},
      {"two lines, one plot, two files", {"'one.png' 2", "'two.png' 2"},
       {{2, 3, "one.png", 0, -1, kUserCopyRes},
        {2, 3, "two.png", 0, -1, kUserCopyRes}}},
      {"no such tab or number: nothing", {"'n.png' 'Nope'", "'m.png' 4"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().WarningList.clear();
    EXPECT_EQ(Run(c.lines), c.want);
    EXPECT_EQ(G().FormatInfo.PlotCopyRes, kUserCopyRes);
    EXPECT_EQ(PlotFormState().TabIndex, 2) << "the tab shown before";
    EXPECT_EQ(PlotFormState().CurrentPlot, 3);
    EXPECT_FALSE(HasError());
    EXPECT_EQ(G().WarningList.size(), c.as_svg ? 1u : 0u);
  }
}

// A file part neither quoted nor a string variable: error 566 naming it
// and the directive, one warning, the later lines skipped.
TEST_F(PlotExportDirectiveTest, BadFileNameEndsTheRun) {
  const std::vector<Written> written =
      Run({"'first.png' 1 /R=2", "F 'Results' /R=4", "'later.png' 2"});
  EXPECT_EQ(written, (std::vector<Written>{
                         {1, 3, "first.png", 0, -1, 2}}));
  EXPECT_EQ(ErrorNumber(), kErrNotAFileName);
  const std::string message = GetMessageText(kErrNotAFileName);
  EXPECT_EQ(message, "F is not a valid filename.  The $ExportPlot directive "
                     "has been aborted.");
  EXPECT_EQ(G().WarningList, std::vector<std::string>{message});
  EXPECT_EQ(G().FormatInfo.PlotCopyRes, kUserCopyRes);
}

TEST_F(PlotExportDirectiveTest, FormatsByExtension) {
  struct Case {
    const char* name;
    std::int32_t format, quality, width;
  };
  const Case cases[] = {
      {"p.jpg", 2, 90, -1}, {"p.JPG", 2, 90, -1}, {"p.gif", 5, 0, 120},
      {"p.bmp", 1, 0, 120}, {"p.tif", 4, 0, -1},  {"p.emf", 3, 0, -1},
      {"p.svg", 3, 0, -1},  {"p", 3, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotExportJob job = PlotExportJobFor(c.name, 120);
    EXPECT_EQ(job.Format, c.format);
    EXPECT_EQ(job.Quality, c.quality);
    EXPECT_EQ(job.Width, c.width);
    EXPECT_EQ(job.Height, -1);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
