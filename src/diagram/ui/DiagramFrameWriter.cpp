// DiagramFrameWriter.cpp - a Diagram window's frame as a picture file.
#include "diagram/ui/DiagramFrameWriter.h"

#include <algorithm>

#include "diagram/ui/DiagramPictureFiles.h"

namespace kyv {

inline constexpr int kFrameJpegQuality = 95;

bool WriteDiagramFrame(std::int32_t window_no, DiagramPictureSize size,
                       const std::string& path, FrameFileType type) {
  const std::filesystem::path file(path);
  switch (type) {
    case FrameFileType::Svg:
      return WriteDiagramSvg(window_no, size, file);
    case FrameFileType::Jpg:
      // A frame is always in colour, whatever the copy setting says.
      return WriteDiagramPicture(window_no, size, file,
                                 DiagramPictureFormat::Jpeg, kFrameJpegQuality,
                                 PictureColour::Always);
    case FrameFileType::Bmp:
      return WriteDiagramPicture(window_no, size, file,
                                 DiagramPictureFormat::Bmp, kFrameJpegQuality);
  }
  return false;
}

}  // namespace kyv
