// LatexSettingsTest.cpp - the LaTeX report's settings file: the restore
// line by line, where it stops, the round trip, and the folders it is read
// from and written to.
#include "reports/latex/LatexSettings.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/SettingsArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// A file as written with the dialog's defaults, for "C:\work\BOILER.tex".
static Lines StoredLines() {
  // Index n holds file line n + 1. The tests replace one entry at a time, so the other entries
  // must stay readable, or a restore would stop somewhere other than the line under test.
  return {"1   //Version number: do not change",
          "C:\\texbin\\pdflatex.exe",
          "C:\\work\\BOILER.tex",
          "BOILER",
          "5.0 in",
          "1 1 1 0 1 ",
          "1 2",
          "1 8",
          "8",
          "8",
          "8",
          "5.0 in",
          "10 0 1 75",
          "in 6.5 9 1.0 1.0",
          "1 1 1 "};
}

// Each case swaps one line of the stored file and restores it into fresh values. Only the changed
// line can then explain a result that differs from the stored settings.
TEST(LatexSettings, RestoresEachLineAsTheDialogReadsIt) {
  struct RestoreCase {
    const char* name;
    int line;  // 1-based line replaced
    const char* text;
    // A plain function pointer, so the lambdas below cannot capture; whatever they check has to
    // come from the restored values.
    void (*check)(const LatexDialogValues&);
  };
  // Out-of-range numbers are limited rather than refused: 30 solution columns become 8, quality 0
  // becomes 1 and font size 9 becomes 10, with the restore still returning 0.
  const RestoreCase cases[] = {
      {"font, colour, unnumbered pages, quality", 13, "12 1 0 80",
       [](const LatexDialogValues& v) {
         EXPECT_EQ(v.FontSize, 12);
         EXPECT_TRUE(v.Colour);
         EXPECT_FALSE(v.NumberPages);
         EXPECT_EQ(v.JpgQuality, 80);
       }},
      {"font size alone", 13, "12",
       [](const LatexDialogValues& v) {
         // The replaced line holds nothing after the size, so colour, page numbers and quality
         // cannot come from the file here.
         EXPECT_EQ(v.FontSize, 12);
         EXPECT_FALSE(v.Colour);
         EXPECT_TRUE(v.NumberPages);
         EXPECT_EQ(v.JpgQuality, 75);
       }},
      {"comma margins under a decimal point, landscape kept as stored", 14,
       "cm 16,5 23 2,5 2,5 L",
       [](const LatexDialogValues& v) {
         EXPECT_EQ(v.MarginUnit, "cm");
         // The restore is given '.' as decimal sign, so the stored "16,5" comes back as "16.5".
         // Width and height keep their stored order although the trailing L turns landscape on.
         EXPECT_EQ(v.TextWidth, "16.5");
         EXPECT_EQ(v.TextHeight, "23");
         EXPECT_EQ(v.LeftMargin, "2.5");
         EXPECT_EQ(v.TopMargin, "2.5");
         EXPECT_TRUE(v.Landscape);
         EXPECT_TRUE(v.NumberPages);  // untouched: no landscape click
       }},
      {"another file's title is not taken", 3, "C:\\work\\OTHER.tex",
       [](const LatexDialogValues& v) { EXPECT_EQ(v.Title, "DOCTITLE"); }},
      {"equations off, centred, comments on new line", 6, "0 0 1 1 0 ",
       [](const LatexDialogValues& v) {
         EXPECT_FALSE(v.doEquations);
         EXPECT_FALSE(v.LineNumbers);
         EXPECT_TRUE(v.OneEquationPerLine);
         EXPECT_TRUE(v.CommentsOnNewLine);
         EXPECT_FALSE(v.LeftJustified);
       }},
      {"width without a unit", 5, "12.5",
       [](const LatexDialogValues& v) {
         EXPECT_EQ(v.DiagramWidth, "12.5");
         EXPECT_EQ(v.DiagramUnit, "in");
       }},
      {"integral columns after a blank", 11, "x 17",
       [](const LatexDialogValues& v) { EXPECT_EQ(v.IntegralColumns, 17); }},
      {"spins clamp", 7, "1 30",
       [](const LatexDialogValues& v) { EXPECT_EQ(v.SolutionColumns, 8); }},
      {"quality clamps", 13, "11 0 1 0",
       [](const LatexDialogValues& v) { EXPECT_EQ(v.JpgQuality, 1); }},
      {"a third pair is skipped", 13, "10 1 1 9 42",
       [](const LatexDialogValues& v) {
         // Of the five numbers "10 1 1 9 42", the 9 is passed over and the quality comes from the
         // 42 after it.
         EXPECT_TRUE(v.Colour);
         EXPECT_TRUE(v.NumberPages);
         EXPECT_EQ(v.JpgQuality, 42);
       }},
      {"font size clamps", 13, "9 0 1 50",
       [](const LatexDialogValues& v) { EXPECT_EQ(v.FontSize, 10); }},
      {"pdf flags without the fifth", 15, "0 1",
       [](const LatexDialogValues& v) {
         EXPECT_FALSE(v.CreatePdf);
         EXPECT_TRUE(v.ShowPdf);
         EXPECT_FALSE(v.DeleteTexAndPictures);  // the line's default kept
       }},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = StoredLines();
    lines[c.line - 1] = c.text;
    LatexDialogValues v;
    v.FileName = "C:\\work\\BOILER.tex";
    v.Title = "DOCTITLE";
    v.DeleteTexAndPictures = false;
    // Zero means that no line stopped the restore; otherwise the result is the 1-based number of
    // the line that did.
    EXPECT_EQ(ApplyLatexSettingsLines(lines, '.', v), 0);
    c.check(v);
  }
}

