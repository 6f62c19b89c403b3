// ReportPlotPictures.cpp - plot pictures for the Report's plot links.
#include "reports/ui/ReportPlotPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>
#include <string_view>

#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"
#include "plots/ui/PlotPictureFiles.h"
#include "reports/ReportReferences.h"

static constexpr int kReportPlotPicturesTwipsPerPixel =
    15;  // at 96 pixels per inch

// The plot of the tab captioned `caption` (without regard to case) drawn
// as the report's picture; none when no tab has that caption.
static std::optional<kyv::ReportPicture> PlotPicture(std::string_view caption) {
  using namespace kyv;
  if (!DocumentState().PlotForm) return std::nullopt;
  PlotFormRec& form = PlotFormState();
  for (std::size_t k = 0; k < form.PlotTabs.size() && k < form.PlotList.size();
       ++k) {
    if (CompareUpperAscii(form.PlotTabs[k], caption) != 0) continue;
    PlotPictureOptions o =
        PictureOptionsFromPreferences(SettingsState().FormatInfo, form.PlotTabs[k]);
    o.Report = true;
    const QImage image = PlotPictureImage(*form.PlotList[k], o);
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ReportPicture pict;
    pict.Kind = ReportPictureKind::Png;
    pict.Width = image.width();
    pict.Height = image.height();
    pict.GoalWidth = image.width() * kReportPlotPicturesTwipsPerPixel;
    pict.GoalHeight = image.height() * kReportPlotPicturesTwipsPerPixel;
    pict.Bytes.assign(png.begin(), png.end());
    return pict;
  }
  return std::nullopt;
}

void kyv::RegisterReportPlotPictures() {
  ReportPlotPictureHook() = PlotPicture;
}
