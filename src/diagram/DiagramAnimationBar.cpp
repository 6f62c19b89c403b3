// DiagramAnimationBar.cpp - the animation bar's states, its step and frame
// saving, and the rules of its dialogs.
#include "diagram/DiagramAnimationBar.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace {

// Drives an animated calculation from one button state, down_, which the commands set and the
// running calculation reads at each step through AnimateInvalidate. That step asks for a stop, or
// repaints, waits in Pause when Step is down, and then saves a frame if one is due. FrameNo is the
// switch for saving: SaveMovieAccept sets it to 0, StartMovie runs the calculation, and a negative
// value turns saving off. The dialogs' rules work on plain models that are filled, edited and then
// accepted or applied.
inline constexpr std::int32_t kDefaultInterval = 8;
inline constexpr std::int32_t kSlowestInterval = 1;
inline constexpr std::int32_t kFastestInterval = 12;
inline constexpr int kCreateDirectoryHelp = 542;
// MovieFileName is the directory followed by this; its last four
// characters give way to the frame number.
inline constexpr const char* kMovieFileTail = "\\Frame.jpg";
inline constexpr const char* kNoDirectory = "Enter Directory Name";
inline constexpr const char* kMovieLabel =
    "Diagram window frames displayed in the animation will be saved in "
    "Frame_XX.emf files in the following directory:";

bool Calculating() { return AnimationRuns() || G().CalcBusy; }

}  // namespace

const char* FrameExtension(FrameFileType type) {
  switch (type) {
    case FrameFileType::Svg:
      return ".svg";
    case FrameFileType::Jpg:
      return ".jpg";
    case FrameFileType::Bmp:
      return ".bmp";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return ".svg";
}

std::string FrameFileName(const std::string& movie_file_name,
                          std::int32_t number, FrameFileType type) {
  // A name shorter than four characters keeps nothing; without the test the unsigned subtraction
  // would wrap round.
  const std::size_t keep =
      movie_file_name.size() >= 4 ? movie_file_name.size() - 4 : 0;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(number));
  return movie_file_name.substr(0, keep) + "_" + digits +
         FrameExtension(type);
}

void DiagramAnimationBar::ShowPass(std::int32_t pass) {
  // Formatted in place: GCC 12 misreads "#" + std::to_string(pass).
  char text[16];
  std::snprintf(text, sizeof text, "#%d", static_cast<int>(pass));
  loop_text_ = text;
}

// A setting out of range is not clamped to the nearer end: 0 and 13 both become 8, while 12 stays
// 12.
void DiagramAnimationBar::SetInterval(std::int32_t setting) {
  interval_ = setting < kSlowestInterval || setting > kFastestInterval
                  ? kDefaultInterval
                  : setting;
}

// LastFrameNo may stay as it is, because a negative FrameNo alone stops saving and SaveMovieAccept
// sets all three counters anew.
void DiagramAnimationBar::ResetFrames() {
  Frames.FrameNo = -1;
  Frames.MovieFrameNumber = -1;
}

// Clears an old error first, so that it cannot count against the new run. A Solve Table without a
// table, or a Kind other than 0 and 1, starts nothing.
void DiagramAnimationBar::StartAnimatedCalculation() {
  paused_ = false;
  ClearError(G());
  if (Kind == 1 && Links.HasParametricTable && !Links.HasParametricTable())
    return;
  if (Kind != 0 && Kind != 1) return;
  if (Links.Calculate) Links.Calculate(Kind, Table);
}

void DiagramAnimationBar::Play() {
  // Disarms frame saving, also when Play only releases a pause. StartMovie therefore starts its
  // run without going through Play.
  ResetFrames();
  if (DevelopmentMode) {
    down_ = AnimationButton::Stop;
    return;
  }
  down_ = AnimationButton::Play;
  // The calculation is still waiting in the loop of Pause, further down the call stack. Setting
  // down_ to Play has already ended that wait, so starting another calculation here would be
  // wrong.
  if (paused_) {
    // Pause released: its wait ends and the calculation runs on.
    paused_ = false;
    return;
  }
  if (Calculating()) return;
  if (!Links.HasParametricTable || !Links.HasParametricTable()) Kind = 0;
  StartAnimatedCalculation();
}