TEST(LatexSettings, DamagedFileStopsAtItsLineKeepingEarlierValues) {
  struct StopCase {
    const char* name;
    int line;
    const char* text;  // nullptr: the file ends before the line
  };
  const StopCase cases[] = {
      {"text for the parametric columns", 9, "many"},
      {"text for the font size", 13, "xx 1 0 80"},
      {"text for the quality", 13, "12 1 0 good"},
      {"no version number", 1, "//Version"},
      {"file ends early", 12, nullptr},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = StoredLines();
    // Both widths differ from the 5.0 that untouched values hold, so each shows whether the
    // restore got past its line.
    lines[4] = "7.5 cm";  // line 5, before every stop
    lines[11] = "3.5 cm";  // line 12
    if (c.text)
      lines[c.line - 1] = c.text;
    else
      lines.resize(c.line - 1);
    // Starts fresh for each case, so a width of 7.5 or 3.5 can only have come from the file.
    LatexDialogValues v;
    EXPECT_EQ(ApplyLatexSettingsLines(lines, '.', v), c.line);
    EXPECT_EQ(v.DiagramWidth, c.line > 5 ? "7.5" : "5.0");
    EXPECT_EQ(v.PlotWidth, c.line > 12 ? "3.5" : "5.0");
    if (c.line < 13) {
      EXPECT_EQ(v.FontSize, 10);
    }
  }
}

