// MessagesTest.cpp - the error protocol, message texts and the message box.
#include "core/errors/Messages.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/Globals.h"
#include "platform/FileRead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

using MessagesTest = CoreTest;

// Follows a message from error number and arguments to its text, and then to the place the run
// mode sends it: a message box, a batch output file or the macro log. Tests set the mode in G(),
// call a message routine and look at what services() recorded; boxes pile up there, so loops clear
// them before each case, and scripted answers are queued before the box that uses them. ReadFile
// returns the exact bytes of a file, so line ends and encoding can be compared; a file that cannot
// be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}


TEST(MessageTable, EveryRaisedNumberHasAText) {
  // A number added to kAllErrorNumbers without a text in the message table fails here, under its
  // own trace.
  for (int number : kAllErrorNumbers) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(MessageTemplate(number).empty());
  }
}

TEST_F(MessagesTest, SetErrorCutsArgumentsAndClearsTheRest) {
  // A leftover from an earlier error; SetError must clear the arguments it is not given, or this
  // one could turn up in a later message.
  G().MessageArgs[3] = "old";
  SetError(kErrExpTooLarge, std::string(200, 'x'), "b");
  EXPECT_EQ(G().ErrorNo, 323);
  EXPECT_EQ(G().MessageArgs[0].size(), 120u);
  EXPECT_EQ(G().MessageArgs[1], "b");
  EXPECT_EQ(G().MessageArgs[3], "");
  // The first error wins: while ErrorNo is set, neither the number nor the arguments change.
  SetErrorIfNone(kErrLogDomain, "other");
  EXPECT_EQ(G().ErrorNo, 323);
  EXPECT_EQ(G().MessageArgs[1], "b");
}

TEST_F(MessagesTest, GetMessageTextFillsPlaceholdersInOnePass) {
  struct FillCase {
    const char* name;
    int number;
    const char* arg1;
    const char* expected;
  };
  // An argument that itself holds "%%" is replaced by "****" and never expanded, so "50%%" gives
  // "number ****", while "5%" with its single sign goes in unchanged.
  const FillCase cases[] = {
      {"plain argument", 323, "1.2E+04",
       "There was an attempt to evaluate exp(x) where x=1.2E+04.  This number "
       "is too large for KYV to evaluate!"},
      {"argument holding a placeholder is starred", 323, "%%1",
       "There was an attempt to evaluate exp(x) where x=****.  This number is "
       "too large for KYV to evaluate!"},
      {"argument holding a bare %% is starred", 389, "50%%",
       "Unexpected I/O error: number ****"},
      {"single percent survives", 389, "5%", "Unexpected I/O error: number 5%"},
      {"text without placeholders", 58, "ignored", nullptr},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // GetMessageText is given only the number and takes the arguments from G(), so SetError has to
    // come first.
    SetError(c.number, c.arg1);
    const std::string text = GetMessageText(c.number);
    if (c.expected) {
      EXPECT_EQ(text, c.expected);
    } else {
      // Without placeholders the text must equal the raw template, and the argument "ignored"
      // appears nowhere.
      EXPECT_EQ(text, MessageTemplate(c.number));
    }
  }
}

TEST_F(MessagesTest, UserStopShowsNothing) {
  G().ErrorNo = kErrUserStop;
  TempDir dir;
  // With an input file set, an ordinary error would be written to in.ERR; a user stop must win
  // over that mode too, and over the request for sound.
  G().DiagramInputFile = dir.path() / "in.txt";
  EXPECT_EQ(ShowMessageDlg("stopped", 0, true), 0);
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "in.ERR"));
  EXPECT_EQ(services().beeps, 0);
}

