// PlotPictureFiles.h - plot pictures as the bytes of their formats: SVG
// and PDF at the vector scale of the PlotCopyRes preference, PNG, JPEG,
// BMP, TIFF and GIF at its pixel scale, each with the picture's comment;
// and picture files written through a temporary file, by format or by the
// file's extension.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "plots/output/PlotPicture.h"

class QIODevice;

namespace kyv {

struct FormatInfoRec;

// Largest picture of pixels made [bytes at 4 per pixel].
inline constexpr std::int64_t kMaxPictureBytes = 256LL << 20;
inline constexpr int kDefaultJpegQuality = 90;

struct PlotPictureOptions {
  std::int32_t PlotCopyRes = 0;  // the preference's code
  int Ppi = 96;                  // the screen's logical pixels per inch
  std::int32_t Width = 0;        // > 0: pixels wide, aspect kept
  bool Colour = true;            // else black and white, grey JPEGs
  int JpegQuality = kDefaultJpegQuality;
  bool Report = false;  // the report's smaller vector pictures
  std::string Title;    // UTF-8
  std::string Comment;  // UTF-8
};

// The options of the preferences in `format` for a picture titled `title`
// (1252), its comment made from the program's version, the document's
// name and the date now.
PlotPictureOptions PictureOptionsFromPreferences(const FormatInfoRec& format,
                                                 const std::string& title);

// The picture's scale of the options for `kind`.
Real PictureScale(const PlotPictureOptions& o, PlotPictureKind kind);

// `plot` drawn at the options' pixel scale on white; a null image with
// message 199 set when it would pass kMaxPictureBytes.
QImage PlotPictureImage(MultiplePlotRec& plot, const PlotPictureOptions& o);

// The 400 x 300 picture that stands for a 3-D plot that cannot be drawn.
QImage Plot3DPlaceholderImage(int plot_no, const std::string& caption);
// A 3-D plot's rendered picture, or the stand-in when none can be made.
QImage Plot3DImageOrPlaceholder(MultiplePlotRec& plot, int plot_no,
                                const std::string& caption);

// The error number of a failed JPEG write by the failure's text: 614 for
// the encoder's "too large" failure, else 615.
int JpegErrorNumber(std::string_view failure);

// `image` written to `out` in a format of pixels; false with the error
// set: 614 or 615 for JPEG with the failure's text, else 616.
[[nodiscard]] bool WritePlotImage(const QImage& image, PlotFileFormat format,
                                  const PlotPictureOptions& o, QIODevice& out);

// The picture of `plot` as the bytes of `format`; false with the error set.
[[nodiscard]] bool EncodePlotPicture(MultiplePlotRec& plot,
                                     PlotFileFormat format,
                                     const PlotPictureOptions& o,
                                     QByteArray& bytes);

// Replaces the plot's ThumbNail by its JPEG picture at quality 60, drawn
// with the preferences of `format` (a 3-D plot's stand-in for plot
// `plot_no` with `caption`); false with the error set when none is made.
bool MakePlotThumbnail(MultiplePlotRec& plot, int plot_no,
                       const std::string& caption,
                       const FormatInfoRec& format);

struct PlotFileResult {
  bool Ok = false;
  std::filesystem::path Written;  // the file written
  std::string Warning;            // a name changed to .svg, else empty
};

// Writes the picture file `path` in `format`, or by its extension when
// none is given; an extension of no format we write (.emf, .wmf ...) gives
// an SVG file of the same name with ".svg" and a warning naming both. A
// failure sets the error (616 with the name when the file cannot be
// written) and leaves no file behind.
PlotFileResult WritePlotPictureFile(MultiplePlotRec& plot,
                                    const std::filesystem::path& path,
                                    std::optional<PlotFileFormat> format,
                                    const PlotPictureOptions& o);

// The bytes of a picture written to `path` through a temporary file
// renamed over it; false with 616 naming the file, which keeps what it
// held.
[[nodiscard]] bool WritePictureBytes(const std::filesystem::path& path,
                                     const QByteArray& bytes);

// Plot `plot_no` (1-based) of the plot list as a JPEG file for the LaTeX
// report: resolution code 3, `quality`, in colour or grey, `ppi` pixels to
// the inch (0: the Plot window's). False with the error set (614, 615).
bool WriteReportPlotJpeg(std::int32_t plot_no,
                         const std::filesystem::path& file, int quality,
                         bool colour, int ppi = 0);

}  // namespace kyv