TEST(LatexSettings, WrittenLinesReadBackToTheSameValues) {
  LatexDialogValues v;
  v.pdfLatexEXE = "/opt/tex/bin/pdflatex";
  v.FileName = "/home/u/boiler.tex";
  v.Title = "Boiler Study";
  v.DiagramWidth = "4,25";
  v.DiagramUnit = "cm";
  v.doEquations = false;
  v.LineNumbers = false;
  v.CommentsOnNewLine = true;
  v.LeftJustified = false;
  v.SolutionColumns = 3;
  v.ArrayColumns = 11;
  v.ParametricColumns = 12;
  v.LookupColumns = 13;
  v.IntegralColumns = 14;
  v.PlotWidth = "6";
  v.FontSize = 11;
  v.Colour = true;
  v.NumberPages = false;
  v.JpgQuality = 42;
  v.MarginUnit = "cm";
  v.TextWidth = "22,86";
  v.TextHeight = "16,51";
  v.LeftMargin = "2,54";
  v.TopMargin = "3";
  v.Landscape = true;
  v.CreatePdf = false;
  v.ShowPdf = false;
  const Lines lines = LatexSettingsLines(v);
  // Fatal on failure, because the next checks index into the lines.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[12], "11 1 0 42");
  EXPECT_EQ(lines[13], "cm 22,86 16,51 2,54 3 L");
  LatexDialogValues back;
  back.FileName = v.FileName;
  EXPECT_EQ(ApplyLatexSettingsLines(lines, ',', back), 0);
  back.NSolnWindows = v.NSolnWindows;  // recounted at activation
  // Comparing the written lines covers every stored setting at once, without a field-by-field
  // comparison.
  EXPECT_EQ(LatexSettingsLines(back), lines);
}

class LatexSettingsFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // With an empty path, program() and config() would be relative and land in the working
    // directory. A fatal failure here also keeps the test body from running.
    ASSERT_FALSE(dir_.path().empty());
    fs::create_directories(program());
    fs::create_directories(config());
    SettingsState().ProgramFolder = program();
    SettingsState().ConfigFolder = config();
  }
  fs::path program() const { return dir_.path() / "program"; }
  fs::path config() const { return dir_.path() / "config"; }

  static void WriteLines(const fs::path& file, const Lines& lines) {
    // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  TempDir dir_;
};

TEST_F(LatexSettingsFileTest, ProgramFolderFileIsReadButWrittenOnlyToConfig) {
  Lines lines = StoredLines();
  lines[12] = "12 1 0 80";
  WriteLines(program() / "KYV_TEX.ini", lines);
  const std::string program_bytes = Read(program() / "KYV_TEX.ini");
  LatexDialogValues v;
  // The settings folder is still empty, so the values have to come from the program folder's file.
  EXPECT_TRUE(ReadLatexSettings(v));
  EXPECT_EQ(v.FontSize, 12);
  EXPECT_EQ(v.pdfLatexEXE, "C:\\texbin\\pdflatex.exe");

  v.FontSize = 11;
  ASSERT_EQ(WriteLatexSettings(v), 0);
  EXPECT_EQ(Read(program() / "KYV_TEX.ini"), program_bytes);
  const std::string written = Read(config() / "KYV_TEX.ini");
  // The line breaks on both sides make this match a whole line. Colour 1, pages 0 and quality 80
  // were carried over from the program folder's file; only the size changed.
  EXPECT_NE(written.find("\r\n11 1 0 80\r\n"), std::string::npos) << written;

  // From now on the settings folder's copy is the one read.
  LatexDialogValues again;
  EXPECT_TRUE(ReadLatexSettings(again));
  // The program folder's file still says 12, so 11 shows which copy was read.
  EXPECT_EQ(again.FontSize, 11);
}

TEST_F(LatexSettingsFileTest, DamagedFileWarnsNamingItsLine) {
  Lines lines = StoredLines();
  lines[9] = "eight";
  WriteLines(config() / "KYV_TEX.ini", lines);
  LatexDialogValues v;
  EXPECT_FALSE(ReadLatexSettings(v));
  EXPECT_EQ(v.pdfLatexEXE, "C:\\texbin\\pdflatex.exe");  // line 2 applied
  // Fatal on failure, since boxes[0] is read next; exactly one box also rules out a repeated
  // warning.
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
  EXPECT_EQ(services().boxes[0].text,
            "Line 10 of the LaTeX report settings file " +
                (config() / "KYV_TEX.ini").string() +
                " could not be read.  The settings from that line on keep "
                "their values.");
  // A damaged settings file is reported through the warning and the false result, leaving the
  // global error number at 0.
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
