// PlotPictures.cpp - picture kinds by signature and the placeholder.
#include "plots/render/PlotPictures.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "plots/render/PlotCanvas.h"

namespace kyv {

// Tells a picture's kind from its stored bytes and draws a grey box with a label in place of a
// picture. The tests for PNG, JPEG and SVG run first, then the metafile signatures; bytes that
// match none of them are Unknown. The prefix test they share checks the length first, so short or
// empty input fails without being read. The box is drawn with the canvas's own pen and brush,
// which are put back afterwards.
static bool StartsWith(std::span<const std::uint8_t> bytes,
                       std::span<const std::uint8_t> prefix,
                       std::size_t at = 0) {
  return bytes.size() >= at + prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin() + at);
}

static bool IsWholePng(std::span<const std::uint8_t> b) {
  static constexpr std::array<std::uint8_t, 8> kSignature{
      0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static constexpr std::array<std::uint8_t, 4> kHeader{'I', 'H', 'D', 'R'};
  // The end chunk: no data, its type and its CRC.
  static constexpr std::array<std::uint8_t, 12> kEnd{
      0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  // The header chunk's type sits at 12, after the 8 signature bytes and a 4-byte length. The least
  // size is 8 + 25 + 12 = 45, so the end chunk cannot overlap the header.
  return StartsWith(b, kSignature) && StartsWith(b, kHeader, 12) &&
         b.size() >= 8 + 25 + kEnd.size() &&
         std::equal(kEnd.begin(), kEnd.end(), b.end() - kEnd.size());
}

static bool IsWholeJpeg(std::span<const std::uint8_t> b) {
  static constexpr std::array<std::uint8_t, 3> kStart{0xFF, 0xD8, 0xFF};
  if (!StartsWith(b, kStart)) return false;
  std::size_t end = b.size();
  while (end > kStart.size() && b[end - 1] == 0) --end;  // padding
  // At least 5 bytes are needed so that the start and end markers share none: FF D8 FF D9 has only
  // 4 and fails.
  return end >= 5 && b[end - 2] == 0xFF && b[end - 1] == 0xD9;
}

static bool IsSvg(std::span<const std::uint8_t> b) {
  const std::string_view text(reinterpret_cast<const char*>(b.data()),
                              b.size());
  // Skips white space and the bytes of a UTF-8 byte order mark. The tag may come later, since an
  // XML declaration can stand before it.
  const std::size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first == std::string_view::npos || text[first] != '<') return false;
  return text.find("<svg") != std::string_view::npos;
}

PictureKind PictureKindOf(std::span<const std::uint8_t> bytes) {
  if (IsWholePng(bytes)) return PictureKind::Png;
  if (IsWholeJpeg(bytes)) return PictureKind::Jpeg;
  if (IsSvg(bytes)) return PictureKind::Svg;
  // An enhanced metafile's header record (type 1) holds " EMF" at 40.
  static constexpr std::array<std::uint8_t, 4> kEmfType{1, 0, 0, 0};
  static constexpr std::array<std::uint8_t, 4> kEmfMark{' ', 'E', 'M', 'F'};
  if (StartsWith(bytes, kEmfType) && StartsWith(bytes, kEmfMark, 40))
    return PictureKind::Emf;
  // A placeable metafile's key, or a plain one's header (in memory or on
  // disk, 9 words long).
  static constexpr std::array<std::uint8_t, 4> kPlaceable{0xD7, 0xCD, 0xC6,
                                                          0x9A};
  static constexpr std::array<std::uint8_t, 4> kMemoryWmf{1, 0, 9, 0};
  static constexpr std::array<std::uint8_t, 4> kDiskWmf{2, 0, 9, 0};
  if (StartsWith(bytes, kPlaceable) || StartsWith(bytes, kMemoryWmf) ||
      StartsWith(bytes, kDiskWmf))
    return PictureKind::Wmf;
  return PictureKind::Unknown;
}

bool IsDrawnPictureKind(PictureKind kind) {
  return kind == PictureKind::Png || kind == PictureKind::Jpeg ||
         kind == PictureKind::Svg;
}

void DrawPicturePlaceholder(PlotCanvas& canvas, const Rect32& box) {
  const PlotPen pen = canvas.Pen();
  const PlotBrush brush = canvas.Brush();
  canvas.SetPen({kPicturePlaceholderFrame, 0, DisplayPenStyle::Solid});
  canvas.SetBrush({kPicturePlaceholderFill, DisplayBrushStyle::Solid});
  // Right and Bottom lie just outside the box, hence the - 1: a box from 0 to 10 gets corners at 0
  // and 9.
  const std::array<Point32, 4> corners{
      Point32{box.Left, box.Top}, Point32{box.Right - 1, box.Top},
      Point32{box.Right - 1, box.Bottom - 1}, Point32{box.Left, box.Bottom - 1}};
  canvas.Polygon(corners);
  PlotFont font = canvas.Font();
  font.Colour = RGBColour{0, 0, 0};
  font.Angle = 0;
  canvas.SetFont(font);
  canvas.TextOut({box.Left + kPicturePlaceholderInset,
                  box.Top + kPicturePlaceholderInset},
                 kPicturePlaceholderLabel, /*opaque=*/false);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

}  // namespace kyv
