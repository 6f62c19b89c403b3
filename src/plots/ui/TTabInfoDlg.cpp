// TTabInfoDlg.cpp - the tab information dialog of a table or plot tab.
#include "plots/ui/TTabInfoDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/ui/ColourChooser.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"
#include "tables/ui/TableColours.h"

namespace kyv {

static constexpr int kMaxPosition = 999;
static constexpr int kDescriptionChars = 255;
static constexpr int kTabInfoDlgTableHelpContext = 6;
static constexpr int kPlotHelpContext = 7;
static constexpr std::uint8_t kLoopAnimate = 2;

TTabInfoDlg::TTabInfoDlg(QWidget* parent, TabInfoRec& info)
    : TDlgForm(parent, kTabInfoDlgTableHelpContext), info_(info) {
  Build();
}

TTabInfoDlg::TTabInfoDlg(QWidget* parent, PlotTabInfoRec& plot,
                         PlotFormRec& plots)
    : TDlgForm(parent, kTabInfoDlgTableHelpContext),
      info_(plot.Tab),
      plot_(&plot),
      plots_(&plots) {
  if (plot.ShowPlotGroups) {
    SetHelpContext(kPlotHelpContext);
    templates_ = std::make_unique<PlotTemplateSession>(
        plots, SettingsState().FormatInfo, DefaultPlotTemplatePath());
  } else {
    plot.Animate = 0;
  }
  Build();
}

// The saved template, if any, goes with the session.
TTabInfoDlg::~TTabInfoDlg() = default;

void TTabInfoDlg::Build() {
  setObjectName(QStringLiteral("TabInfoDlg"));
  setWindowTitle(ToQString(info_.Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  TitleEdit = new QLineEdit(ToQString(info_.Title), this);
  TitleEdit->setEnabled(info_.TitleEnabled);
  form->addRow(QStringLiteral("Title"), TitleEdit);
  auto* row = new QHBoxLayout;
  SpinPos = new QSpinBox(this);
  SpinPos->setRange(1, std::min(kMaxPosition, std::max(1, info_.MaxPosition)));
  SpinPos->setValue(info_.Position);
  SpinPos->setEnabled(info_.MaxPosition > 1);
  row->addWidget(SpinPos);
  FillColorBox = new QPushButton(this);
  FillColorBox->setToolTip(QStringLiteral("Tab colour"));
  row->addWidget(FillColorBox);
  DuplicateBtn = new QPushButton(QStringLiteral("Duplicate"), this);
  row->addWidget(DuplicateBtn);
  form->addRow(QStringLiteral("Position"), row);
  layout->addLayout(form);
  auto* group = new QGroupBox(QStringLiteral("Description (Optional)"), this);
  auto* group_layout = new QVBoxLayout(group);
  DescriptionEdit = new QPlainTextEdit(ToQString(info_.Description), group);
  group_layout->addWidget(DescriptionEdit);
  layout->addWidget(group);
  doPrintCB = new QCheckBox(
      plot_ != nullptr ? QStringLiteral("Print Description when printing plot")
                       : QStringLiteral("Print Description when printing table"),
      this);
  doPrintCB->setChecked(info_.PrintDescription);
  layout->addWidget(doPrintCB);
  if (plot_ != nullptr && plot_->ShowPlotGroups) BuildPlotGroups(*layout);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  Delete = new QPushButton(QStringLiteral("Delete"), this);
  SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  for (QPushButton* b : {OKBtn, Delete, SaveBtn, CancelBtn}) buttons->addWidget(b);
  layout->addLayout(buttons);
  ShowColour();
  ShowAnimate();
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(DuplicateBtn, &QPushButton::clicked, this, [this] {
    result_ = TabInfoResult::Duplicate;
    accept();
  });
  connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(FillColorBox, &QPushButton::clicked, this,
          [this] { FillColorBoxClick(); });
}

void TTabInfoDlg::BuildPlotGroups(QVBoxLayout& layout) {
  Animation = new QGroupBox(this);
  Animation->setObjectName(QStringLiteral("Animation"));
  Animation->installEventFilter(this);
  auto* anim = new QHBoxLayout(Animation);
  anim->addWidget(new QLabel(QStringLiteral("slow"), Animation));
  AnimationInterval = new QSlider(Qt::Horizontal, Animation);
  AnimationInterval->setObjectName(QStringLiteral("AnimationInterval"));
  AnimationInterval->setRange(kLeastAnimateInterval, kGreatestAnimateInterval);
  AnimationInterval->setValue(kStartAnimateInterval);
  {
    // Placing the slider does not switch the display on.
    const QSignalBlocker quiet(AnimationInterval);
    AnimationInterval->setValue(std::max(plot_->AInterval, kLeastAnimateInterval));
  }
  anim->addWidget(AnimationInterval, 1);
  anim->addWidget(new QLabel(QStringLiteral("fast"), Animation));
  LoopCB = new QCheckBox(QStringLiteral("Loop"), Animation);
  LoopCB->setChecked(plot_->Animate == kLoopAnimate);
  anim->addWidget(LoopCB);
  layout.addWidget(Animation);
  PlotTemplateBox = new QGroupBox(QStringLiteral("Plot Templates"), this);
  PlotTemplateBox->setObjectName(QStringLiteral("PlotTemplateBox"));
  PlotTemplateBox->installEventFilter(this);
  auto* box = new QHBoxLayout(PlotTemplateBox);
  SaveTemplateBtn = new QPushButton(QStringLiteral("Save Template"),
                                    PlotTemplateBox);
  LoadTemplateBtn = new QPushButton(QStringLiteral("Apply Template"),
                                    PlotTemplateBox);
  box->addWidget(SaveTemplateBtn);
  box->addWidget(LoadTemplateBtn);
  layout.addWidget(PlotTemplateBox);
  connect(AnimationInterval, &QSlider::valueChanged, this,
          [this](int position) { AnimationIntervalChange(position); });
  connect(SaveTemplateBtn, &QPushButton::clicked, this,
          [this] { SaveTemplateClick(); });
  connect(LoadTemplateBtn, &QPushButton::clicked, this,
          [this] { LoadTemplateBtnClick(); });
}

bool TTabInfoDlg::eventFilter(QObject* watched, QEvent* event) {
  // A press on either group's own area toggles the display.
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == Animation || watched == PlotTemplateBox)) {
    AnimationClick();
    return true;
  }
  return TDlgForm::eventFilter(watched, event);
}

void TTabInfoDlg::Collect() {
  info_.Title = FromQString(TitleEdit->text());
  info_.Description =
      FromQString(DescriptionEdit->toPlainText().left(kDescriptionChars));
  info_.Position = SpinPos->value();
  info_.PrintDescription = doPrintCB->isChecked();
  if (plot_ == nullptr || plot_->Animate == 0 || LoopCB == nullptr) return;
  plot_->Animate = LoopCB->isChecked() ? kLoopAnimate : 1;
  // A plot animated from here never plays at interval 0.
  plot_->AInterval =
      std::max(AnimationInterval->value(), kLeastAnimateInterval);
}

void TTabInfoDlg::ShowColour() {
  const QColor colour = TabQColor(info_.TabColor, palette());
  FillColorBox->setStyleSheet(
      QStringLiteral("background-color: %1").arg(colour.name()));
  QPalette p = TitleEdit->palette();
  p.setColor(QPalette::Base, colour);
  TitleEdit->setPalette(p);
}

void TTabInfoDlg::ShowAnimate() {
  if (Animation == nullptr) return;
  const bool on = plot_->Animate != 0;
  Animation->setTitle(on ? QStringLiteral("[X] Time Sequence Display")
                         : QStringLiteral("[ ] Time Sequence Display"));
  SaveBtn->setText(on ? QStringLiteral("Movie") : QStringLiteral("Save"));
}

void TTabInfoDlg::AnimationClick() {
  if (plot_ == nullptr) return;
  if (plot_->Animate != 0) {
    plot_->Animate = 0;
  } else {
    plot_->Animate = LoopCB != nullptr && LoopCB->isChecked() ? kLoopAnimate : 1;
  }
  ShowAnimate();
}

void TTabInfoDlg::AnimationIntervalChange(int position) {
  if (plot_ == nullptr) return;
  plot_->Animate = LoopCB != nullptr && LoopCB->isChecked() ? kLoopAnimate : 1;
  plot_->AInterval = position;
  ShowAnimate();
}

void TTabInfoDlg::OKBtnClick() {
  Collect();
  result_ = TabInfoResult::Ok;
  accept();
}

void TTabInfoDlg::CancelBtnClick() {
  if (templates_ && !templates_->Restore(TemplateLinks())) ReportError();
  if (templates_ && templates_->TemplateSaved() && RefreshPlot) RefreshPlot();
  result_ = TabInfoResult::Cancel;
  reject();
}

void TTabInfoDlg::DeleteClick() {
  if (!ConfirmTabDelete(info_)) return;  // the dialog stays open
  result_ = TabInfoResult::Delete;
  accept();
}

void TTabInfoDlg::SaveBtnClick() {
  Collect();
  result_ = TabInfoResult::Save;
  if (plot_ != nullptr) {
    if (SavePlot) SavePlot();
  } else if (SaveTable) {
    SaveTable(info_.TN, info_.Title);
  }
  accept();
}

void TTabInfoDlg::FillColorBoxClick() {
  const std::optional<std::int32_t> colour = ChooseColour(
      this, TabColour(TabQColor(info_.TabColor, palette())));
  if (!colour) return;
  info_.TabColor = *colour;
  ShowColour();
}

PlotTemplateLinks TTabInfoDlg::TemplateLinks() const {
  PlotTemplateLinks links;
  links.MeasureTexts = RefreshPlot;
  return links;
}

void TTabInfoDlg::ReportError() {
  if (!HasError()) return;
  ShowMessageDlg(GetMessageText(ErrorNumber()), 4, /*sound=*/true);
  ClearError();
}

void TTabInfoDlg::SaveTemplateClick() {
  FileOpenRequest request;
  request.title = "Save KYV Plot Template ";
  request.filters = "KYV Plot Template (*.EPT)|*.EPT|";
  request.default_extension = ".EPT";
  const std::filesystem::path file = G().services->ChooseFileToSave(request);
  if (file.empty()) return;
  if (plots_ == nullptr) return;
  if (!SaveTemplate(*plots_, SettingsState().FormatInfo, file)) {
    ReportError();
    return;
  }
  if (RefreshPlot) RefreshPlot();
  OKBtnClick();
}

void TTabInfoDlg::LoadTemplateBtnClick() {
  if (!templates_) return;
  FileOpenRequest request;
  request.filters = "KYV Plot Template File(.EPT)|*.EPT|";
  request.default_extension = ".EPT";
  const std::filesystem::path file = G().services->ChooseFileToOpen(request);
  if (file.empty()) return;
  const bool ok = templates_->Apply(file, TemplateLinks());
  if (RefreshPlot) RefreshPlot();
  if (!ok) ReportError();
}

}  // namespace kyv
