// MainWindowPlacement.cpp - the placement file KYV.ini.
#include "app/MainWindowPlacement.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <vector>

#include "core/errors/RunPolicies.h"
#include "core/settings/ConfigFolders.h"
#include "platform/FileRead.h"

namespace kyv {

namespace fs = std::filesystem;

// The client height a window that does not fit gets: the monitor's height
// less room for the caption, menu and tool bar.
inline constexpr int kClampedClientMargin = 80;

fs::path PlacementFilePath() {
  return UserConfigFolder() / kPlacementFileName;
}

// Reads the blank-separated integers of `line` into `out`; false when a
// token is not an integer or the count differs.
static bool ReadIntegers(std::string_view line, std::vector<int>& out,
                         std::size_t count) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    int value = 0;
    const auto [end, ec] =
        std::from_chars(line.data() + i, line.data() + line.size(), value);
    if (ec != std::errc()) return false;
    const std::size_t next = static_cast<std::size_t>(end - line.data());
    if (next < line.size() && line[next] != ' ' && line[next] != '\t' &&
        line[next] != '\r')
      return false;
    out.push_back(value);
    i = next;
  }
  return out.size() == count;
}

std::optional<PlacementRec> ParsePlacement(std::string_view text) {
  const std::vector<std::string> lines = SplitTextLines(text);
  if (lines.size() < 2) return std::nullopt;
  std::vector<int> v;
  if (!ReadIntegers(lines[0], v, 1)) return std::nullopt;
  if (!ReadIntegers(lines[1], v, 5)) return std::nullopt;
  const PlacementRec p{v[0], v[1], v[2], v[3], v[4]};
  if (p.Width <= 0 || p.Height <= 0) return std::nullopt;
  return p;
}

std::string PlacementText(const PlacementRec& p) {
  return "1\n" + std::to_string(p.WindowState) + " " + std::to_string(p.Left) +
         " " + std::to_string(p.Top) + " " + std::to_string(p.Width) + " " +
         std::to_string(p.Height) + "\n";
}

std::optional<PlacementRec> ReadPlacementFile() {
  std::string bytes;
  if (ReadWholeFile(PlacementFilePath(), bytes) != 0) return std::nullopt;
  return ParsePlacement(bytes);
}

PlacementRec ClampPlacement(PlacementRec p, const MonitorRect& monitor,
                            int& client_height) {
  client_height = 0;
  if (p.Left < monitor.Left) p.Left = monitor.Left;
  if (p.Left > monitor.Left + monitor.Width) p.Left = monitor.Left;
  // Measured from the monitor's own corner, so a window on a second
  // monitor stays there.
  if (p.Left - monitor.Left + p.Width > monitor.Width) {
    p.Left = monitor.Left;
    p.Width = monitor.Width;
  }
  if (p.Top - monitor.Top + p.Height > monitor.Height) {
    p.Top = monitor.Top;
    client_height = monitor.Height - kClampedClientMargin;
  }
  return p;
}

bool StorePlacementAtExit(const PlacementRec& placement, bool settings_writable,
                          bool macro_running, bool start_hidden) {
  if (!settings_writable || macro_running || DistributableProgram()) return true;
  const fs::path file = PlacementFilePath();
  std::error_code ec;
  fs::remove(file, ec);
  if (placement.WindowState == kPlacementMaximized || start_hidden)
    return true;
  const std::string text = PlacementText(placement);
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return WriteSettingsFile(file, bytes) == 0;
}

}  // namespace kyv