TEST_F(MessagesTest, EachKindHasItsButtonsIconAndResult) {
  struct KindCase {
    int kind;
    std::uint32_t buttons;
    DialogType type;
    int answer;  // button the script presses; 0 = the first one
    int result;
  };
  const KindCase cases[] = {
      {0, kButtonOk, DialogType::Error, 0, kResultOk},
      {1, kButtonOk, DialogType::Information, 0, kResultOk},
      {2, kButtonOk | kButtonCancel, DialogType::Warning, kResultCancel,
       kResultCancel},
      {3, kButtonYes | kButtonNo, DialogType::Error, kResultNo, kResultNo},
      {4, kButtonOk, DialogType::Warning, 0, kResultOk},
      {5, kButtonYes | kButtonNo, DialogType::Information, 0, kResultYes},
      {6, kButtonYes | kButtonNo, DialogType::Warning, kResultYes, 6},
      {7, kButtonYes | kButtonNo | kButtonAll, DialogType::Information,
       kResultAll, kResultAll},
      {8, kButtonYes | kButtonNo | kButtonCancel, DialogType::Information,
       kResultCancel, kResultCancel},
      {9, kButtonYes | kButtonNo, DialogType::Confirmation, kResultNo,
       kResultNo},
  };
  // The kind alone decides buttons and icon, and the pressed button is the result. Where no answer
  // is queued, the first button counts: kind 5 gives Yes, kind 1 gives OK.
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    services().boxes.clear();
    if (c.answer) services().answers.push_back(c.answer);
    EXPECT_EQ(ShowMessageDlg("text", c.kind, false), c.result);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].buttons, c.buttons);
    EXPECT_EQ(services().boxes[0].type, c.type);
  }
}

TEST_F(MessagesTest, NegativeKindSkipsPendingEvents) {
  ShowMessageDlg("a", 2, false);
  EXPECT_EQ(services().pending_event_runs, 1);
  // The sign only says whether pending events run before the box; -2 shows the same buttons and
  // icon as 2, and the count stays at 1.
  ShowMessageDlg("b", -2, false);
  EXPECT_EQ(services().pending_event_runs, 1);
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[1].buttons, kButtonOk | kButtonCancel);
  EXPECT_EQ(services().boxes[1].type, DialogType::Warning);
}

TEST_F(MessagesTest, HelpContextAddsAHelpButtonOnce) {
  // The context serves one box and is then reset, so the second box has neither the context nor a
  // Help button.
  G().NextHelpContext = 1234;
  ShowMessageDlg("a", 0, false);
  ShowMessageDlg("b", 0, false);
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[0].help_context, 1234);
  EXPECT_TRUE(services().boxes[0].buttons & kButtonHelp);
  EXPECT_EQ(services().boxes[1].help_context, 0);
  EXPECT_FALSE(services().boxes[1].buttons & kButtonHelp);
}

TEST_F(MessagesTest, CallTraceOffersATraceback) {
  // A call trace that is not empty makes an OK box offer the traceback, and the answer Yes comes
  // back even though kind 0 normally returns OK.
  G().CallTraceList.resize(2);
  G().WarningsExist = true;
  G().WarningsDialogOn = false;  // "Always display warnings" off
  services().answers.push_back(kResultYes);
  EXPECT_EQ(ShowMessageDlg("in routine", 0, false), kResultYes);
  EXPECT_TRUE(services().boxes[0].offer_traceback);
  EXPECT_TRUE(services().boxes[0].warnings_collected);
  // Two settings travel separately: WarningsExist says that there are warnings, WarningsDialogOn
  // whether they are to be shown.
  EXPECT_FALSE(services().boxes[0].show_warnings);
  EXPECT_FALSE(services().boxes[0].buttons & kButtonHelp);
  ShowMessageDlg("question", 3, false);  // no OK button: the plain box
  EXPECT_FALSE(services().boxes[1].offer_traceback);
}

TEST_F(MessagesTest, SoundFollowsTheDialogType) {
  G().FormatInfo.Sounds = {1, 0, 0, 0, 0};  // errors beep, others silent
  // The warning comes before any beep, so its silence is due to the sound setting and not to the
  // throttle.
  ShowMessageDlg("warning", 4, true);
  EXPECT_EQ(services().beeps, 0);
  ShowMessageDlg("error", 0, true);
  EXPECT_EQ(services().beeps, 1);
  // Moves well past the one-second throttle, so that only the false argument can explain the
  // missing beep below.
  clock().AdvanceMs(5000);
  ShowMessageDlg("error, silent", 0, false);
  EXPECT_EQ(services().beeps, 1);
}

