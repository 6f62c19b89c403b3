// DiagramAnimationBar.h - the main Diagram window's animation bar without
// its widgets: which of Play, Pause, Stop and Step is down, Loop and Save
// Movie, the run and pass texts, the step that redraws the diagram after
// each integration step or table run, frame saving with its file names,
// and the rules of the Save Movie and bar set-up dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

// The four speed buttons of which exactly one is down.
enum class AnimationButton : std::uint8_t { Play, Pause, Stop, Step };

// Frame file types as the Save Movie list offers them.
enum class FrameFileType : std::int32_t { Svg = 0, Jpg = 1, Bmp = 2 };

// The extension of a frame file (".svg", ".jpg", ".bmp").
const char* FrameExtension(FrameFileType type);

// The counters of frame saving.
struct FrameSaving {
  std::int32_t FrameNo = -1;           // steps since saving began; -1 off
  std::int32_t LastFrameNo = -1;       // step of the last saved frame
  std::int32_t MovieFrameNumber = -1;  // number of the last frame; -1 none
  std::int32_t MovieSaveEvery = 1;     // a frame every n-th step, n >= 1
  std::string MovieFileName;           // the directory + "\Frame.jpg"
  FrameFileType Type = FrameFileType::Svg;  // kept while the program runs
};

// The file of frame `number`: `movie_file_name` without its last four
// characters, "_", the number padded with "0" to five digits, and the
// type's extension ("D\Frame.jpg", 1 -> "D\Frame_00001.svg").
std::string FrameFileName(const std::string& movie_file_name,
                          std::int32_t number, FrameFileType type);

// What the bar asks of the windows and of the calculation; an empty entry
// does nothing.
struct AnimationBarLinks {
  // Every shown child window and the main window repainted at once.
  std::function<void()> RepaintWindows;
  // The shown table grids and the Solution window repainted (Pause).
  std::function<void()> RepaintResults;
  // Writes frame `path` (a path of this file system) of `type`; false
  // with the error set when it could not be written.
  std::function<bool(const std::string& path, FrameFileType type)>
      WriteFrame;
  // Runs the bar's calculation: kind 0 Solve, 1 Solve Table over `table`
  // (0 every table), animated, repeated while Loop is down.
  std::function<void(std::int32_t kind, std::int32_t table)> Calculate;
  // A Parametric table window exists.
  std::function<bool()> HasParametricTable;
  // The buttons changed inside a step or a pause: the widgets follow.
  std::function<void()> Changed;
};

class DiagramAnimationBar {
 public:
  AnimationButton Down() const { return down_; }
  bool IsDown(AnimationButton b) const { return down_ == b; }
  bool LoopDown() const { return loop_; }
  bool SaveMovieDown() const { return save_movie_; }
  bool Paused() const { return paused_; }
  // RunEdit: "Run n" or the integration variable's value.
  const std::string& RunText() const { return run_text_; }
  void SetRunText(std::string text) { run_text_ = std::move(text); }
  // LoopEdit: "#" and the pass number of a repeating calculation.
  const std::string& LoopText() const { return loop_text_; }
  void ShowPass(std::int32_t pass);
  // The delay setting 1 (slowest) to 12; others read as 8.
  std::int32_t Interval() const { return interval_; }
  void SetInterval(std::int32_t setting);
  // The calculation the bar starts: 0 Solve, 1 Solve Table, and its table.
  std::int32_t Kind = 0;
  std::int32_t Table = 0;
  // The window is in development mode (its tool bar shown).
  bool DevelopmentMode = false;
  FrameSaving Frames;
  AnimationBarLinks Links;

  // The bar's commands (AnimationStartBClick ... AnimationLoopBClick).
  void Play();
  void Step();
  void Stop();
  void Pause();
  void SetLoop(bool down);
  // Save Movie after its dialog armed frame saving (SaveMovieAccept).
  void StartMovie();
  // A calculation that animates began: Play down unless Step or Pause is.
  void CalculationStarted();
  // The calculation ended: the bar back at Stop.
  void CalculationEnded();
  // One animation step (AnimateInvalidate).
  void AnimateInvalidate();

