// DiagramPictureFiles.h - the Diagram window's picture files (Qt Gui
// alone, so kyv-cli writes them too): a window drawn offscreen from its
// records, each window its own picture; MakeJPG's JPEG or bitmap, Save
// Diagram's writer and an object's GIF, each written through a temporary
// file so a failed write keeps the old file.
#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "diagram/DiagramPicture.h"

namespace kyv {

// Window `window_no` drawn into an image of `size` pixels at its scroll
// position, on white.
QImage DiagramWindowImage(std::int32_t window_no, DiagramPictureSize size);

// The writer the pictures share: window `window_no` at client size `size`
// in `format` (a JPEG at `quality`, grey unless CopyPlotInColor is set or
// `colour` asks for colour). False with the error set: 616 naming the
// file, JPEG 614 or 615.
enum class PictureColour : std::uint8_t { AsSet, Always };
[[nodiscard]] bool WriteDiagramPicture(
    std::int32_t window_no, DiagramPictureSize size,
    const std::filesystem::path& file, DiagramPictureFormat format,
    int quality, PictureColour colour = PictureColour::AsSet);

// The same drawing as an SVG file: the client area of `size` at the
// window's scroll position. False with 616 naming the file.
[[nodiscard]] bool WriteDiagramSvg(std::int32_t window_no,
                                   DiagramPictureSize size,
                                   const std::filesystem::path& file);

// MakeJPG: a ".BMP" name (any case) a bitmap, any other a JPEG; the
// window at the client size it is made with.
[[nodiscard]] bool MakeJPG(std::int32_t window_no,
                           const std::filesystem::path& file, int quality);

// Save Diagram's write of the name chosen: ".jpg" or ".bmp" in any case
// at quality 100; any other extension writes nothing.
enum class SaveDiagramOutcome : std::uint8_t { Written, NotWritten, Failed };
SaveDiagramOutcome SaveDiagramPicture(std::int32_t window_no,
                                      DiagramPictureSize size,
                                      const std::filesystem::path& file);

// MakeObjectJPG: object `object_no` (1-based) alone as a GIF of its size
// on a transparent ground. False for no such object (nothing written) or
// with the error set.
[[nodiscard]] bool MakeObjectJPG(std::int32_t object_no,
                                 const std::filesystem::path& gif);

// Objects `object_nos` (1-based) at their places on a transparent ground
// of `size` from the origin, as a GIF. False with the error set.
[[nodiscard]] bool MakeDrawingGIF(const std::vector<std::int32_t>& object_nos,
                                  DiagramPictureSize size,
                                  const std::filesystem::path& gif);

// Lends MakeJPG, MakeObjectJPG and MakeDrawingGIF to DiagramPictureHook().
void RegisterDiagramPictureHook();

}  // namespace kyv