void DiagramAnimationBar::Step() {
  ResetFrames();
  if (DevelopmentMode) {
    down_ = AnimationButton::Stop;
    return;
  }
  // During a pause this is enough to advance once: the loop in Pause ends, the calculation goes
  // on, and its next AnimateInvalidate finds Step down and pauses again.
  down_ = AnimationButton::Step;
  if (Calculating()) return;
  if (!Links.HasParametricTable || !Links.HasParametricTable()) Kind = 0;
  StartAnimatedCalculation();
}

void DiagramAnimationBar::Stop() {
  paused_ = false;
  Frames.MovieFrameNumber = -1;
  Frames.FrameNo = -1;
  save_movie_ = false;
  down_ = AnimationButton::Stop;
  // Nothing to end while no calculation runs: an error or stop left set
  // then would end the next one before it starts.
  if (!Calculating()) return;
  SetError(kErrUserStop);
  G().UserStop = true;
}

void DiagramAnimationBar::Pause() {
  if (DevelopmentMode) {
    down_ = AnimationButton::Stop;
    return;
  }
  // With no calculation running there is nothing to hold, so the bar falls back to Stop and the
  // loop below is not entered.
  down_ = Calculating() ? AnimationButton::Pause : AnimationButton::Stop;
  paused_ = down_ == AnimationButton::Pause;
  if (Links.RepaintResults) Links.RepaintResults();
  if (Links.Changed) Links.Changed();
  Globals& g = G();
  // The calculation that asked for the step waits here, the windows
  // working, until Play, Step or Stop releases Pause.
  while (down_ == AnimationButton::Pause && !HasError(g) &&
         !g.services->StopRequested())
    g.services->ProcessPendingEvents();
  paused_ = false;
}

void DiagramAnimationBar::SetLoop(bool down) { loop_ = down; }

void DiagramAnimationBar::StartMovie() {
  save_movie_ = true;
  // Calculate repeats while Loop is down, so Loop is released to make the movie a single run.
  loop_ = false;
  down_ = AnimationButton::Play;
  if (!Links.HasParametricTable || !Links.HasParametricTable()) Kind = 0;
  // Calculate has to return only when the run is over, since the lines after it switch saving off
  // and put the bar back at Stop.
  StartAnimatedCalculation();
  save_movie_ = false;
  // Frame saving ends with its run: a later calculation saves none.
  Frames.FrameNo = -1;
  CalculationEnded();
}

// Also covers a calculation not started from the bar: with Stop still down, the first
// AnimateInvalidate would set UserStop and end it.
void DiagramAnimationBar::CalculationStarted() {
  if (down_ == AnimationButton::Stop) down_ = AnimationButton::Play;
}

void DiagramAnimationBar::CalculationEnded() {
  down_ = AnimationButton::Stop;
  paused_ = false;
}

void DiagramAnimationBar::SaveFrame() {
  Globals& g = G();
  // Counted up before the name is made, so a movie armed with 0 begins with "_00001".
  ++Frames.MovieFrameNumber;
  Frames.LastFrameNo = Frames.FrameNo;
  const std::string name = FrameFileName(
      Frames.MovieFileName, Frames.MovieFrameNumber, Frames.Type);
  const std::string path = NormalizeSeparators(name);
  // The calculation's own error number is set aside, so that an error found after the write
  // belongs to the frame. It is put back on both ways out, and the calculation does not see the
  // frame's error.
  const std::int32_t outer = ErrorNumber(g);
  ClearError(g);
  if (!Links.WriteFrame || Links.WriteFrame(path, Frames.Type)) {
    SetErrorNumber(g, outer);
    return;
  }
  // The frame could not be written: said once, saving ends, the
  // calculation goes on.
  if (HasError(g)) ShowMessageDlg(GetMessageText(ErrorNumber(g)), 0, true);
  SetErrorNumber(g, outer);
  ResetFrames();
  save_movie_ = false;
}

