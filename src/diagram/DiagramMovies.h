// DiagramMovies.h - movie buttons without the media player: the frame size
// of an AVI file read by our own bounded reader of its RIFF chunks, the
// properties dialog's rules (TDiagAVIDlg) and the place of the player's
// buttons under a movie button.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "diagram/DiagramRecs.h"

namespace kyv {

// The size a media file is taken to have when none could be read.
inline constexpr std::int32_t kDefaultMovieWidth = 352;
inline constexpr std::int32_t kDefaultMovieHeight = 240;
// A place or size below 1 becomes this, as do new places.
inline constexpr std::int32_t kDefaultMoviePlace = 25;

struct FrameSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The frame size of the first video stream of an AVI file's bytes: the
// bitmap header of the stream's format chunk. nullopt when the bytes are
// no AVI file, are cut short, or the size is not positive.
std::optional<FrameSize> ReadAVIFrameSize(std::span<const std::uint8_t> bytes);
// The same for a file (read up to the bytes the headers need).
std::optional<FrameSize> ReadAVIFrameSize(const std::filesystem::path& file);

// TDiagAVIDlg without its widgets.
struct AVIDlgModel {
  std::string AVIFileName;
  bool WithSound = true;
  bool AutoRepeat = false;
  bool LockAspect = true;
  bool ShowButtons = false;
  // The edits as typed.
  std::string LeftE, TopE, WidthE, HeightE;
  bool LockAspectEnabled = true;
  std::int32_t NativeW = 0, NativeH = 0;
  // What OK leaves: left, top, width, height and their variables.
  std::int32_t Left = kDefaultMoviePlace, Top = kDefaultMoviePlace;
  std::int32_t Width = 0, Height = 0;
  FourFrom1<std::int32_t> VarNo{};
  std::int32_t ScreenWidth = 1400, ScreenHeight = 900;  // [px]
};

// FormActivate: the edits from the fields; a bound left or top shows its
// variable's name, width and height never do.
void AVIDlgActivate(AVIDlgModel& m);
// AVIFileEditChange: a found file sets the size edits (352 x 240 for any
// file but .AVI, the measured size when the file's is read) and enables
// the aspect lock only when measured.
void AVIFileChanged(AVIDlgModel& m, std::string_view typed);
// Leaving the width or the height edit with the lock on: the other one
// follows the native aspect. False with the edit kept when its text does
// not read.
bool AVIWidthExit(AVIDlgModel& m);
bool AVIHeightExit(AVIDlgModel& m);

// Which edit refused OK.
enum class AVIDlgField : std::uint8_t { None, FileName, Left, Top, Width, Height };
// OKBtnClick: None when the dialog may close with the fields set; else
// the edit that keeps the focus (the file not found, or a place or size
// that is neither a whole number nor a variable name).
AVIDlgField AVIDlgOk(AVIDlgModel& m);

// The place of the player's buttons of width `player_width` under
// `button`: centred, never left of 0, 2 pixels below.
struct PlayerPlace {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
};
PlayerPlace PositionMediaPlayerButtons(const TPlotButton& button,
                                       std::int32_t player_width);

}  // namespace kyv