 private:
  void StartAnimatedCalculation();
  void ResetFrames();
  void SaveFrame();

  AnimationButton down_ = AnimationButton::Stop;
  bool loop_ = false;
  bool save_movie_ = false;
  bool paused_ = false;
  std::int32_t interval_ = 8;
  std::string run_text_;
  std::string loop_text_;
};

// TSaveMovieDlg without its widgets.
struct SaveMovieDlgModel {
  std::string DirectoryName;
  std::int32_t NFrames = 1;
  FrameFileType MovieType = FrameFileType::Svg;
  std::string Label;  // Label1 with the chosen type's extension
};

// The dialog filled from the frame settings: the directory of
// MovieFileName ("Enter Directory Name" when shorter than two
// characters), every n-th step, the remembered type and its label.
SaveMovieDlgModel SaveMovieActivate(const FrameSaving& frames);
// MovieTypeDDChange: the type and the label that names it.
void SaveMovieTypeChanged(SaveMovieDlgModel& m, FrameFileType type);

// OK of the dialog: the trimmed directory without a trailing "\"; empty
// asks for a name (2310), a missing one asks whether to make it (2311,
// No leaves saving off) and a failure to make it says so (2312). True with
// MovieFileName, MovieSaveEvery and the counters set for a new movie; the
// chosen type is kept either way.
[[nodiscard]] bool SaveMovieAccept(const SaveMovieDlgModel& m,
                                   FrameSaving& frames);

// TAnimButtonDlg without its widgets.
struct AnimButtonDlgModel {
  std::int32_t theAction = 0;  // 0 Solve, 1 Solve Table
  std::int32_t TableID = 0;    // entry of the table box
  std::int32_t LB = 0, TB = 0;  // the bar's place
  std::string LeftE, TopE;
  std::vector<std::string> TableEntries;
  std::int32_t TableIndex = 0;
  bool TableBoxEnabled = true;
  bool TableBoxVisible = false;
};

// FormActivate over the Parametric tabs `tabs` with `current_tab` (from
// 0) in front.
void AnimButtonDlgActivate(AnimButtonDlgModel& m,
                           const std::vector<std::string>& tabs,
                           std::int32_t current_tab);
// A radio button: 0 Solve hides the table box, 1 Solve Table shows it.
void AnimButtonDlgAction(AnimButtonDlgModel& m, std::int32_t action);
// OKBtnClick: TableID, LB and TB read back; false when a place is no
// whole number.
[[nodiscard]] bool AnimButtonDlgAccept(AnimButtonDlgModel& m);

// How the set-up dialog closed: Delete hides the bar.
enum class AnimButtonDlgResult : std::uint8_t { Ok, Cancel, Delete };
// The dialog's answer applied to the stored bar and its model: OK takes
// the calculation, its table and the bar's place; Delete hides the bar
// and releases Loop; Cancel changes nothing. True when the document
// changed.
bool ApplyAnimButtonDlg(AnimButtonDlgResult result,
                        const AnimButtonDlgModel& m, DiagramFormRec& form,
                        DiagramAnimationBar& bar);

// The status text while the bar is dragged.
inline constexpr const char* kMovingAnimationControls =
    " Moving Animation Controls";

// Dragging the bar with the mouse: each move shifts it by the pointer's
// movement since the last one, never above or left of 0.
class AnimationBarDrag {
 public:
  // A press at `pointer` (window pixels) on the bar.
  void Press(Point32 pointer);
  // The pointer moved: `bar` follows; false when no drag runs.
  bool Move(Point32 pointer, ControlBounds& bar);
  // The release; true when a drag ended (the window is repainted).
  bool Release();
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  Point32 down_;
};

}  // namespace kyv
