// DiagAVIDlgTest.cpp - the movie button's properties dialog in Qt: the
// edits from the fields, the size measured when a file is typed or chosen,
// the aspect lock on leaving a size edit, refusals that keep the dialog
// open on the bad edit, and Delete for an existing button.
#include "DesktopFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "AviFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "diagram/ui/TDiagAVIDlg.h"
#include "platform/ui/QtText.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using test_avi::AviFile;
using test_avi::Bytes;

class DiagAVIDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  fs::path Write(const std::string& name, const Bytes& bytes) {
    const fs::path p = dir_.path() / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  static QString Q(const fs::path& p) { return ToQString(p.string()); }
  TempDir dir_;
};

TEST_F(DiagAVIDlgTest, NewButtonShowsTheCallersFields) {
  AVIDlgModel fields;  // a new button: sound and lock on, place 25, 25
  TDiagAVIDlg dialog(w_, fields, /*existing=*/false);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Audio-Visual File properties");
  EXPECT_EQ(dialog.HelpContext(), 443);
  EXPECT_EQ(dialog.AVIFileEdit->text(), "");
  EXPECT_EQ(dialog.LeftE->text(), "25");
  EXPECT_EQ(dialog.TopE->text(), "25");
  EXPECT_EQ(dialog.WidthE->text(), "0");
  EXPECT_EQ(dialog.HeightE->text(), "0");
  EXPECT_EQ(dialog.WidthE->maxLength(), 4);
  EXPECT_TRUE(dialog.SoundCB->isChecked());
  EXPECT_TRUE(dialog.LockAspectCB->isChecked());
  EXPECT_FALSE(dialog.AutoRepeatCB->isChecked());
  EXPECT_FALSE(dialog.ButtonsCB->isChecked());
  EXPECT_FALSE(dialog.DeleteBtn->isVisible());

  AVIDlgModel existing;
  existing.AVIFileName = "clip.mpg";
  existing.WithSound = false;
  existing.AutoRepeat = true;
  existing.ShowButtons = true;
  existing.Left = 40;
  existing.Width = 352;
  existing.Height = 240;
  TDiagAVIDlg edit(w_, existing, /*existing=*/true);
  edit.show();
  EXPECT_EQ(edit.AVIFileEdit->text(), "clip.mpg");
  EXPECT_EQ(edit.LeftE->text(), "40");
  EXPECT_EQ(edit.WidthE->text(), "352");
  EXPECT_FALSE(edit.SoundCB->isChecked());
  EXPECT_TRUE(edit.AutoRepeatCB->isChecked());
  EXPECT_TRUE(edit.ButtonsCB->isChecked());
  EXPECT_TRUE(edit.DeleteBtn->isVisible());
  edit.DeleteBtn->click();
  EXPECT_EQ(edit.result(), TDiagAVIDlg::kDeleted);
}

