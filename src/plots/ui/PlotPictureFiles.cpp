// PlotPictureFiles.cpp - plot pictures in their file formats.
#include "plots/ui/PlotPictureFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gif_lib.h>

#include <algorithm>
#include <string>
#include <cerrno>
#include <cstring>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "plots/model/PlotList.h"
#include "plots/output/PlotThumbnails.h"
#include "plots/ui/Plot3DImage.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// Turns plots into picture files: a plot is drawn to a display list at the scale its options give,
// and that list is replayed into an image or a PDF page, or written out as SVG text.
// EncodePlotPicture is the centre: pictures of pixels go through WritePlotImage, vector ones
// through SvgBytes or PdfBytes, and a 3-D plot brings its own rendered image in both cases. The
// complete bytes are built in memory before WritePictureBytes touches the disk, so a failed
// drawing or encoding leaves an existing file as it was. Failures come back as false or a null
// image, with the message passed to SetError where they are found.
static constexpr double kMmPerInch = 25.4;
// The PDF writer's own resolution; the picture is scaled onto it.
static constexpr int kPdfResolution = 1200;  // [dots per inch]
// The JPEG encoder's failure when the picture is too large for it.
static constexpr std::string_view kJpegTooLargeFailure = "JPEG error #36";
// The largest width or height a JPEG holds [px].
static constexpr int kJpegMaxDimension = 65500;

// Reads the program's state at the moment of the call: the Plot window's pixels per inch, the
// version text, the document's name and the clock. Width, Report and JpegQuality keep their
// defaults, so callers such as MakePlotThumbnail and WriteReportPlotJpeg override fields
// afterwards. Title and Comment are converted here because the encoders below read both as UTF-8.
PlotPictureOptions PictureOptionsFromPreferences(const FormatInfoRec& format,
                                                 const std::string& title) {
  PlotPictureOptions o;
  o.PlotCopyRes = format.PlotCopyRes;
  o.Colour = format.CopyPlotInColor;
  o.Ppi = PlotFormState().XDotsInInch;
  o.Title = Cp1252ToUtf8(title);
  const std::string date =
      QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
  o.Comment = Cp1252ToUtf8(PlotPictureComment(
      SettingsState().VersionText, DocumentState().DocumentFileName, date));
  return o;
}

// The report's factor applies to vector pictures alone; setting Report changes nothing for a
// picture of pixels.
Real PictureScale(const PlotPictureOptions& o, PlotPictureKind kind) {
  Real s = PlotPictureScale(o.PlotCopyRes, o.Ppi, kind);
  if (o.Report && kind == PlotPictureKind::Vector) s *= kReportPictureFactor;
  return s;
}

// The colour choice goes into a copy of the global format, so drawing a black and white picture
// leaves the user's preference untouched. Width is handed on for pixels only; a vector picture
// ignores it.
static DrawnPlotPicture DrawFor(MultiplePlotRec& plot, const PlotPictureOptions& o,
                           PlotPictureKind kind) {
  const QtPlotTextMetrics metrics;
  FormatInfoRec format = G().FormatInfo;
  format.CopyPlotInColor = o.Colour;
  PlotPictureRequest request;
  request.Kind = kind;
  request.Scale = PictureScale(o, kind);
  if (kind == PlotPictureKind::Pixels) request.Width = o.Width;
  return DrawPlotPicture(plot, metrics, format, request);
}

static QImage ImageOf(const DrawnPlotPicture& picture) {
  // The leading 4LL makes the product 64 bits wide, so large sizes cannot wrap before the
  // comparison. The limit itself is allowed: 8192 x 8192 pixels take 268435456 bytes, exactly
  // kMaxPictureBytes, while one more column is refused.
  const std::int64_t bytes = 4LL * picture.Width * picture.Height;
  if (bytes > kMaxPictureBytes) {
    SetError(kMsgPlotBitmapTooLarge);
    return {};
  }
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  // QImage reports a failed allocation as a null image, so a picture under the limit can still end
  // here, with the same message.
  if (image.isNull()) {
    SetError(kMsgPlotBitmapTooLarge);
    return {};
  }
  // A new QImage holds uninitialised pixels, so the ground must be filled before the items are
  // replayed over it.
  image.fill(Qt::white);
  QPainter painter(&image);
  PlotPainter(painter, /*raster_target=*/true).Replay(picture.Items);
  return image;
}

QImage PlotPictureImage(MultiplePlotRec& plot, const PlotPictureOptions& o) {
  return ImageOf(DrawFor(plot, o, PlotPictureKind::Pixels));
}

