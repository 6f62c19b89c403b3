// TPrintDlg.cpp - the Print dialog's widgets over its model.
#include "core/ui/TPrintDlg.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/ui/PaperPrintDevice.h"
#include "core/ui/PreviewPrintDevice.h"
#include "core/ui/TPreviewDlg.h"
#include "core/ui/TPrintProgressDlg.h"
#include "core/ui/TPrintSelectDlg.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace kyv {

// Shows the print choices and runs the print or preview job from them. Model holds the state:
// FormActivate and ShowBoxes copy it into the controls, and TakeControls copies the controls back
// before an item click or a run uses it. Run picks a paper or preview device, ties in the progress
// box and the preview window through hooks, and hands over to RunPrintDialog. Print closes the
// dialog unless the page range was refused, while Preview leaves it open. A preview runs nested
// inside this dialog, so reject looks for a waiting one first.
static constexpr int kMaxCopies = 999;

// The item boxes in the form's order.
struct ItemBoxEntry {
  int Tag;
  const char* Caption;
};
static constexpr ItemBoxEntry kItemBoxes[] = {
    {kPrintDiagram, "Diagram"},
    {kPrintEquations, "Equations"},
    {kPrintFormatted, "Formatted Equations"},
    {kPrintSolution, "Solution"},
    {kPrintArrays, "Arrays"},
    {kPrintResiduals, "Residuals"},
    {kPrintParametric, "Parametric Tables"},
    {kPrintIntegral, "Integral Tables"},
    {kPrintLookup, "Lookup Tables"},
    {kPrintPlots, "Plots"},
    {kPrintReport, "Report"},
};

static Qt::CheckState CheckStateOf(int state) {
  switch (state) {
    case kPrintBoxChecked:
      return Qt::Checked;
    case kPrintBoxGrayed:
      return Qt::PartiallyChecked;
    // Any state other than checked or grayed shows as unchecked.
    default:
      return Qt::Unchecked;
  }
}