// Typing or choosing a file sets the size edits: the measured frame of an
// AVI file with the lock enabled; 352 x 240 with the lock disabled for
// any other kind; an AVI file cut short keeps the edits and is taken as
// 352 x 240 with the lock disabled.
TEST_F(DiagAVIDlgTest, TypedOrChosenFileSetsTheSize) {
  Bytes cut = AviFile(160, 120);
  cut.resize(cut.size() / 2);
  const fs::path avi = Write("small.avi", AviFile(160, 120));
  struct Case {
    const char* what;
    fs::path file;
    const char* width;
    const char* height;
    bool lock_enabled;
    std::int32_t native_w, native_h;
  };
  const Case cases[] = {
      {"measured", avi, "160", "120", true, 160, 120},
      {"truncated", Write("cut.avi", cut), "0", "0", false, 352, 240},
      {"motion picture", Write("clip.mpg", Bytes(8, 0)), "352", "240", false, 352, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDiagAVIDlg dialog(w_, AVIDlgModel{}, false);
    dialog.show();
    dialog.AVIFileEdit->setFocus();
    QTest::keyClicks(dialog.AVIFileEdit, Q(c.file));
    EXPECT_EQ(dialog.WidthE->text(), c.width);
    EXPECT_EQ(dialog.HeightE->text(), c.height);
    EXPECT_EQ(dialog.LockAspectCB->isEnabled(), c.lock_enabled);
    EXPECT_EQ(dialog.Fields().NativeW, c.native_w);
    EXPECT_EQ(dialog.Fields().NativeH, c.native_h);
  }

  services_->chosen_files.push_back(avi);
  TDiagAVIDlg dialog(w_, AVIDlgModel{}, false);
  dialog.show();
  dialog.BrowseExt->click();
  ASSERT_EQ(services_->file_dialogs.size(), 1U);
  EXPECT_EQ(services_->file_dialogs[0].title, "Select audio-visual file");
  EXPECT_EQ(services_->file_dialogs[0].filters.rfind("all files (*.*)|*.*|"),
            services_->file_dialogs[0].filters.size() - 20);
  EXPECT_EQ(dialog.AVIFileEdit->text(), Q(avi));
  EXPECT_EQ(dialog.WidthE->text(), "160");
  EXPECT_EQ(dialog.HeightE->text(), "120");
}

// With the lock on, leaving one size edit sets the other from the native
// 352 x 240: 704 wide is 480 high (704 x 240 / 352), 120 high is 176 wide
// (352 x 120 / 240). A bad text keeps the focus on its edit with a beep.
TEST_F(DiagAVIDlgTest, AspectLockOnLeavingASizeEdit) {
  const fs::path mpg = Write("clip.mpg", Bytes(8, 0));
  AVIDlgModel fields;
  fields.AVIFileName = mpg.string();
  fields.NativeW = 352;
  fields.NativeH = 240;
  TDiagAVIDlg dialog(w_, fields, false);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  struct Case {
    const char* what;
    bool width;  // which edit is left
    const char* typed;
    const char* other;  // the other edit afterwards
    int beeps;
  };
  const Case cases[] = {
      {"width 704", true, "704", "480", 0},
      {"height 120", false, "120", "176", 0},
      {"width not a number", true, "7x", "120", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int beeps = services_->beeps;
    QLineEdit* left = c.width ? dialog.WidthE : dialog.HeightE;
    QLineEdit* other = c.width ? dialog.HeightE : dialog.WidthE;
    left->setFocus();
    left->setText(QString::fromLatin1(c.typed));
    QTest::keyClick(left, Qt::Key_Tab);  // leaves the edit
    EXPECT_EQ(other->text(), c.other);
    EXPECT_EQ(services_->beeps - beeps, c.beeps);
    if (c.beeps) {
      EXPECT_TRUE(left->hasFocus());
    }
  }
  // Without the lock the other edit keeps its text.
  dialog.LockAspectCB->setChecked(false);
  dialog.WidthE->setFocus();
  dialog.WidthE->setText(QStringLiteral("100"));
  QTest::keyClick(dialog.WidthE, Qt::Key_Tab);
  EXPECT_EQ(dialog.HeightE->text(), "120");
}

// OK refuses a missing file and a bad place or size, focusing the edit
// with a beep and staying open; a good one closes with the fields read.
TEST_F(DiagAVIDlgTest, OkRefusesOrTakesTheFields) {
  const fs::path wav = Write("ding.wav", Bytes(8, 0));
  struct Case {
    const char* what;
    std::string file;
    const char* left;
    const char* width;
    const char* refused;  // the focused edit; nullptr: accepted
  };
  const Case cases[] = {
      {"missing file", (dir_.path() / "none.avi").string(), "10", "50", "AVIFileEdit"},
      {"left a+b", wav.string(), "a+b", "50", "LeftE"},
      {"width 5x", wav.string(), "10", "5x", "WidthE"},
      {"width 0 becomes 25", wav.string(), "10", "0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDiagAVIDlg dialog(w_, AVIDlgModel{}, false);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.AVIFileEdit->setText(ToQString(c.file));
    dialog.LeftE->setText(QString::fromLatin1(c.left));
    dialog.WidthE->setText(QString::fromLatin1(c.width));
    dialog.HeightE->setText(QStringLiteral("30"));
    dialog.AutoRepeatCB->setChecked(true);
    const int beeps = services_->beeps;
    dialog.OKBtn->click();
    if (c.refused != nullptr) {
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(services_->beeps - beeps, 1);
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), c.refused);
      continue;
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const AVIDlgModel& f = dialog.Fields();
    EXPECT_EQ(f.Left, 10);
    EXPECT_EQ(f.Width, 25);
    EXPECT_EQ(f.Height, 30);
    EXPECT_TRUE(f.AutoRepeat);
    // A sound has no picture.
    EXPECT_EQ(f.NativeW, 0);
    EXPECT_EQ(f.NativeH, 0);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