QImage Plot3DPlaceholderImage(int plot_no, const std::string& caption) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(20);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QString lines[] = {
      QStringLiteral("Plot Window %1").arg(plot_no),
      QString::fromStdString(Cp1252ToUtf8(caption)),
      QStringLiteral("CLICK HERE TO DISPLAY")};
  const int tops[] = {80, 120, 160};
  for (int i = 0; i < 3; ++i) {
    // Each row spans the image's full width, which is what lets AlignHCenter centre the text; only
    // the top differs, at 80, 120 and 160 pixels.
    const QRect row(0, tops[i], image.width(), painter.fontMetrics().height());
    painter.drawText(row, Qt::AlignHCenter | Qt::AlignTop, lines[i]);
  }
  return image;
}

QImage Plot3DImageOrPlaceholder(MultiplePlotRec& plot, int plot_no,
                                const std::string& caption) {
  QImage image = Plot3DPictureImage(plot);
  // A failed 3-D rendering is not an error for the callers: they get the placeholder and go on to
  // encode it like any other image.
  return image.isNull() ? Plot3DPlaceholderImage(plot_no, caption) : image;
}

// Searches for the marker anywhere in the text, so words around it do not matter. The match
// depends on the encoder's exact wording; any other failure counts as unexpected.
int JpegErrorNumber(std::string_view failure) {
  return failure.find(kJpegTooLargeFailure) != std::string_view::npos
             ? kErrJpegTooLarge
             : kErrJpegUnexpected;
}

// giflib's writer appends to a byte array.
static int AppendGifBytes(GifFileType* gif, const GifByteType* data, int n) {
  // UserData is the array's address given to EGifOpen. giflib takes a returned count other than
  // `n` as a failed write.
  auto* out = static_cast<QByteArray*>(gif->UserData);
  out->append(reinterpret_cast<const char*>(data), n);
  return n;
}

// The image over a palette of 256 colours, written by giflib.
static bool EncodeGif(const QImage& source, const std::string& comment,
                      QByteArray& out) {
  // Indexed8 stores one palette index per byte, the layout giflib expects of a row, so the scan
  // lines can be passed on without repacking.
  const QImage image = source.convertToFormat(QImage::Format_Indexed8,
                                              Qt::ThresholdDither);
  if (image.isNull()) return false;
  // All 256 entries exist from the start, as giflib wants a power of two for the map's size.
  // Entries past the end of the image's own table stay black.
  std::vector<GifColorType> colours(256);
  const QList<QRgb> table = image.colorTable();
  int transparent = -1;  // the entry of a transparent ground, if any
  for (int i = 0; i < static_cast<int>(table.size()) && i < 256; ++i) {
    colours[static_cast<std::size_t>(i)] = {
        static_cast<GifByteType>(qRed(table[i])),
        static_cast<GifByteType>(qGreen(table[i])),
        static_cast<GifByteType>(qBlue(table[i]))};
    // The first fully transparent entry wins. GIF has no partial transparency, so entries with any
    // other alpha are written as opaque colours.
    if (transparent < 0 && qAlpha(table[i]) == 0) transparent = i;
  }
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
  if (gif == nullptr) return false;
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  bool ok = map != nullptr;
  // Comments and graphic control blocks belong to GIF89a, hence the newer version, chosen before
  // the screen descriptor writes the header.
  EGifSetGifVersion(gif, true);
  ok = ok && EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0,
                               map) == GIF_OK;
  if (ok && !comment.empty())
    ok = EGifPutComment(gif, comment.c_str()) == GIF_OK;
  if (ok && transparent >= 0) {
    // The graphic control block: that entry is left out where it stands.
    const GifByteType control[4] = {1, 0, 0,
                                    static_cast<GifByteType>(transparent)};
    // A graphic control block applies to the image that follows it, so it has to be written before
    // the image descriptor.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
  }
  // Without a map of its own the image uses the screen's map, the one its indices were made for.
  // The rows follow in plain top to bottom order, not interlaced.
  ok = ok && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false,
                              nullptr) == GIF_OK;
  for (int y = 0; ok && y < image.height(); ++y) {
    // giflib takes a writable row; it does not change it.
    auto* row = const_cast<GifPixelType*>(image.constScanLine(y));
    ok = EGifPutLine(gif, row, image.width()) == GIF_OK;
  }
  // Runs after a failure too, since it releases giflib's state. It also writes the end of the
  // file, so its own failure makes the result false.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  // giflib keeps its own copy of the map given to the screen descriptor, so this one is still ours
  // to free.
  GifFreeMapObject(map);
  return ok;
}

// Names for QImageWriter. WritePlotImage deals with GIF before it asks for a name, because Qt
// reads that format but does not write it.
static const char* QtFormatName(PlotFileFormat format) {
  switch (format) {
    case PlotFileFormat::Png: return "png";
    case PlotFileFormat::Jpeg: return "jpeg";
    case PlotFileFormat::Bmp: return "bmp";
    case PlotFileFormat::Tiff: return "tiff";
    case PlotFileFormat::Svg:
    case PlotFileFormat::Pdf:
    case PlotFileFormat::Gif: return "";
  }
  return "";
}