TEST_F(MessagesTest, BeepIsThrottledToOncePerSecond) {
  BeepThrottled();
  clock().AdvanceMs(400);
  BeepThrottled();
  EXPECT_EQ(services().beeps, 1);
  // This is 1001 ms after the beep that sounded but only 601 ms after the dropped call, so a
  // dropped call does not restart the wait.
  clock().AdvanceMs(601);
  BeepThrottled();
  EXPECT_EQ(services().beeps, 2);
}

TEST_F(MessagesTest, SoundFilesComeFromTheProgramFolder) {
  TempDir dir;
  G().ProgramFolder = dir.path();
  fs::create_directories(dir.path() / "sounds");
  // The unnamed stream closes at the end of the statement, so the file is complete before
  // PlaySoundNo looks for it.
  std::ofstream(dir.path() / "sounds" / "3.wav") << "RIFF";
  PlaySoundNo(3);
  ASSERT_EQ(services().sounds_played.size(), 1u);
  EXPECT_EQ(services().sounds_played[0], dir.path() / "sounds" / "3.wav");
  EXPECT_EQ(services().beeps, 0);
  PlaySoundNo(4);  // no such file: the throttled beep instead
  EXPECT_EQ(services().beeps, 1);
  // Numbers 0 and 16 leave both counters as they were.
  PlaySoundNo(0);
  PlaySoundNo(16);
  EXPECT_EQ(services().sounds_played.size(), 1u);
  EXPECT_EQ(services().beeps, 1);
}

TEST_F(MessagesTest, ShowIOErrorTexts) {
  struct IoCase {
    int io_error;
    std::string expected;
  };
  const IoCase cases[] = {
      {0, "0:  Disk full"},
      {101, "101:  Disk full"},
      {2, "Unexpected I/O error: number 2"},
      {77, "Unexpected I/O error: number 77"},
      {5, std::string(MessageTemplate(388))},
      {32, std::string(MessageTemplate(692))},
      {103,
       "Can not write to this file.  Check the file name and ensure the disk "
       "is not write-protected."},
  };
  for (const IoCase& c : cases) {
    SCOPED_TRACE(c.io_error);
    services().boxes.clear();
    // ShowIOError may use the error protocol to build its text, but must not leave an error set:
    // ErrorNo is still 0 after the box.
    G().ErrorNo = 0;
    ShowIOError(c.io_error);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.expected);
    EXPECT_EQ(services().boxes[0].type, DialogType::Error);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

// What a failed write of the system says: no room for the file (the disk,
// the user's quota, the file-size limit) is a full disk, not an
// unexpected error.
TEST_F(MessagesTest, WriteFailuresSayWhy) {
  struct ErrnoCase {
    const char* name;
    int errno_value;
    std::string expected;
  };
  const ErrnoCase cases[] = {
      {"ENOSPC", ENOSPC, "101:  Disk full"},
      {"EDQUOT", EDQUOT, "101:  Disk full"},
      {"EFBIG", EFBIG, "101:  Disk full"},
      {"EACCES", EACCES, std::string(MessageTemplate(388))},
      {"EPERM", EPERM, std::string(MessageTemplate(388))},
      {"EIO", EIO, "Unexpected I/O error: number 100"},
  };
  // Two steps are checked together: the errno becomes an I/O error number, and that number picks
  // the text. The text shows the number in between, 101 for a full disk and 100 for EIO; EACCES
  // and EPERM end at the same text as I/O error 5.
  for (const ErrnoCase& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    ShowIOError(IoErrorFromErrno(c.errno_value));
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.expected);
  }
}