void DiagramAnimationBar::AnimateInvalidate() {
  // Stop went down since the last step: the request is passed on through UserStop, and neither a
  // repaint nor a frame follows.
  if (down_ == AnimationButton::Stop) {
    G().UserStop = true;
    return;
  }
  if (Links.RepaintWindows) Links.RepaintWindows();
  if (down_ == AnimationButton::Step) {
    Pause();
  } else if (down_ != AnimationButton::Pause) {
    down_ = AnimationButton::Play;
    if (Links.Changed) Links.Changed();
  }
  // Tested after the pause on purpose: Play, Step or Stop pressed during the wait sets FrameNo to
  // -1, and then no frame is written.
  if (Frames.FrameNo < 0) return;
  ++Frames.FrameNo;
  // With MovieSaveEvery 3 and both counters at 0, steps 1 and 2 save nothing; step 3 saves frame 1
  // and sets LastFrameNo to 3, so the next frame comes at step 6.
  if (Frames.FrameNo - Frames.LastFrameNo >= Frames.MovieSaveEvery ||
      Frames.LastFrameNo < 0)
    SaveFrame();
}

// The dialogs.

static std::string DirectoryOf(const std::string& movie_file_name) {
  const std::size_t slash = movie_file_name.find_last_of('\\');
  return slash == std::string::npos ? std::string()
                                    : movie_file_name.substr(0, slash);
}

SaveMovieDlgModel SaveMovieActivate(const FrameSaving& frames) {
  SaveMovieDlgModel m;
  m.DirectoryName = DirectoryOf(frames.MovieFileName);
  if (m.DirectoryName.size() < 2) m.DirectoryName = kNoDirectory;
  m.NFrames = std::max(frames.MovieSaveEvery, 1);
  SaveMovieTypeChanged(m, frames.Type);
  return m;
}

void SaveMovieTypeChanged(SaveMovieDlgModel& m, FrameFileType type) {
  static const char* const kUpper[] = {"SVG", "JPG", "BMP"};
  m.MovieType = type;
  m.Label = kMovieLabel;
  // The first dot of the label is the one in "Frame_XX.emf", and the three letters after it are
  // replaced. The label is copied afresh each time, so types can be changed repeatedly. An earlier
  // dot in the text would break this.
  const std::size_t dot = m.Label.find('.');
  if (dot != std::string::npos)
    m.Label.replace(dot + 1, 3, kUpper[static_cast<int>(type)]);
}

// Asks whether to make the missing `directory`; false when No or when it
// could not be made.
static bool MakeDirectory(const std::string& directory,
                          const std::filesystem::path& where) {
  MessageBoxRequest ask;
  ask.text = MessageWithArgs(kMsgCreateFrameDirectory, directory);
  ask.type = DialogType::Confirmation;
  ask.buttons = kButtonYes | kButtonNo;
  ask.help_context = kCreateDirectoryHelp;
  if (G().services->ShowMessageBox(ask) != kResultYes) return false;
  std::error_code ec;
  std::filesystem::create_directories(where, ec);
  // The directory is looked up again, because create_directories also returns false when the
  // directory already exists.
  if (!ec && std::filesystem::is_directory(where)) return true;
  ShowMessageDlg(MessageWithArgs(kErrFrameDirectoryNotMade, directory), 0,
                 true);
  return false;
}

bool SaveMovieAccept(const SaveMovieDlgModel& m, FrameSaving& frames) {
  frames.Type = m.MovieType;
  // Done before the checks below, so each refusal leaves saving off.
  frames.FrameNo = frames.MovieFrameNumber = -1;
  std::string directory(TrimSpaces(m.DirectoryName));
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  if (directory.empty()) {
    ShowMessageDlg(GetMessageText(kMsgEnterFrameDirectory), 0, false);
    return false;
  }
  // Only the file system sees the converted separators. MovieFileName keeps "\", which DirectoryOf
  // searches for, and SaveFrame converts each frame's name itself.
  const std::filesystem::path where = NormalizeSeparators(directory);
  std::error_code ec;
  if (!std::filesystem::is_directory(where, ec) &&
      !MakeDirectory(directory, where))
    return false;
  frames.MovieFileName = directory + kMovieFileTail;
  frames.MovieSaveEvery = std::max(m.NFrames, 1);
  frames.FrameNo = frames.LastFrameNo = frames.MovieFrameNumber = 0;
  return true;
}