// Black and white pictures hold one bit per pixel; a JPEG grey.
static QImage InColours(const QImage& image, PlotFileFormat format,
                        bool colour) {
  if (colour) return image;
  if (format == PlotFileFormat::Jpeg)
    return image.convertToFormat(QImage::Format_Grayscale8);
  // ThresholdDither sends each pixel to the nearer of black and white, which keeps thin lines and
  // text solid where a diffusing dither would speckle them.
  return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// Colours are reduced first, so each encoder sees the final pixels. `out` must already be open for
// writing.
bool WritePlotImage(const QImage& image, PlotFileFormat format,
                    const PlotPictureOptions& o, QIODevice& out) {
  const QImage picture = InColours(image, format, o.Colour);
  if (format == PlotFileFormat::Gif) {
    QByteArray bytes;
    if (!EncodeGif(picture, o.Comment, bytes) ||
        out.write(bytes) != bytes.size()) {
      SetError(kErrCannotSaveFile, "GIF");
      return false;
    }
    return true;
  }
  // The encoder refuses a larger JPEG with only a warning of its own.
  if (format == PlotFileFormat::Jpeg &&
      std::max(picture.width(), picture.height()) > kJpegMaxDimension) {
    SetError(kErrJpegTooLarge, "Picture of " + std::to_string(picture.width()) +
                                   " x " + std::to_string(picture.height()) +
                                   " pixels");
    return false;
  }
  QImageWriter writer(&out, QtFormatName(format));
  if (format == PlotFileFormat::Jpeg) writer.setQuality(o.JpegQuality);
  // BMP has no place for text, so the comment is left out there.
  if (!o.Comment.empty() && format != PlotFileFormat::Bmp)
    writer.setText(QStringLiteral("Description"),
                   QString::fromStdString(o.Comment));
  if (writer.write(picture)) return true;
  const std::string failure = writer.errorString().toStdString();
  if (format == PlotFileFormat::Jpeg) {
    SetError(JpegErrorNumber(failure), failure);
  } else {
    SetError(kErrCannotSaveFile, failure);
  }
  return false;
}

static QByteArray SvgBytes(const DrawnPlotPicture& picture,
                           const PlotPictureOptions& o) {
  PlotSvgPage page;
  // A picture pixel's size on paper, with the drawing scale divided out again. At 96 pixels per
  // inch and scale 2 it is 25.4 / 192, about 0.132 mm, so 1920 pixels become 254 mm. The max keeps
  // a resolution of 0 from dividing by zero.
  page.MillimetresPerPixel =
      kMmPerInch / (static_cast<double>(std::max(o.Ppi, 1)) *
                    static_cast<double>(picture.Scale));
  page.Description = o.Comment;
  const std::string svg = PlotSvgDocument(picture.Items, picture.Width,
                                          picture.Height, o.Title, nullptr,
                                          page);
  return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
}

// One page of the picture's size on the screen.
static bool PdfBytes(const DrawnPlotPicture& picture, const PlotPictureOptions& o,
                     QByteArray& bytes) {
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  const double mm_per_px =
      kMmPerInch / (static_cast<double>(std::max(o.Ppi, 1)) *
                    static_cast<double>(picture.Scale));
  QPdfWriter writer(&buffer);
  writer.setResolution(kPdfResolution);
  writer.setPageSize(QPageSize(QSizeF(picture.Width * mm_per_px,
                                      picture.Height * mm_per_px),
                               QPageSize::Millimeter));
  // With no margins the writer's width and height cover the whole page, and the scaling below
  // relies on that. Page settings must also be complete before the painter begins, as that starts
  // the first page.
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setTitle(QString::fromStdString(o.Title));
  writer.setCreator(QString::fromStdString(o.Comment));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  // Maps picture pixels onto the writer's dots. A 1920 pixel picture that is 254 mm wide spans
  // 12000 dots at 1200 per inch, a factor of 6.25.
  painter.scale(static_cast<double>(writer.width()) / picture.Width,
                static_cast<double>(writer.height()) / picture.Height);
  PlotPainter(painter, /*raster_target=*/false).Replay(picture.Items);
  // Ending the painter finishes the document in the buffer; `bytes` is complete only after this.
  return painter.end();
}

// A 3-D plot's pictures of pixels are its stand-in.
static bool Is3DPlot(const MultiplePlotRec& plot) {
  // The first entry of the list decides for the whole plot, and a plot with an empty list counts
  // as not 3-D.
  return !plot.PlotInfoList.empty() &&
         plot.PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D;
}

bool EncodePlotPicture(MultiplePlotRec& plot, PlotFileFormat format,
                       const PlotPictureOptions& o, QByteArray& bytes) {
  // Cleared first, so an early return cannot leave an earlier picture in the caller's array.
  bytes.clear();
  const PlotPictureKind kind = PlotFormatKind(format);
  QImage image;
  if (kind == PlotPictureKind::Pixels) {
    // The 3-D branch takes neither scale nor width from `o`; the options then affect only the
    // colours and the encoding.
    image = Is3DPlot(plot) ? Plot3DImageOrPlaceholder(plot, plot.PlotWindowNo,
                                                      plot.UserCaption)
                           : PlotPictureImage(plot, o);
    if (image.isNull()) return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return WritePlotImage(image, format, o, buffer);
  }
  // A 3-D plot's vector pictures hold its rendered image.
  const DrawnPlotPicture picture =
      Is3DPlot(plot) ? Plot3DPictureItems(plot) : DrawFor(plot, o, kind);
  if (format == PlotFileFormat::Svg) {
    bytes = SvgBytes(picture, o);
    return true;
  }
  if (PdfBytes(picture, o, bytes)) return true;
  // PdfBytes sets no error itself, so it is set here; the pixel path above relies on the functions
  // it calls.
  SetError(kErrCannotSaveFile, "PDF");
  return false;
}

bool MakePlotThumbnail(MultiplePlotRec& plot, int plot_no,
                       const std::string& caption,
                       const FormatInfoRec& format) {
  PlotPictureOptions o = PictureOptionsFromPreferences(format, caption);
  o.JpegQuality = kThumbnailQuality;
  const QImage image = Is3DPlot(plot)
                           ? Plot3DImageOrPlaceholder(plot, plot_no, caption)
                           : PlotPictureImage(plot, o);
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!WritePlotImage(image, PlotFileFormat::Jpeg, o, buffer)) return false;
  // Assigned only once encoding has succeeded, so a failure keeps the thumbnail the plot had.
  plot.ThumbNail.assign(bytes.begin(), bytes.end());
  return true;
}

