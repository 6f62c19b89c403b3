// DiagramPicture.h - a Diagram window and one drawing object as pictures:
// the window's client area drawn from its records into a display list
// (buttons, check boxes, radio groups, drop-downs, sliders and rich text
// included, never taken from widgets), an object alone with its box at
// the picture's origin, the formats Save Diagram and MakeJPG choose by a
// file's extension, and the hook through which reports and distributable
// programs ask for these pictures as files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/style/DisplayList.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

class PlotCanvas;
class PlotTextMetrics;

// The client area a window is pictured at: the main window's 600 x 350,
// a hot area's window at its stored size (500 x 250 when it has none).
struct DiagramPictureSize {
  int Width = 0;   // [px]
  int Height = 0;  // [px]
};
DiagramPictureSize PictureClientSize(std::int32_t window_no);

// Window `window_no` as its client area of `size` shows it at its scroll
// position, in client pixels.
std::vector<DisplayItem> DiagramWindowPicture(std::int32_t window_no,
                                              const PlotTextMetrics& metrics,
                                              DiagramPictureSize size);

// A slider drawn from its record with its top left at `at`, `scale`
// target pixels per screen pixel: the track and the thumb at its place.
void DrawDiagramSlider(PlotCanvas& canvas, const TSlider& slider, Point32 at,
                       Real scale);

// Object `object_no` (1-based in the object list) alone: its box of
// |w| x |h| pixels (a line with an arrow head 3 pixels larger each way,
// at least 1) with the object normalised to the origin; none for a
// number out of range or an empty box.
struct DiagramObjectPicture {
  int Width = 0;
  int Height = 0;
  std::vector<DisplayItem> Items;
};
std::optional<DiagramObjectPicture> DiagramObjectPictureOf(
    std::int32_t object_no, const PlotTextMetrics& metrics);

// Objects `object_nos` (1-based in the object list) drawn at their own
// places in document pixels, as the window shows them scrolled to its
// origin; numbers out of range are passed over.
std::vector<DisplayItem> DiagramObjectsPicture(
    const std::vector<std::int32_t>& object_nos,
    const PlotTextMetrics& metrics);

enum class DiagramPictureFormat : std::uint8_t { Jpeg, Bmp, Png };

// Save Diagram: ".JPG" or ".BMP" in any case; none for any other name,
// which writes nothing.
std::optional<DiagramPictureFormat> SaveDiagramFormat(
    std::string_view file_name);
// MakeJPG: ".BMP" in any case a bitmap, any other name a JPEG.
DiagramPictureFormat MakeJpgFormat(std::string_view file_name);

// What other parts ask of the Diagram window's pictures; the desktop
// lends them (diagram/ui/DiagramPictureFiles). Each returns false with
// the error set (616 naming the file, 614 or 615 for a JPEG).
struct DiagramPictureHooks {
  // MakeJPG: window `window_no` (0 the main one) to `file` at JPEG
  // quality 1 to 100.
  std::function<bool(std::int32_t window_no, const std::filesystem::path& file,
                     int quality)>
      WindowPicture;
  // MakeObjectJPG: object `object_no` (1-based) as a GIF file.
  std::function<bool(std::int32_t object_no, const std::filesystem::path& file)>
      ObjectPicture;
  // Objects `object_nos` (1-based) at their places on a transparent
  // ground of `size` from the origin, as a GIF file.
  std::function<bool(const std::vector<std::int32_t>& object_nos,
                     DiagramPictureSize size, const std::filesystem::path& gif)>
      DrawingPicture;
};
DiagramPictureHooks& DiagramPictureHook();

}  // namespace kyv
