// Plot3DFixture.h - 3-D plot records built by hand as the X-Y-Z set-up
// lays them out: a surface grid with its header, and a line of points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Real.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

// A surface record of n x n cells: node (i, j) holds z(i, j) and colour
// c(i, j), both 0..1; the header as the X-Y-Z set-up writes it.
template <class Z, class C>
inline std::unique_ptr<PlotInfoRec> Make3DSurfaceLine(int n, Z z, C c) {
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotType = PlotTypeInd::Plot3D;
  line->YScale = 1;
  line->PlotNo = 1;
  const int count = 20 + (n + 1) * (n + 1);
  line->NPts = count;
  std::vector<Real>& x = line->XYData[1];
  std::vector<Real>& y = line->XYData[2];
  x.assign(static_cast<std::size_t>(count), 0.0L);
  y.assign(static_cast<std::size_t>(count), 0.0L);
  const auto put = [](std::vector<Real>& a, int element, Real v) {
    a[static_cast<std::size_t>(element - 1)] = v;
  };
  put(x, 1, n);
  put(y, 1, n);
  put(x, 2, 0.0L);  // X 0..10
  put(x, 3, 10.0L);
  put(y, 2, 0.0L);  // Y 0..20
  put(y, 3, 20.0L);
  put(x, 4, 100.0L);  // Z 100..300
  put(y, 4, 300.0L);
  put(x, 5, 1.0L);
  put(x, 6, 3.0L);
  put(x, 7, 4.0L);
  put(x, 8, 8.0L);
  for (int e = 6; e <= 8; ++e) put(y, e, 1.0L);
  put(x, 9, -1.0L);
  put(y, 9, -1.0L);
  put(x, 10, 1.0L);
  put(y, 10, 1.0L);
  put(x, 11, 0.0L);
  put(y, 11, 50.0L);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const int k = 21 + i * (n + 1) + j;
      put(x, k, z(i, j));
      put(y, k, c(i, j));
    }
  line->AxisName = {"", "x", "y"};
  line->ContourVarAxisName = "T";
  line->ContourColorVarName = "P";
  return line;
}

// A points line of `n` points (x, y, z) = (q, -q, 2q) / 100.
inline std::unique_ptr<PlotInfoRec> Make3DPointsLine(int n, int plot_no) {
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotType = PlotTypeInd::Plot3D;
  line->YScale = 2;
  line->PlotNo = plot_no;
  line->NPts = 20 + 2 * n;
  line->XYData[1].assign(static_cast<std::size_t>(line->NPts), 0.0L);
  line->XYData[2].assign(static_cast<std::size_t>(line->NPts), 0.0L);
  for (int q = 1; q <= n; ++q) {
    line->XYData[1][static_cast<std::size_t>(20 + q - 1)] = q / 100.0L;
    line->XYData[2][static_cast<std::size_t>(20 + q - 1)] = -q / 100.0L;
    line->XYData[1][static_cast<std::size_t>(20 + n + q - 1)] = 2 * q / 100.0L;
  }
  return line;
}

// The 3-D view's check boxes (grid planes, axis labels, perspective,
// axes, grid lines, colour) and track bars (grid planes, focal length,
// resolution, colour bar) as its plot keeps them.
inline std::array<std::uint8_t, 8> View3DFlags(const View3DState& v) {
  return {v.XGridPlane,  v.YGridPlane, v.ZGridPlane, v.AxisLabels,
          v.Perspective, v.ShowAxes,   v.GridLines,  v.Colour};
}
inline std::array<std::int32_t, 6> View3DBars(const View3DState& v) {
  return {v.XGridPosition, v.YGridPosition, v.ZGridPosition,
          v.FocalLength,   v.Resolution,    v.ColourBar};
}

}  // namespace kyv
