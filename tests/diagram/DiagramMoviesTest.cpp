// DiagramMoviesTest.cpp - the frame size of an AVI file, read from a file
// the test builds after the public layout of AVI RIFF files, and the rules
// of the movie button's properties dialog.
#include "diagram/DiagramMovies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AviFixture.h"
#include "ProgramFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "entry/EngineEntry.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using test_avi::AviFile;
using test_avi::Bytes;

class DiagramMoviesTest : public ProgramTest {
 protected:
  fs::path Write(const std::string& name, const Bytes& bytes) {
    const fs::path p = dir_.path() / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  TempDir dir_;
};

TEST_F(DiagramMoviesTest, FrameSizeOfTheFirstVideoStream) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::int32_t w, h;  // 0: not read
  };
  Bytes cut = AviFile(160, 120);
  cut.resize(cut.size() / 2);
  Bytes wrong = AviFile(160, 120);
  wrong[8] = 'W';  // "WVI ": no AVI file
  const Case cases[] = {
      {"160 x 120", AviFile(160, 120), 160, 120},
      {"stored top down", AviFile(64, -48), 64, 48},
      {"after an audio stream", AviFile(320, 200, true), 320, 200},
      {"truncated", cut, 0, 0},
      {"not AVI", wrong, 0, 0},
      {"zero width", AviFile(0, 120), 0, 0},
      {"empty", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = ReadAVIFrameSize(std::span<const std::uint8_t>(c.bytes));
    ASSERT_EQ(size.has_value(), c.w > 0);
    if (size) {
      EXPECT_EQ(size->Width, c.w);
      EXPECT_EQ(size->Height, c.h);
    }
  }
  EXPECT_FALSE(ReadAVIFrameSize(dir_.path() / "none.avi").has_value());
}

// Every byte of the fixture flipped in turn: the size is read or refused,
// never read beyond the bytes.
TEST_F(DiagramMoviesTest, FlippedBytesAreMeasuredOrRefused) {
  const Bytes good = AviFile(160, 120);
  for (std::size_t i = 0; i < good.size(); ++i) {
    Bytes b = good;
    b[i] ^= 0xFF;
    const auto size = ReadAVIFrameSize(std::span<const std::uint8_t>(b));
    if (size) {
      EXPECT_GT(size->Width, 0) << i;
      EXPECT_GT(size->Height, 0) << i;
    }
  }
}

// The size edits follow the file: an AVI file's own size with the aspect
// lock, 352 x 240 without it for other files and for an AVI file whose
// size cannot be read.
TEST_F(DiagramMoviesTest, FileChoiceSetsTheSizeEdits) {
  Bytes cut = AviFile(160, 120);
  cut.resize(40);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* w;
    const char* h;
    bool lock;
  };
  const Case cases[] = {
      {"clip.avi", AviFile(160, 120), "160", "120", true},
      {"short.avi", cut, "", "", false},
      {"clip.mpg", Bytes(64, 1), "352", "240", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AVIDlgModel m;
    AVIFileChanged(m, Write(c.name, c.bytes).string());
    EXPECT_EQ(m.WidthE, c.w);
    EXPECT_EQ(m.HeightE, c.h);
    EXPECT_EQ(m.LockAspectEnabled, c.lock);
    EXPECT_EQ(m.NativeW, c.lock ? 160 : 352);
    EXPECT_EQ(m.NativeH, c.lock ? 120 : 240);
  }
  // A name that is no file changes nothing.
  AVIDlgModel m;
  m.WidthE = "9";
  AVIFileChanged(m, (dir_.path() / "none.avi").string());
  EXPECT_EQ(m.WidthE, "9");
}