PlotFileResult WritePlotPictureFile(MultiplePlotRec& plot,
                                    const std::filesystem::path& path,
                                    std::optional<PlotFileFormat> format,
                                    const PlotPictureOptions& o) {
  PlotFileResult result;
  result.Written = path;
  // A format given by the caller wins and the name stays as it is, even if its extension says
  // otherwise. The extension is consulted only without one, and an unknown one falls back to SVG:
  // "a.emf" is written as "a.svg".
  if (!format) format = PlotFormatOfName(path.extension().string());
  if (!format) {
    format = PlotFileFormat::Svg;
    result.Written.replace_extension(".svg");
    result.Warning = MessageWithArgs(kWarnPictureWrittenAsSvg,
                                     path.filename().string(),
                                     result.Written.filename().string());
  }
  QByteArray bytes;
  // Written is already filled in at this point, so callers must look at Ok to learn whether the
  // file was made.
  if (!EncodePlotPicture(plot, *format, o, bytes)) return result;
  result.Ok = WritePictureBytes(result.Written, bytes);
  return result;
}

bool WritePictureBytes(const std::filesystem::path& path,
                       const QByteArray& bytes) {
  if (WriteFileAtomically(path, std::string_view(bytes.constData(),
                                                 static_cast<std::size_t>(
                                                     bytes.size()))))
    return true;
  // Saved at once, because building the strings for the message could overwrite errno.
  const int why = errno;
  SetError(kErrCannotSaveFile, path.string(), std::strerror(why));
  return false;
}

bool WriteReportPlotJpeg(std::int32_t plot_no,
                         const std::filesystem::path& file, int quality,
                         bool colour, int ppi) {
  static constexpr std::int32_t kReportCopyRes = 3;
  PlotFormRec& form = PlotFormState();
  if (plot_no < 1 || plot_no > static_cast<std::int32_t>(form.PlotList.size()))
    return false;
  const auto i = static_cast<std::size_t>(plot_no - 1);
  // The tab captions may be fewer than the plots; a plot without one gets an empty title.
  const std::string caption = i < form.PlotTabs.size() ? form.PlotTabs[i] : "";
  PlotPictureOptions o =
      PictureOptionsFromPreferences(SettingsState().FormatInfo, caption);
  // The report's own values replace the preferences, so its pictures do not vary with the user's
  // copy settings. A `ppi` of 0 or less keeps the Plot window's value.
  o.PlotCopyRes = kReportCopyRes;
  o.Colour = colour;
  o.JpegQuality = quality;
  if (ppi > 0) o.Ppi = ppi;
  // The format is passed explicitly, so the result is a JPEG under the exact name given, whatever
  // its extension.
  return WritePlotPictureFile(*form.PlotList[i], file, PlotFileFormat::Jpeg, o)
      .Ok;
}

}  // namespace kyv