void AnimButtonDlgActivate(AnimButtonDlgModel& m,
                           const std::vector<std::string>& tabs,
                           std::int32_t current_tab) {
  m.LeftE = std::to_string(m.LB);
  m.TopE = std::to_string(m.TB);
  m.TableEntries.clear();
  m.TableEntries.push_back(tabs.empty() ? "No Parametric Table"
                                        : "All Parametric Tables");
  m.TableEntries.insert(m.TableEntries.end(), tabs.begin(), tabs.end());
  // Entry 0 stands for all tables, so tab 0 is entry 1. One tab gives two entries, which leaves no
  // real choice: the box is disabled and entry 1 taken. Without tabs the only entry, 0, is taken.
  m.TableIndex = current_tab + 1;
  const auto entries = static_cast<std::int32_t>(m.TableEntries.size());
  m.TableBoxEnabled = entries > 2;
  if (!m.TableBoxEnabled) m.TableIndex = entries - 1;
  AnimButtonDlgAction(m, m.theAction);
  // For Solve Table the stored table overrides the front tab chosen above; an entry past the end
  // of the list falls back to 0, all tables.
  if (m.theAction == 1) m.TableIndex = m.TableID < entries ? m.TableID : 0;
}

void AnimButtonDlgAction(AnimButtonDlgModel& m, std::int32_t action) {
  m.theAction = action == 1 ? 1 : 0;
  m.TableBoxVisible = m.theAction == 1;
}

// A place typed with or without digit-group separators.
static bool ReadPlace(const std::string& typed, std::int32_t& value) {
  // The group separator is taken as the opposite of the decimal one: with "." as decimal
  // separator, "1,250" reads as 1250.
  const char group = G().DecimalSeparator == ',' ? '.' : ',';
  std::string digits;
  for (const char c : typed)
    if (c != group) digits.push_back(c);
  return ShortStrToInt(TrimSpaces(digits), value);
}

bool AnimButtonDlgAccept(AnimButtonDlgModel& m) {
  std::int32_t left = 0;
  std::int32_t top = 0;
  // Both places are read before anything is stored, so a bad one leaves TableID, LB and TB
  // untouched.
  if (!ReadPlace(m.LeftE, left) || !ReadPlace(m.TopE, top)) return false;
  m.TableID = m.TableIndex;
  m.LB = left;
  m.TB = top;
  return true;
}

bool ApplyAnimButtonDlg(AnimButtonDlgResult result,
                        const AnimButtonDlgModel& m, DiagramFormRec& form,
                        DiagramAnimationBar& bar) {
  switch (result) {
    case AnimButtonDlgResult::Cancel:
      return false;
    case AnimButtonDlgResult::Delete:
      form.AnimationBar.Visible = false;
      form.Animation.Loop = false;
      bar.SetLoop(false);
      return true;
    case AnimButtonDlgResult::Ok:
      break;
  }
  form.Animation.Action = m.theAction;
  form.Animation.Table = m.TableID;
  form.AnimationBar.Left = m.LB;
  form.AnimationBar.Top = m.TB;
  // The stored form and the live bar both hold the calculation and its table, and are set together
  // to stay in step.
  bar.Kind = m.theAction;
  bar.Table = m.TableID;
  return true;
}

void AnimationBarDrag::Press(Point32 pointer) {
  active_ = true;
  down_ = pointer;
}

bool AnimationBarDrag::Move(Point32 pointer, ControlBounds& bar) {
  if (!active_) return false;
  bar.Left = std::max(bar.Left + pointer.X - down_.X, 0);
  bar.Top = std::max(bar.Top + pointer.Y - down_.Y, 0);
  // The next move is measured from here. Presses at 100 and moves to 110 and 115 shift the bar by
  // 10 and then 5; keeping the first point would add 10 and then 15.
  down_ = pointer;
  return true;
}

bool AnimationBarDrag::Release() {
  const bool was = active_;
  active_ = false;
  return was;
}

}  // namespace kyv
