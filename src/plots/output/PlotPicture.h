// PlotPicture.h - a plot drawn as a picture for the clipboard, a file or a
// thumbnail: the output scale of the PlotCopyRes preference, the part of
// the window the picture shows, and the drawing itself, done on the plot's
// own records scaled to the output and given back as they were on every
// way out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/DisplayList.h"
#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

struct FormatInfoRec;
class PlotTextMetrics;

// The messages of plot pictures.
inline constexpr int kMsgPlotBitmapTooLarge = 199;
inline constexpr int kErrJpegTooLarge = 614;
inline constexpr int kErrJpegUnexpected = 615;
inline constexpr int kErrCannotSaveFile = 616;
inline constexpr int kWarnPictureWrittenAsSvg = 1364;

// A picture of scalable strokes (SVG, PDF, the clipboard's vector form) or
// of pixels (PNG, JPEG, BMP, TIFF, GIF, thumbnails).
enum class PlotPictureKind : std::uint8_t { Vector, Pixels };

// The picture files written.
enum class PlotFileFormat : std::uint8_t { Svg, Png, Pdf, Jpeg, Bmp, Tiff, Gif };

// The format a name or extension stands for ("png", ".PNG", "jpeg" ...),
// none for any other (".emf" and ".wmf" too).
std::optional<PlotFileFormat> PlotFormatOfName(std::string_view name);
// The extension a file of the format is written with (".png").
std::string_view PlotFormatExtension(PlotFileFormat format);
PlotPictureKind PlotFormatKind(PlotFileFormat format);

// The report's pictures are drawn this much smaller.
inline constexpr Real kReportPictureFactor = 0.785L;
// Coordinates of the scaled records stay within their 16-bit fields.
inline constexpr std::int32_t kMaxPictureCoordinate = 32000;  // [px]

// Target pixels per screen pixel for preference `PlotCopyRes` on a screen
// of `ppi` logical pixels per inch.
Real PlotPictureScale(std::int32_t PlotCopyRes, int ppi, PlotPictureKind kind);

// The window's part a picture shows [screen pixels]: the frame with a
// margin for its scales (25 pixels for vector pictures, 40 for pixels; a
// polar plot square below its top, a banded plot's legend at the right)
// and every text and object.
Rect32 PlotPictureExtent(const MultiplePlotRec& plot, PlotPictureKind kind);

// Holds the frame, texts and objects of a plot as they are and gives them
// back when it goes out of scope, so that a picture drawn from scaled
// records never leaves them changed.
class PlotRecordsGuard {
 public:
  explicit PlotRecordsGuard(MultiplePlotRec& plot);
  ~PlotRecordsGuard();
  PlotRecordsGuard(const PlotRecordsGuard&) = delete;
  PlotRecordsGuard& operator=(const PlotRecordsGuard&) = delete;

 private:
  MultiplePlotRec& plot_;
  std::int32_t h0_, hmax_, v0_, vmax_;
  SmallRect clip_;
  std::vector<PlotTextRec> texts_;
  std::vector<PlotObjectRec> objects_;
};

// Moves every point of the frame, texts and objects to
// (Trunc((x - origin.X) * s) + offset.X, Trunc((y - origin.Y) * s) +
// offset.Y); texts are measured again when drawn.
void MapPlotRecords(MultiplePlotRec& plot, Point32 origin, Real s,
                    Point32 offset);

// The frame taken from the plot's clip rectangle, as a paint takes it (a
// polar plot square).
void PlacePlotFrame(MultiplePlotRec& plot);

struct PlotPictureRequest {
  PlotPictureKind Kind = PlotPictureKind::Vector;
  Real Scale = 1.0L;  // from PlotPictureScale, or with the report's factor
  // > 0: the picture's width in pixels, its height in proportion.
  std::int32_t Width = 0;
};

struct DrawnPlotPicture {
  std::vector<DisplayItem> Items;  // [target pixels] from (0, 0)
  std::int32_t Width = 0;          // [target pixels]
  std::int32_t Height = 0;
  Rect32 Extent;     // [screen pixels] the window's part shown
  Real Scale = 1.0L;  // target pixels per screen pixel
};

// Draws `plot` as a picture: texts measured at screen size first, the
// extent taken (widened to all that is drawn, so that scale labels wider
// than the margin are not cut), the records scaled to the output, drawn with the copy's
// colour preference of `format` and given back.
DrawnPlotPicture DrawPlotPicture(MultiplePlotRec& plot,
                            const PlotTextMetrics& metrics,
                            const FormatInfoRec& format,
                            const PlotPictureRequest& request);

// What a copy of the shown plot for the clipboard makes: the selected
// items in the private formats, the picture as SVG, as PNG, or nothing.
struct PlotCopyPlan {
  bool Items = false;
  bool Svg = false;
  bool Png = false;
};

// `selected` texts and objects are selected; `diagram` the copy is the
// Diagram window's picture (never items, always SVG); `is3d` a 3-D plot
// (PNG alone); `doBitmapPlotCopy` 0 SVG only, 1 PNG only, else both.
// Items selected with the tool bar hidden give nothing.
PlotCopyPlan PlanPlotCopy(bool tool_bar_visible, int selected, bool diagram,
                          bool is3d, int doBitmapPlotCopy);

// The comment a picture carries: "KYV|V" and the program's version,
// the document's file name without its folder and the date, each ended by
// "|".
std::string PlotPictureComment(const std::string& version,
                               const std::string& document_file,
                               const std::string& date);

}  // namespace kyv
