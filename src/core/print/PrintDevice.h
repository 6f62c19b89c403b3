// PrintDevice.h - what the print job draws on: a printer, a PDF file, the
// preview's page image or a recording for tests. Geometry and text metrics
// always come from the printer, so a preview breaks its pages where paper
// would. Coordinates are printer pixels; text is Windows-1252.
#pragma once

#include <string>
#include <string_view>

#include "core/style/Colours.h"
#include "platform/Real.h"

namespace kyv {

class PrintJobLink;

// The six printer fonts, numbered as the windows' print routines select
// them.
enum PrinterFontNo : int {
  kPrintFontNormal = 1,
  kPrintFontBold = 2,
  kPrintFontItalic = 3,
  kPrintFontSmall = 4,
  kPrintFontSymbol = 5,
  kPrintFontSmallSymbol = 6,
};
inline constexpr int kPrinterFontCount = 6;

struct PrintFontSpec {
  std::string Face;
  // < 0: character height without internal leading; > 0: cell height
  // with it [printer pixels].
  int Height = 0;
  int Weight = 400;  // 700 is bold
  bool Italic = false;
  bool operator==(const PrintFontSpec&) const = default;
};

struct PrintTextMetrics {
  int Height = 0;           // ascent + descent [printer pixels]
  int ExternalLeading = 0;  // space the font asks between lines
  int AveCharWidth = 0;
};

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;

  // The printer's printable page [pixels] and its physical size [mm], in
  // the orientation it is set to.
  virtual int PagePixelsWide() const = 0;
  virtual int PagePixelsHigh() const = 0;
  virtual Real PageMmWide() const = 0;
  virtual Real PageMmHigh() const = 0;
  virtual bool Landscape() const = 0;

  // Paper: false when the printer cannot start the document.
  [[nodiscard]] virtual bool BeginDocument(std::string_view title,
                                           int copies) = 0;
  virtual void NewSheet() = 0;
  virtual void EndDocument() = 0;

  // Preview: the window that shows the pages of `job` (false when it
  // cannot be made), the page image of `width` x `height` printer pixels,
  // in colour or grey (false when it cannot be made), zooming in and
  // whether the user has zoomed in, showing
  // the page drawn and waiting for the user (who sets the job's preview
  // state; the wait ends with a clear page), and closing it all.
  [[nodiscard]] virtual bool OpenPreview(PrintJobLink& job) = 0;
  [[nodiscard]] virtual bool MakePageImage(int width, int height,
                                           bool colour) = 0;
  virtual void ZoomPreview() = 0;
  virtual bool PreviewZoomedIn() const = 0;
  virtual void ShowPageAndWait() = 0;
  virtual void ClosePreview() = 0;

  // Fonts by PrinterFontNo.
  virtual void SetPrinterFont(int font_no, const PrintFontSpec& wanted) = 0;
  virtual void DeletePrinterFonts() = 0;
  virtual PrintTextMetrics FontMetrics(int font_no) const = 0;
  virtual int TextWidth(std::string_view text, int font_no) const = 0;

  // Text in black with its top at `y`, on the sheet or the page image.
  virtual void DrawText(int x, int y, std::string_view text, int font_no) = 0;
  // The same in `colour`; a device without colours draws it black.
  virtual void DrawColouredText(int x, int y, std::string_view text,
                                int font_no, RGBColour colour) {
    (void)colour;
    DrawText(x, y, text, font_no);
  }
  // A black line one pixel wide from (x1, y1) to (x2, y2).
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  // Whether drawing reaches the page; the job turns it off on pages
  // outside the range and after Cancel, so that painters drawing on the
  // device directly are discarded too.
  virtual void SetDrawingOn(bool on) = 0;
  // The page image becomes white (preview).
  virtual void ClearPage() = 0;

  // Whether the Alt key is held down now.
  virtual bool AltHeld() const { return false; }
};

}  // namespace kyv
