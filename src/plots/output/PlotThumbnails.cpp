// PlotThumbnails.cpp - the thumbnails grid, the fitting of a thumbnail into
// its cell and the bilinear resampling of its pixels.
#include "plots/output/PlotThumbnails.h"

#include <algorithm>
#include <cmath>

// Works out how many cells fit a thumbnail grid and how one picture is reduced, fitted and centred
// in its cell, then resamples pixels to a computed size. PlaceThumbnail joins the steps: the
// reduction sets the decode size, and only a decoded picture still larger than the cell goes
// through FitSizeInRect and is marked for resampling. ResampleBitmap does that work on a pixel
// buffer, asking Sample for the neighbours of each destination row and column. The functions keep
// no state between calls.
int kyv::ThumbnailColumns(int width, int size, int count) {
  const int pitch = std::max(size + kThumbnailCellGap, 1);
  return std::max(1, std::min(width / pitch, count));
}

int kyv::ThumbnailRows(int count, int columns) {
  columns = std::max(columns, 1);
  // Division rounded up: 7 thumbnails in 3 columns give 9 / 3 = 3 rows, and a count of 0 still
  // gives 1.
  return std::max(1, (count + columns - 1) / columns);
}

int kyv::ThumbnailReduction(int w, int h, int cw, int ch) {
  if (cw <= 0 || ch <= 0) return 1;
  const double f = std::floor(std::min(static_cast<double>(w) / cw,
                                       static_cast<double>(h) / ch));
  if (f < 2) return 1;
  if (f < 4) return 2;
  if (f < 8) return 4;
  return 8;
}

kyv::Rect32 kyv::FitSizeInRect(int tw, int th, int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, w, h};
  int width = w;
  int height = h;
  if (tw < w || th < h) {
    const double r = static_cast<double>(w) / h;
    // The longer side is fitted first; if the other side then overflows the rectangle, that one is
    // set instead and the first is derived from it.
    if (w > h) {
      width = tw;
      height = static_cast<int>(std::trunc(tw / r));
      if (th < height) {
        height = th;
        width = static_cast<int>(std::trunc(th * r));
      }
    } else {
      width = static_cast<int>(std::trunc(th * r));
      height = th;
      if (tw < width) {
        width = tw;
        height = static_cast<int>(std::trunc(tw / r));
      }
    }
  }
  return {0, 0, width, height};
}

// A 1000 x 800 picture in a 250 x 250 cell has the ratio 3.2, so it is decoded at half size as 500
// x 400, fitted to 250 x 200 and placed at (0, 25).
kyv::ThumbnailPlacement kyv::PlaceThumbnail(int w, int h, int cw, int ch) {
  ThumbnailPlacement p;
  const int f = ThumbnailReduction(w, h, cw, ch);
  // The decoder rounds a reduced size up.
  p.DecodeWidth = (w + f - 1) / f;
  p.DecodeHeight = (h + f - 1) / f;
  p.Width = p.DecodeWidth;
  p.Height = p.DecodeHeight;
  if (p.Width > cw || p.Height > ch) {
    const Rect32 fit = FitSizeInRect(cw, ch, p.Width, p.Height);
    p.Resample = true;
    p.Width = fit.Right;
    p.Height = fit.Bottom;
  }
  p.Left = (cw - p.Width) / 2;
  p.Top = (ch - p.Height) / 2;
  return p;
}

namespace kyv {

// Source index and weight of the second neighbour for destination `d` at
// `step` destination pixels per source pixel; one source pixel has none.
struct SampleAt {
  int index = 0;
  float t = 0.0f;
};

static SampleAt Sample(int d, int source, float step) {
  if (source <= 1) return {};
  const float f = static_cast<float>(d) / step;
  int i = static_cast<int>(f);
  float t = f - static_cast<float>(i);
  // Keeps index + 1 inside the source, since the caller reads that neighbour too.
  if (i >= source - 1) {  // never reached when step = dw / (sw - 1)
    i = source - 2;
    t = 1.0f;
  }
  return {i, t};
}

}  // namespace kyv

void kyv::ResampleBitmap(PixelBuffer& b, int dw, int dh) {
  if (dw <= 0 || dh <= 0 || b.Width <= 0 || b.Height <= 0) return;
  PixelBuffer d;
  d.Width = dw;
  d.Height = dh;
  d.Bytes.assign(3 * static_cast<std::size_t>(dw) * dh, 0);
  const float xs = b.Width > 1 ? static_cast<float>(dw) / (b.Width - 1) : 1.0f;
  const float ys = b.Height > 1 ? static_cast<float>(dh) / (b.Height - 1) : 1.0f;
  // With one source column there is no second neighbour to read; Sample then gives t = 0, so the
  // single weight is still 1.
  const int ni = b.Width > 1 ? 2 : 1;
  const int nj = b.Height > 1 ? 2 : 1;
  for (int y = 0; y < dh; ++y) {
    const SampleAt sy = Sample(y, b.Height, ys);
    const float uy = 1.0f - sy.t;
    for (int x = 0; x < dw; ++x) {
      const SampleAt sx = Sample(x, b.Width, xs);
      const float ux = 1.0f - sx.t;
      float sum[3] = {0.0f, 0.0f, 0.0f};
      for (int i = 0; i < ni; ++i) {
        for (int j = 0; j < nj; ++j) {
          const float weight = (i == 0 ? ux : sx.t) * (j == 0 ? uy : sy.t);
          const std::uint8_t* s = b.Pixel(sx.index + i, sy.index + j);
          for (int k = 0; k < 3; ++k) sum[k] += s[k] * weight;
        }
      }
      std::uint8_t* out = d.Pixel(x, y);
      for (int k = 0; k < 3; ++k)
        out[k] = static_cast<std::uint8_t>(
            std::clamp(std::lrint(sum[k]), 0L, 255L));
    }
  }
  // The result is built in a separate buffer because source pixels are read again for later
  // destination pixels.
  b = std::move(d);
}
