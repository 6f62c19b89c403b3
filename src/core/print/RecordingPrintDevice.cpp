// RecordingPrintDevice.cpp - the print device that records.
#include "core/print/RecordingPrintDevice.h"

namespace kyv {

// Keeps a print job in memory instead of on paper. BeginDocument adds the first sheet, and drawing
// then goes straight to the last entry of Pages. In a preview, drawing gathers in image_ and
// image_lines_ until ShowPageAndWait copies them to Pages. The flag preview_ chooses between the
// two paths, and job_ must be set by OpenPreview before a page can be shown.
bool RecordingPrintDevice::BeginDocument(std::string_view title, int copies) {
  if (!PrinterStarts) return false;
  ++DocumentsBegun;
  Title = std::string(title);
  Copies = copies;
  // ClosePreview leaves preview_ set, so without this a job printed after a preview would draw
  // into the image instead of its sheet.
  preview_ = false;
  Pages.emplace_back();
  return true;
}

bool RecordingPrintDevice::OpenPreview(PrintJobLink& job) {
  if (!PreviewOpens) return false;
  ++PreviewsOpened;
  job_ = &job;
  preview_ = true;
  return true;
}

bool RecordingPrintDevice::MakePageImage(int, int, bool colour) {
  ImageColour = colour;
  image_.clear();
  image_lines_.clear();
  return ImageMade;
}

void RecordingPrintDevice::ShowPageAndWait() {
  PreviewModel model(*job_);
  if (!model.BeginWait()) return;
  // The page is recorded before OnWait runs, so the callback already finds it at the end of Pages.
  // When BeginWait refuses, nothing is recorded.
  Pages.push_back({job_->PageNumber, image_, image_lines_});
  if (OnWait) {
    OnWait(model);
  } else {
    model.NextBtnClick();
  }
  model.EndWait();
}

void RecordingPrintDevice::ClosePreview() {
  // Closing twice, or without an open preview, does not count.
  if (job_ == nullptr) return;
  ++PreviewsClosed;
  job_ = nullptr;
  image_.clear();
  image_lines_.clear();
}

void RecordingPrintDevice::SetPrinterFont(int font_no,
                                          const PrintFontSpec& wanted) {
  Fonts[font_no] = wanted;
}

int RecordingPrintDevice::TextWidth(std::string_view text, int) const {
  return static_cast<int>(text.size()) * Metrics.AveCharWidth;
}

void RecordingPrintDevice::DrawText(int x, int y, std::string_view text,
                                    int font_no) {
  DrawColouredText(x, y, text, font_no, RGBColour{});
}

void RecordingPrintDevice::DrawColouredText(int x, int y,
                                            std::string_view text, int font_no,
                                            RGBColour colour) {
  if (!drawing_on_) return;
  RecordedText t{x, y, std::string(text), font_no, colour};
  if (preview_) {
    image_.push_back(std::move(t));
  } else if (!Pages.empty()) {
    Pages.back().Texts.push_back(std::move(t));
  }
}

void RecordingPrintDevice::DrawLine(int x1, int y1, int x2, int y2) {
  if (!drawing_on_) return;
  const RecordedLine l{x1, y1, x2, y2};
  if (preview_) {
    image_lines_.push_back(l);
  } else if (!Pages.empty()) {
    Pages.back().Lines.push_back(l);
  }
}

std::vector<RecordedText> RecordingPrintDevice::AllTexts() const {
  std::vector<RecordedText> all;
  for (const RecordedPage& page : Pages)
    all.insert(all.end(), page.Texts.begin(), page.Texts.end());
  return all;
}

}  // namespace kyv
