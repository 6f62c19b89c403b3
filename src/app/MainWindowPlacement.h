// MainWindowPlacement.h - the main window's placement file KYV.ini: read
// at start-up, written at exit unless the window is maximised, and the
// clamping of a read placement to the monitor that holds it. The file lives
// in the user's settings folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kyv {

inline constexpr char kPlacementFileName[] = "KYV.ini";

// Window states as the file stores them.
enum PlacementState : int {
  kPlacementNormal = 0,
  kPlacementMinimized = 1,
  kPlacementMaximized = 2,
};

struct PlacementRec {
  int WindowState = kPlacementNormal;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// A monitor's rectangle in screen coordinates.
struct MonitorRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Where KYV.ini is read and written: the user's settings folder.
std::filesystem::path PlacementFilePath();

// The placement of `text` (line 1 one integer, line 2 the state, Left,
// Top, Width and Height separated by blanks); nullopt when the text is
// malformed or Width or Height is not positive.
std::optional<PlacementRec> ParsePlacement(std::string_view text);

// The text ParsePlacement reads back.
std::string PlacementText(const PlacementRec& placement);

// ParsePlacement of KYV.ini; nullopt when it is missing or ignored.
std::optional<PlacementRec> ReadPlacementFile();

// The read placement moved onto `monitor`: a Left outside the monitor goes
// to its left edge, a window wider than the monitor from Left takes its
// whole width from 0, one taller from Top goes to Top 0 with a client
// height of the monitor's height less 80 (returned in `client_height`,
// else 0).
PlacementRec ClampPlacement(PlacementRec placement, const MonitorRect& monitor,
                            int& client_height);

// At exit: removes KYV.ini, then writes it anew unless the window is
// maximised or the program started hidden. Nothing when settings are not
// writable, a macro runs or the program is a distributable one (it leaves
// the user's settings alone). False when the file could not be written.
bool StorePlacementAtExit(const PlacementRec& placement, bool settings_writable,
                          bool macro_running, bool start_hidden);

}  // namespace kyv
