// DiagramPalette.h - the figure palette without its dialog: the palette
// folders below the user-library folders, the picture files they offer,
// and a chosen file pasted as a picture object, the clipboard untouched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/DiagramUndo.h"

namespace kyv {

inline constexpr std::string_view kPaletteAllFolders = "All files in Palette Folder";
inline constexpr std::string_view kPaletteNoFiles = "No available files";

// The folders the drop-down offers: entry 0 every palette folder (the
// folder "Palette", in any case, below each of `roots`) with its
// sub-folders; entry k > 0 sub-folder k, captioned "..\" + its name.
struct PaletteFolders {
  std::vector<std::filesystem::path> Palettes;
  std::vector<std::filesystem::path> SubFolders;
  std::vector<std::string> Captions;
};
PaletteFolders ReadPaletteFolders(const std::vector<std::filesystem::path>& roots);

// A picture file the palette offers, by its extension cut to four
// characters (so ".JPEG" is not one).
bool IsPaletteFile(const std::filesystem::path& file);

// The files of drop-down entry `choice`, each folder's in name order
// without regard to case.
std::vector<std::filesystem::path> PaletteFiles(const PaletteFolders& folders,
                                                std::size_t choice);

// The chosen picture (its file's bytes and its size in pixels) pasted into
// window `window_no` as a new selected picture object, after the undo
// copy. Null, with nothing changed, for bytes that are no picture.
DiagramObjectRec* PastePalettePicture(std::int32_t window_no,
                                      DiagramClientSize client,
                                      std::vector<std::uint8_t> bytes,
                                      std::int32_t width, std::int32_t height,
                                      bool keep_size);

}  // namespace kyv