TPrintDlg::TPrintDlg(QPrinter& printer, QWidget* parent)
    : TDlgForm(parent, PrintDialogModel::kHelpContext), printer_(printer) {
  setWindowTitle(QStringLiteral("Print"));
  auto* items = new QGroupBox(QStringLiteral("Print"), this);
  auto* item_grid = new QGridLayout(items);
  int row = 0;
  for (const ItemBoxEntry& entry : kItemBoxes) {
    auto* box = new QCheckBox(QString::fromLatin1(entry.Caption), items);
    // Only an item with parts needs the third state, which shows that some of them are chosen.
    box->setTristate(PrintItemHasParts(entry.Tag));
    const int tag = entry.Tag;
    connect(box, &QCheckBox::clicked, this, [this, tag] { ItemClick(tag); });
    boxes_[tag] = box;
    item_grid->addWidget(box, row++, 0, 1, 2);
    // The line number box takes the row below Equations, indented by column 0: Diagram is in row
    // 0, Equations in 1, this box in 2 and Formatted Equations in 3.
    if (entry.Tag != kPrintEquations) continue;
    line_numbers_ = new QCheckBox(QStringLiteral("with line numbers"), items);
    item_grid->addWidget(line_numbers_, row++, 1);
  }
  item_grid->setColumnMinimumWidth(0, 16);

  auto* printer_label = new QLabel(QStringLiteral("Printer:"), this);
  printer_edit_ = new QLineEdit(this);
  printer_edit_->setReadOnly(true);
  // The field is read-only and serves as something to click; eventFilter turns the press into the
  // printer set-up.
  printer_edit_->installEventFilter(this);
  auto* range_box = new QGroupBox(QStringLiteral("Page Range"), this);
  all_ = new QRadioButton(QStringLiteral("All"), range_box);
  pages_ = new QRadioButton(QStringLiteral("Pages"), range_box);
  range_ = new QLineEdit(QStringLiteral("1-99"), range_box);
  range_->installEventFilter(this);
  auto* range_grid = new QGridLayout(range_box);
  range_grid->addWidget(all_, 0, 0);
  range_grid->addWidget(pages_, 1, 0);
  range_grid->addWidget(range_, 1, 1);
  auto* copies_label = new QLabel(QStringLiteral("Copies:"), this);
  copies_ = new QSpinBox(this);
  copies_->setRange(1, kMaxCopies);
  color_ = new QCheckBox(QStringLiteral("Print in color"), this);
  breaks_ = new QCheckBox(QStringLiteral("Page breaks"), this);
  auto* copies_row = new QHBoxLayout;
  copies_row->addWidget(copies_label);
  copies_row->addWidget(copies_);
  copies_row->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(printer_label);
  right->addWidget(printer_edit_);
  right->addWidget(range_box);
  right->addLayout(copies_row);
  right->addWidget(color_);
  right->addWidget(breaks_);
  right->addStretch();

  auto* buttons = new QDialogButtonBox(this);
  preview_ = buttons->addButton(QStringLiteral("Preview"),
                                QDialogButtonBox::ActionRole);
  print_ = buttons->addButton(QStringLiteral("Print"),
                              QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  unselect_ = buttons->addButton(QStringLiteral("Unselect All"),
                                 QDialogButtonBox::ResetRole);
  AddHelpButton(buttons);
  print_->setDefault(true);
  connect(print_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(preview_, &QPushButton::clicked, this,
          [this] { PreviewButtonClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(unselect_, &QPushButton::clicked, this,
          [this] { UnselectBtnClick(); });
  // Tied to the rejected signal rather than to the Cancel button, so that Escape and closing the
  // window set it too.
  connect(this, &QDialog::rejected, this, [this] { Model.doReset = true; });

  auto* top = new QHBoxLayout;
  top->addWidget(items);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // Copies and colour are put in once here and not by FormActivate, so they keep what the user set
  // when the dialog is shown again.
  copies_->setValue(Model.Copies);
  color_->setChecked(Model.Color);
}

TPrintDlg::~TPrintDlg() = default;

QCheckBox* TPrintDlg::ItemBox(int tag) const {
  const auto it = boxes_.find(tag);
  return it == boxes_.end() ? nullptr : it->second;
}

void TPrintDlg::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  FormActivate();
}

void TPrintDlg::FormActivate() {
  // Comes first, because the lines below show what it leaves in Model.
  Model.Activate();
  range_->setText(ToQString(Model.RangeText));
  (Model.AllPages ? all_ : pages_)->setChecked(true);
  line_numbers_->setChecked(Model.LineNumbers);
  ShowPrinter();
  ShowBoxes();
}

void TPrintDlg::ShowBoxes() {
  for (const auto& [tag, box] : boxes_) {
    // The boxes change here because the model did, so they must not report it as a change of their
    // own.
    const QSignalBlocker block(box);
    box->setEnabled(Model.Box(tag).Enabled);
    box->setCheckState(CheckStateOf(Model.Box(tag).State));
  }
  const QSignalBlocker block(line_numbers_);
  line_numbers_->setChecked(Model.LineNumbers);
}

void TPrintDlg::ShowPrinter() {
  QString name = printer_.printerName();
  // When printing to PDF, the field names the target file instead of a printer.
  if (printer_.outputFormat() == QPrinter::PdfFormat)
    name = printer_.outputFileName();
  // Said before Print is pressed, not only after.
  if (name.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty())
    name = QStringLiteral("(no printer installed)");
  printer_edit_->setText(name);
}

bool TPrintDlg::eventFilter(QObject* watched, QEvent* event) {
  // The press is swallowed once the set-up has run, and the name is read again because the set-up
  // may have changed the printer. Without a RunPrintSetup the press takes its normal course.
  if (watched == printer_edit_ &&
      event->type() == QEvent::MouseButtonPress && RunPrintSetup) {
    RunPrintSetup();
    ShowPrinter();
    return true;
  }
  // Going into the range field selects Pages. The event is passed on, or the field would not get
  // its focus.
  if (watched == range_ && event->type() == QEvent::FocusIn)
    pages_->setChecked(true);
  return TDlgForm::eventFilter(watched, event);
}

void TPrintDlg::ItemClick(int tag) {
  // ShowBoxes at the end writes Model.LineNumbers back into its box, so a tick the user has just
  // made there would be lost if it were not taken first.
  TakeControls();
  if (Model.ItemClick(tag) == PrintClick::Select) {
    // The selection works on its own model of the item, which must exist for a tag that answers
    // Select. The result of exec is not needed: each way out of the dialog calls a method of that
    // model, and cbState is read afterwards in any case.
    PrintSelectModel select(*Model.Item(tag));
    TPrintSelectDlg dialog(select, this);
    dialog.exec();
    Model.SetBox(tag, select.cbState);
  }
  ShowBoxes();
}

void TPrintDlg::UnselectBtnClick() {
  Model.UnselectAll();
  ShowBoxes();
}

void TPrintDlg::TakeControls() {
  Model.LineNumbers = line_numbers_->isChecked();
  Model.AllPages = all_->isChecked();
  Model.RangeText = FromQString(range_->text());
  Model.Copies = copies_->value();
  Model.Color = color_->isChecked();
  Model.PageBreaks = breaks_->isChecked();
}

PrintRunOutcome TPrintDlg::Run(bool preview) {
  TakeControls();
  std::unique_ptr<PrintDevice> device;
  // A second, non-owning pointer for the LastPreviewPage hook; it stays null for a paper run. The
  // device lives only until Run returns, and so the hooks must not be called later.
  PreviewPrintDevice* preview_device = nullptr;
  if (preview) {
    auto made = std::make_unique<PreviewPrintDevice>(printer_, this);
    preview_device = made.get();
    device = std::move(made);
  } else {
    device = std::make_unique<PaperPrintDevice>(printer_);
  }
  // Made at the first run and used again by later ones. This dialog owns it as its parent; the
  // hooks still test the QPointer, which turns null if the box is deleted.
  if (!progress_) progress_ = new TPrintProgressDlg(this);
  PrintRunHooks hooks;
  hooks.AbortRequested = [this] { return progress_ && progress_->Aborted(); };
  hooks.ShowProgress = [this] {
    if (progress_) progress_->show();
  };
  hooks.HideProgress = [this] {
    if (progress_) progress_->hide();
  };
  hooks.RestoreFocus = RestoreFocus;
  hooks.LastPreviewPage = [preview_device] {
    TPreviewDlg* shown = preview_device ? preview_device->Dialog() : nullptr;
    if (shown == nullptr) return;
    // After the last page there is nothing to go on to, so Next is disabled and Cancel, which
    // still ends the preview, reads Done.
    shown->NextBtn()->setEnabled(false);
    shown->CancelBtn()->setText(QStringLiteral("Done"));
  };
  PrintJobState& job = PrintJob();
  // The job's canvas points to the local device only during the run. The earlier canvas is put
  // back before Run returns and destroys the device, which would leave a dangling pointer.
  PrintDevice* const held = job.PrintCanvas;
  job.PrintCanvas = device.get();
  const PrintRunOutcome outcome = RunPrintDialog(Model, preview, hooks);
  job.PrintCanvas = held;
  return outcome;
}

bool TPrintDlg::ChoosePdfWithoutPrinter() {
  const bool to_file = printer_.outputFormat() == QPrinter::PdfFormat &&
                       !printer_.outputFileName().isEmpty();
  // With a PDF file already set or at least one printer installed there is nothing to ask.
  if (to_file || !QPrinterInfo::availablePrinterNames().isEmpty()) return true;
  Services& services = *G().services;
  MessageBoxRequest box;
  box.text = GetMessageText(kMsgNoPrinterUsePdf);
  box.type = DialogType::Confirmation;
  box.buttons = kButtonYes | kButtonNo;
  if (services.ShowMessageBox(box) != kResultYes) return false;
  FileOpenRequest request;
  request.title = "Print to PDF File";
  request.filters = "PDF files|*.PDF|";
  request.default_extension = "PDF";
  const std::filesystem::path file = services.ChooseFileToSave(request);
  // An empty path means that no file was chosen. The printer is changed only below this point, so
  // declining either question leaves it as it was.
  if (file.empty()) return false;
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(QString::fromStdString(file.string()));
  ShowPrinter();
  return true;
}

void TPrintDlg::OKBtnClick() {
  if (!ChoosePdfWithoutPrinter()) return;
  // A refused page range keeps the dialog open for another entry; any other outcome closes it.
  if (Run(/*preview=*/false) == PrintRunOutcome::RangeRefused) return;
  accept();
}

void TPrintDlg::reject() {
  if (TPreviewDlg* preview = TPreviewDlg::Waiting()) {
    // The preview's event loop runs inside this dialog's own Run. Ending it lets Run return, and
    // this dialog stays open until it is rejected again.
    preview->reject();
    return;
  }
  TDlgForm::reject();
}

void TPrintDlg::PreviewButtonClick() {
  Run(/*preview=*/true);
  // The outcome is ignored, as the dialog stays open either way; the boxes are shown again from
  // what the run left in Model.
  ShowBoxes();
  activateWindow();
}

}  // namespace kyv
