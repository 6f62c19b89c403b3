// PlotThumbnails.h - the thumbnails window without its widgets: the grid's
// columns and rows, how a thumbnail is decoded and fitted into its cell,
// and the bilinear resampling of a pixel buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/style/DrawingGeometry.h"

namespace kyv {

inline constexpr int kThumbnailQuality = 60;   // JPEG quality
inline constexpr int kThumbnailSizeMin = 100;  // the slider's range [px]
inline constexpr int kThumbnailSizeMax = 600;
inline constexpr int kThumbnailSizeStart = 250;
inline constexpr int kThumbnailSizeStep = 25;
inline constexpr int kThumbnailCellGap = 2;  // cell pitch = size + gap

// Columns of a grid `width` pixels wide with cells of `size` for `count`
// thumbnails: as many as fit, at least 1, at most `count`.
int ThumbnailColumns(int width, int size, int count);
// Rows for `count` thumbnails in `columns` columns, at least 1.
int ThumbnailRows(int count, int columns);

// The decoder's reduction of a `w` x `h` picture for a `cw` x `ch` cell:
// 1, 2, 4 or 8 from Floor(min(w / cw, h / ch)) below 2, 2-3, 4-7, 8 up.
int ThumbnailReduction(int w, int h, int cw, int ch);

// (0, 0, w', h'): a `w` x `h` picture fitted into `tw` x `th` with its
// aspect kept; unchanged when it fits or has no size.
Rect32 FitSizeInRect(int tw, int th, int w, int h);

// How a thumbnail is drawn into a cell.
struct ThumbnailPlacement {
  int DecodeWidth = 0;  // after the decoder's reduction
  int DecodeHeight = 0;
  bool Resample = false;  // larger than the cell: fitted and resampled
  int Width = 0;          // drawn size
  int Height = 0;
  int Left = 0;  // offset in the cell
  int Top = 0;
};
ThumbnailPlacement PlaceThumbnail(int w, int h, int cw, int ch);

// 24-bit pixels, three channel bytes each in one fixed order, row after
// row.
struct PixelBuffer {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bytes;

  std::uint8_t* Pixel(int x, int y) {
    return Bytes.data() + 3 * (static_cast<std::size_t>(y) * Width + x);
  }
  const std::uint8_t* Pixel(int x, int y) const {
    return Bytes.data() + 3 * (static_cast<std::size_t>(y) * Width + x);
  }
};

// Replaces `b` by its bilinear resampling to `dw` x `dh`, weights in
// single precision. A source one pixel wide (high) gives its column (row)
// to every destination column (row).
void ResampleBitmap(PixelBuffer& b, int dw, int dh);

}  // namespace kyv
