// TModPlotBands.cpp - the Modify Plot dialog's band options with their two
// arrow previews, and its Get Data button.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <functional>

#include "plots/render/PlotCanvas.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/TModPlot.h"

namespace kyv {

// Builds, connects and fills the group of controls for band lines, and draws the two arrow
// previews in it. BuildBandGroup must run before ConnectBandGroup and ShowBandControls, which use
// the widgets it makes. A user's change goes through Act to a ModPlotModel method;
// ShowBandControls writes the model's control record back to the widgets and redraws the previews
// while the gradient options are shown. A separate handler has the model make the data table and
// closes the dialog when that succeeds.
static constexpr int kDensityImageWidth = 120;  // [px]
static constexpr int kDensityImageHeight = 40;
static constexpr int kLengthImageWidth = 150;
static constexpr int kLengthImageHeight = 16;

// Returns the widget in its own type, so that creating it, naming it and assigning it to a field
// fit in one expression.
template <class W>
static W* BandNamed(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

static QSlider* TrackBar(QWidget* parent, const char* name,
                         Qt::Orientation orientation, int min, int max) {
  auto* bar = BandNamed(new QSlider(orientation, parent), name);  // owned
  bar->setRange(min, max);
  return bar;
}

QWidget* TModPlot::BuildBandGroup() {
  BandOptions = BandNamed(new QGroupBox(QStringLiteral("Band Options"), this),
                          "BandOptions");
  // A child widget left at its default would appear together with the dialog. Hiding it explicitly
  // keeps it hidden until ShowBandControls decides.
  BandOptions->setVisible(false);
  auto* v = new QVBoxLayout(BandOptions);  // owned by the group
  BandedLegendBox = BandNamed(
      new QCheckBox(QStringLiteral("Legend"), BandOptions), "BandedLegendBox");
  v->addWidget(BandedLegendBox);
  auto* schemes = new QHBoxLayout;
  SpectrumBtn = BandNamed(
      new QRadioButton(QStringLiteral("Spectrum"), BandOptions), "SpectrumBtn");
  RedBlueBtn = BandNamed(
      new QRadioButton(QStringLiteral("Red/Blue"), BandOptions), "RedBlueBtn");
  GrayBtn = BandNamed(new QRadioButton(QStringLiteral("Gray"), BandOptions),
                      "GrayBtn");
  // A scheme value of none checks no button.
  for (QRadioButton* b : {SpectrumBtn, RedBlueBtn, GrayBtn}) {
    // Left auto-exclusive, Qt would refuse to uncheck the only checked button. With this off, a
    // click does not uncheck the other two; ShowBandControls does that from ColorScheme, and it
    // also checks a button again that a second click has unchecked.
    b->setAutoExclusive(false);
    schemes->addWidget(b);
  }
  v->addLayout(schemes);
  GradientCB = BandNamed(
      new QCheckBox(QStringLiteral("Gradient plot"), BandOptions), "GradientCB");
  v->addWidget(GradientCB);
  GradientBox = BandNamed(
      new QGroupBox(QStringLiteral("Gradient options"), BandOptions),
      "GradientBox");
  auto* g = new QGridLayout(GradientBox);
  g->addWidget(new QLabel(QStringLiteral("Arrow Density"), GradientBox), 0, 0);
  DensitySB = TrackBar(GradientBox, "DensitySB", Qt::Horizontal, kDensityMin,
                       kDensityMax);
  g->addWidget(DensitySB, 1, 0);
  ArrowDensityImage = BandNamed(new QLabel(GradientBox), "ArrowDensityImage");
  // The fixed size keeps image->size() in DrawBandPreviews equal to the width and height given to
  // the preview drawing, even before the layout has run.
  ArrowDensityImage->setFixedSize(kDensityImageWidth, kDensityImageHeight);
  g->addWidget(ArrowDensityImage, 2, 0);
  g->addWidget(new QLabel(QStringLiteral(" Arrow Dimensions"), GradientBox), 3,
               0);
  LengthSB = TrackBar(GradientBox, "LengthSB", Qt::Horizontal, kArrowLengthMin,
                      kArrowLengthMax);
  g->addWidget(LengthSB, 4, 0);
  ArrowLengthImage = BandNamed(new QLabel(GradientBox), "ArrowLengthImage");
  ArrowLengthImage->setFixedSize(kLengthImageWidth, kLengthImageHeight);
  g->addWidget(ArrowLengthImage, 5, 0);
  ArrowHeadSB = TrackBar(GradientBox, "ArrowHeadSB", Qt::Vertical,
                         kArrowHeadMin, kArrowHeadMax);
  g->addWidget(ArrowHeadSB, 1, 1, 5, 1);
  SuperimposeCB = BandNamed(
      new QCheckBox(QStringLiteral("Show contours"), GradientBox),
      "SuperimposeCB");
  g->addWidget(SuperimposeCB, 6, 0, 1, 2);
  v->addWidget(GradientBox);
  BandedUpdateButton = BandNamed(
      new QPushButton(QStringLiteral("Update Contours"), BandOptions),
      "BandedUpdateButton");
  // Push buttons in a dialog are auto-default, so Enter could press this one; this turns that off.
  BandedUpdateButton->setAutoDefault(false);
  v->addWidget(BandedUpdateButton);
  v->addStretch(1);
  return BandOptions;
}

void TModPlot::ConnectBandGroup() {
  const auto on_click = [this](QAbstractButton* b, void (ModPlotModel::*f)()) {
    connect(b, &QAbstractButton::clicked, this,
            [this, f] { Act([this, f] { (model_.*f)(); }, true); });
  };
  on_click(BandedLegendBox, &ModPlotModel::BandedLegendBoxClick);
  on_click(GradientCB, &ModPlotModel::GradientCBClick);
  on_click(SuperimposeCB, &ModPlotModel::SuperimposeCBClick);
  on_click(BandedUpdateButton, &ModPlotModel::BandedUpdateButtonClick);
  const auto on_scheme = [this](QRadioButton* b, std::int32_t scheme) {
    connect(b, &QRadioButton::clicked, this, [this, scheme] {
      Act([this, scheme] { model_.ColorSchemeClick(scheme); }, true);
    });
  };
  on_scheme(SpectrumBtn, kSchemeSpectrum);
  on_scheme(RedBlueBtn, kSchemeRedBlue);
  on_scheme(GrayBtn, kSchemeGray);
  const auto on_bar = [this](QSlider* bar, void (ModPlotModel::*f)()) {
    // A slider reports its steps while it is dragged, so the model runs during the drag and not
    // just at its end. setValue in ShowBandControls sends the same signal when the value differs,
    // unlike setChecked, which sends no clicked; Act can therefore be entered from there.
    connect(bar, &QSlider::valueChanged, this,
            [this, f] { Act([this, f] { (model_.*f)(); }, true); });
  };
  on_bar(DensitySB, &ModPlotModel::DensitySBChange);
  on_bar(LengthSB, &ModPlotModel::LengthSBChange);
  on_bar(ArrowHeadSB, &ModPlotModel::ArrowHeadSBChange);
}

void TModPlot::ShowBandControls() {
  const ModPlotControls& c = model_.c;
  BandOptions->setVisible(c.BandOptionsShown);
  BandedLegendBox->setChecked(c.BandedLegend);
  SpectrumBtn->setChecked(c.ColorScheme == kSchemeSpectrum);
  RedBlueBtn->setChecked(c.ColorScheme == kSchemeRedBlue);
  GrayBtn->setChecked(c.ColorScheme == kSchemeGray);
  GradientCB->setChecked(c.Gradient);
  GradientBox->setVisible(c.GradientBoxShown);
  DensitySB->setValue(c.Density);
  LengthSB->setValue(c.ArrowLength);
  ArrowHeadSB->setValue(c.ArrowHead);
  SuperimposeCB->setChecked(c.Superimpose);
  if (c.GradientBoxShown) DrawBandPreviews();
}

// Both previews on the button face, replayed from the model's drawing.
void TModPlot::DrawBandPreviews() {
  const QColor face = palette().color(QPalette::Button);
  const QtPlotTextMetrics metrics;
  // Records the drawing in a PlotCanvas, then replays its items into a pixmap of the label's size.
  // The fill is needed because a new pixmap has undefined content, and the painter ends before the
  // label takes the pixmap.
  const auto draw = [&face, &metrics](QLabel* image,
                                      const std::function<void(PlotCanvas&)>& f) {
    QPixmap pixmap(image->size());
    pixmap.fill(face);
    PlotCanvas canvas(metrics);
    f(canvas);
    QPainter painter(&pixmap);
    PlotPainter(painter, /*raster_target=*/true).Replay(canvas.Items());
    painter.end();
    image->setPixmap(pixmap);
  };
  const std::int32_t size = model_.ArrowSize();
  const std::int32_t position = model_.c.Density;
  const std::int32_t length = model_.c.ArrowLength;
  draw(ArrowDensityImage, [size, position](PlotCanvas& canvas) {
    DrawArrowDensityPreview(canvas, position, size, kDensityImageWidth,
                            kDensityImageHeight);
  });
  draw(ArrowLengthImage, [size, length](PlotCanvas& canvas) {
    DrawArrowLengthPreview(canvas, length, size);
  });
}

// Once a table is made the dialog closes as by OK, without OK's handler:
// what was applied stays.
void TModPlot::DumpDataBtnClick() {
  // Does nothing while the controls are being filled. Later the controls are shown again whether
  // or not a table was made; without one the dialog stays open.
  if (showing_) return;
  TakeControls();
  const bool made = model_.DumpDataBtnClick();
  ShowControls();
  if (!made) return;
  Repainted();
  accept();
}

}  // namespace kyv