TEST_F(MessagesTest, DiagramInputModeWritesTheErrFile) {
  TempDir dir;
  struct ErrFileCase {
    const char* input;
    const char* err_file;
  };
  const ErrFileCase cases[] = {
      {"in.txt", "in.ERR"},
      {"input", "input.ERR"},   // no extension: nothing is cut off
      {"run.data", "run.ERR"},  // a longer extension is replaced whole
      {"a.b.c", "a.b.ERR"},
  };
  for (const ErrFileCase& c : cases) {
    SCOPED_TRACE(c.input);
    // A set input file is what sends messages to disk. Only the last extension is replaced, so
    // "a.b.c" gives "a.b.ERR", in the folder of the input file.
    G().DiagramInputFile = dir.path() / c.input;
    EXPECT_EQ(ShowMessageDlg("Bad input", 0, true), 0);
    EXPECT_EQ(ReadFile(dir.path() / c.err_file), "Bad input\n");
  }
  // The input file is still "a.b.c" from the last case, so this message goes to the same file as
  // the one before.
  ShowMessageDlg("Second", 0, true);  // replaced, not appended
  EXPECT_EQ(ReadFile(dir.path() / "a.b.ERR"), "Second\n");
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(MessagesTest, SolveIWModeWritesErrorsToTheSolutionFile) {
  TempDir dir;
  G().BatchMode = kBatchSolveIW;
  G().BatchOutputFolder = dir.path();
  ShowMessageDlg("just information", 1, false);  // no error: shown
  EXPECT_EQ(services().boxes.size(), 1u);
  G().ErrorNo = kErrLogDomain;
  // The text holds one byte per character and the file is UTF-8: byte E9 is written as the pair C3
  // A9, followed by a line end.
  EXPECT_EQ(ShowMessageDlg("Caf\xE9", 0, false), 0);
  EXPECT_EQ(ReadFile(dir.path() / "IW_KYV_Solution.csv"), "Caf\xC3\xA9\n");
  EXPECT_EQ(services().boxes.size(), 1u);
}

TEST_F(MessagesTest, UnwritableBatchFileDoesNotStopTheRun) {
  // The folder does not exist, so the file cannot be created; the call still returns 0, and a
  // single box names the file that was not written.
  G().DiagramInputFile = "/nonexistent_kyv_dir/sub/in.txt";
  EXPECT_EQ(ShowMessageDlg("lost", 0, false), 0);
  ASSERT_EQ(services().boxes.size(), 1u);  // the console notice
  EXPECT_NE(services().boxes[0].text.find("in.ERR"), std::string::npos);
}

TEST_F(MessagesTest, MacroFromFileLogsInsteadOfShowing) {
  TempDir dir;
  G().MacroRunning = MacroRunKind::FromFile;
  G().MacroLogOn = true;
  G().MacroLogFile = dir.path() / "macro.log";
  EXPECT_EQ(ShowMessageDlg("careful", 4, false), 0);
  EXPECT_TRUE(services().boxes.empty());
  // In the window the box is shown as well as logged. Both lines are in the file at the end, so
  // the log is appended to, each line led by the name of its dialog type.
  G().MacroRunning = MacroRunKind::InWindow;
  ShowMessageDlg("note", 1, false);
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(ReadFile(G().MacroLogFile),
            "Warning: careful\nInformation: note\n");
}

TEST_F(MessagesTest, AbortIfStoppedTurnsAStopIntoError58) {
  // Lives on the stack of this test; the stop sets the block's pointer to null, so the block does
  // not keep this address afterwards.
  EquationRec eqn;
  G().CurrentBlock->LastEqnHndl = &eqn;
  AbortIfStopped();
  EXPECT_EQ(G().ErrorNo, 0);
  G().UserStop = true;
  AbortIfStopped();
  EXPECT_EQ(G().ErrorNo, 58);
  EXPECT_EQ(G().CurrentBlock->LastEqnHndl, nullptr);
}

}  // namespace
}  // namespace kyv
