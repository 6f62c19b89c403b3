// RecordingPrintDevice.h - a print device without paper: fixed page and
// font metrics, and a record of the sheets (or the preview's pages shown)
// with every text drawn on them, its place and font. The windows' printing
// tests print through it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/PreviewModel.h"
#include "core/print/PrintDevice.h"

namespace kyv {

struct RecordedText {
  int X = 0;  // [printer pixels]
  int Y = 0;  // top of the text
  std::string Text;
  int FontNo = kPrintFontNormal;
  RGBColour Colour;
};

struct RecordedLine {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // [printer pixels]
};

// A sheet of paper, or a page the preview showed.
struct RecordedPage {
  int PageNumber = 0;  // the job's page number when the preview showed it
  std::vector<RecordedText> Texts;
  std::vector<RecordedLine> Lines;
};

class RecordingPrintDevice : public PrintDevice {
 public:
  // Letter at 600 dpi, portrait, unless a test says otherwise.
  int PixelsWide = 5100;
  int PixelsHigh = 6600;
  Real MmWide = 215.9L;
  Real MmHigh = 279.4L;
  bool IsLandscape = false;
  // Metrics of every font; a text is AveCharWidth per character wide.
  PrintTextMetrics Metrics{50, 2, 25};
  bool PrinterStarts = true;
  bool PreviewOpens = true;
  bool ImageMade = true;
  bool Alt = false;
  bool ZoomedIn = false;  // the preview is zoomed in
  // Plays the user while the preview waits; Next when empty.
  std::function<void(PreviewModel&)> OnWait;

  // The record.
  std::vector<RecordedPage> Pages;  // sheets, or pages shown
  std::string Title;
  int Copies = 0;
  int DocumentsBegun = 0;
  int DocumentsEnded = 0;
  int PreviewsOpened = 0;
  int PreviewsClosed = 0;
  int Zooms = 0;
  bool ImageColour = false;
  int FontsDeleted = 0;
  std::array<PrintFontSpec, kPrinterFontCount + 1> Fonts;

  int PagePixelsWide() const override { return PixelsWide; }
  int PagePixelsHigh() const override { return PixelsHigh; }
  Real PageMmWide() const override { return MmWide; }
  Real PageMmHigh() const override { return MmHigh; }
  bool Landscape() const override { return IsLandscape; }
  [[nodiscard]] bool BeginDocument(std::string_view title,
                                   int copies) override;
  void NewSheet() override { Pages.emplace_back(); }
  void EndDocument() override { ++DocumentsEnded; }
  [[nodiscard]] bool OpenPreview(PrintJobLink& job) override;
  [[nodiscard]] bool MakePageImage(int width, int height,
                                   bool colour) override;
  void ZoomPreview() override {
    ++Zooms;
    ZoomedIn = true;
  }
  bool PreviewZoomedIn() const override { return ZoomedIn; }
  void ShowPageAndWait() override;
  void ClosePreview() override;
  void SetPrinterFont(int font_no, const PrintFontSpec& wanted) override;
  void DeletePrinterFonts() override { ++FontsDeleted; }
  PrintTextMetrics FontMetrics(int) const override { return Metrics; }
  int TextWidth(std::string_view text, int font_no) const override;
  void DrawText(int x, int y, std::string_view text, int font_no) override;
  void DrawColouredText(int x, int y, std::string_view text, int font_no,
                        RGBColour colour) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  void SetDrawingOn(bool on) override { drawing_on_ = on; }
  void ClearPage() override {
    image_.clear();
    image_lines_.clear();
  }
  bool AltHeld() const override { return Alt; }

  // Every text of the record, page after page.
  std::vector<RecordedText> AllTexts() const;

 private:
  PrintJobLink* job_ = nullptr;
  bool preview_ = false;
  bool drawing_on_ = true;
  std::vector<RecordedText> image_;  // the preview's page being drawn
  std::vector<RecordedLine> image_lines_;
};

}  // namespace kyv
