// Plot3DImage.h - the 3-D view's pictures in Qt: the renderer's buffer as
// an image with the scene's texts drawn over it, and a 3-D plot's whole
// picture (scene, objects, texts, colour key) as an image or as the items
// of a vector picture.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

#include "plots/output/PlotPicture.h"

namespace kyv {

class Plot3DPanelModel;
struct MultiplePlotRec;

// The scene of `m` rendered at `width` x `height` with its flat texts and
// the axes' letters.
QImage Plot3DSceneImage(const Plot3DPanelModel& m, int width, int height);

// An image as PNG bytes (empty when it cannot be encoded).
std::vector<std::uint8_t> Plot3DPngBytes(const QImage& image);

// The picture of a 3-D plot as it was stored, at the size of its view.
QImage Plot3DPictureImage(MultiplePlotRec& plot);
// The picture of `plot` as the view `m` shows it now, at `width` x `height`.
QImage Plot3DViewImage(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                       int width, int height);
// The same picture as items: the scene as a PNG picture under the
// objects, texts and key.
DrawnPlotPicture Plot3DPictureItems(MultiplePlotRec& plot);

}  // namespace kyv