TEST_F(DiagramMoviesTest, OkSetsPlacesSizesAndNativeSize) {
  SetEquations("y = 1");
  ASSERT_TRUE(Compile(CalcRequest{}).compiled);
  const fs::path wav = Write("beep.wav", Bytes(8, 0));
  const fs::path mpg = Write("clip.mpg", Bytes(8, 0));
  struct Case {
    fs::path file;
    const char *left, *top, *width, *height;
    AVIDlgField refused;
    std::int32_t w, h, native_w, native_h;
  };
  const Case cases[] = {
      {wav, "10", "20", "30", "40", AVIDlgField::None, 30, 40, 0, 0},
      {mpg, "10", "20", "0", "0", AVIDlgField::None, 25, 25, 352, 240},
      {dir_.path() / "none.mpg", "1", "1", "1", "1", AVIDlgField::FileName, 0, 0, 0, 0},
      {mpg, "", "1", "1", "1", AVIDlgField::Left, 0, 0, 0, 0},
      {mpg, "a+b", "1", "1", "1", AVIDlgField::Left, 0, 0, 0, 0},
      {mpg, "1", "12x", "1", "1", AVIDlgField::Top, 0, 0, 0, 0},
      {mpg, "1", "1", "-5", "1", AVIDlgField::Width, 0, 0, 0, 0},
      {mpg, "1", "1", "5", "\"h\"", AVIDlgField::Height, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string() + " " + c.left + " " + c.top + " " + c.width);
    AVIDlgModel m;
    m.AVIFileName = c.file.string();
    m.LeftE = c.left;
    m.TopE = c.top;
    m.WidthE = c.width;
    m.HeightE = c.height;
    EXPECT_EQ(AVIDlgOk(m), c.refused);
    if (c.refused != AVIDlgField::None) continue;
    EXPECT_EQ(m.Left, 10);
    EXPECT_EQ(m.Top, 20);
    EXPECT_EQ(m.Width, c.w);
    EXPECT_EQ(m.Height, c.h);
    EXPECT_EQ(m.NativeW, c.native_w);
    EXPECT_EQ(m.NativeH, c.native_h);
  }
}

// A new name typed at left 40 makes a variable of value 40 bound to the
// left side, which the dialog shows when it opens again.
TEST_F(DiagramMoviesTest, NewVariableTakesThePlace) {
  SetEquations("y = 1");
  ASSERT_TRUE(Compile(CalcRequest{}).compiled);
  AVIDlgModel m;
  m.AVIFileName = Write("clip.mpg", Bytes(8, 0)).string();
  m.Left = 40;
  AVIDlgActivate(m);
  EXPECT_EQ(m.LeftE, "40");
  m.LeftE = "x0";
  ASSERT_EQ(AVIDlgOk(m), AVIDlgField::None);
  const std::int32_t x0 = GetVarNo(*G().MainBlock, "x0");
  ASSERT_GT(x0, 0);
  EXPECT_EQ(m.VarNo[1], x0);
  EXPECT_EQ(VariableAt(*G().MainBlock, x0)->Value, 40.0L);
  EXPECT_EQ(m.Left, 40);
  AVIDlgActivate(m);
  EXPECT_EQ(m.LeftE, "x0");
  // An existing variable keeps its value and the place.
  VariableAt(*G().MainBlock, x0)->Value = 7;
  m.Left = 12;
  ASSERT_EQ(AVIDlgOk(m), AVIDlgField::None);
  EXPECT_EQ(VariableAt(*G().MainBlock, x0)->Value, 7.0L);
  EXPECT_EQ(m.Left, 12);
}

TEST_F(DiagramMoviesTest, AspectLockKeepsTheNativeRatio) {
  AVIDlgModel m;
  m.NativeW = 352;
  m.NativeH = 240;
  m.WidthE = "704";
  ASSERT_TRUE(AVIWidthExit(m));
  EXPECT_EQ(m.HeightE, "480");
  m.HeightE = "120";
  ASSERT_TRUE(AVIHeightExit(m));
  EXPECT_EQ(m.WidthE, "176");
  m.WidthE = "wide";
  EXPECT_FALSE(AVIWidthExit(m));
  EXPECT_EQ(m.HeightE, "120");
  m.LockAspect = false;
  m.WidthE = "10";
  EXPECT_TRUE(AVIWidthExit(m));
  EXPECT_EQ(m.HeightE, "120");
}

// The player's buttons centred under the movie button, never left of 0.
TEST_F(DiagramMoviesTest, PlayerButtonsStayOnTheWindow) {
  struct Case {
    std::int32_t left, width, player;
    std::int32_t expected_left;
  };
  const Case cases[] = {{10, 50, 200, 0}, {100, 300, 200, 150}, {0, 10, 11, 0},
                        {20, 31, 10, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    TPlotButton b;
    b.Bounds = {c.left, 30, c.width, 40, true};
    const PlayerPlace p = PositionMediaPlayerButtons(b, c.player);
    EXPECT_EQ(p.Left, c.expected_left);
    EXPECT_EQ(p.Top, 72);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
