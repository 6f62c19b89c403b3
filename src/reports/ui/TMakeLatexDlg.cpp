// TMakeLatexDlg.cpp - the LaTeX report dialog's widgets over its model.
#include "reports/ui/TMakeLatexDlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include "core/print/PrintSelection.h"
#include "core/ui/TPrintSelectDlg.h"
#include "reports/latex/PdfLatexRun.h"
#include "core/model/Globals.h"
#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/QtText.h"

namespace fs = std::filesystem;

namespace kyv {

// Builds the LaTeX report dialog and keeps its widgets and a MakeLatexDlgModel in step. ShowModel
// writes the model's values into the widgets and StoreControls reads them back; a handler that
// lets the model change values stores first and shows afterwards, so typed text survives. Clicks
// on the group boxes arrive through eventFilter and go to the model as group clicks. Create runs
// while creating_ is set, and reject() looks at that flag to choose between stopping the run and
// closing the dialog.
static QSpinBox* MakeLatexDlgSpin(QWidget* parent, const char* name, int low,
                                  int high) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // QSpinBox clamps to this range: with a lower limit of 1, a model value of 0 shows as 1, and
  // StoreControls then writes that 1 back to the model.
  spin->setRange(low, high);
  return spin;
}

// A flat button that looks like a label but can be clicked to change the unit. ShowModel supplies
// its text from the model.
static QPushButton* UnitPanel(QWidget* parent, const char* name) {
  auto* panel = new QPushButton(parent);
  panel->setObjectName(name);
  panel->setFlat(true);
  panel->setMaximumWidth(40);
  return panel;
}

TMakeLatexDlg::TMakeLatexDlg(MakeLatexDlgModel& model, QWidget* parent)
    : TDlgForm(parent, MakeLatexDlgModel::kHelpContext), model_(model) {
  setWindowTitle(QStringLiteral("Create LaTeX/PDF Report"));
  // The dialog's outward actions are member callables, so a caller can assign others in their
  // place. Here the selection model is declared before the dialog that refers to it and so
  // outlives it.
  RunSelection = [this](const PrintItemView& item) {
    PrintSelectModel select(item);
    TPrintSelectDlg dialog(select, this);
    return dialog.exec() == QDialog::Accepted;
  };
  Create = [](const LatexReportRequest& request) {
    return CreateLatexReport(request, LatexSections());
  };
  OpenPdf = [](const fs::path& pdf) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(pdf.string())));
  };
  // Build must come first, because ShowModel writes to the widgets it creates.
  Build();
  ShowModel();
}

// Creates each widget, gives it a place in the grid and connects the signals. Parents own the
// widgets, so nothing here is deleted by hand. Grid column 0 holds diagram, equations, plots and
// report, column 1 the table groups, and column 2 the settings, margins and PDF boxes.
void TMakeLatexDlg::Build() {
  auto* top = new QVBoxLayout(this);
  auto* names = new QFormLayout;
  auto* file_row = new QHBoxLayout;
  LatexFNE = Edit(this, "LatexFNE");
  auto* browse = new QPushButton(QStringLiteral("Browse"), this);
  browse->setObjectName("Browse");
  file_row->addWidget(LatexFNE);
  file_row->addWidget(browse);
  names->addRow(QStringLiteral("File Name"), file_row);
  TitleE = Edit(this, "TitleE");
  names->addRow(QStringLiteral("Title"), TitleE);
  top->addLayout(names);

  // Makes a clickable group box. The event filter brings its mouse presses to eventFilter, and its
  // slot in groups_ is the LatexGroup value, which is how eventFilter and ShowCaptions find it. It
  // has no title until ShowCaptions sets one.
  auto group = [this](LatexGroup g, const char* name) {
    auto* box = new QGroupBox(this);
    box->setObjectName(name);
    box->installEventFilter(this);
    groups_[static_cast<int>(g)] = box;
    return box;
  };
  auto* grid = new QGridLayout;
  top->addLayout(grid);

  QGroupBox* diagram = group(LatexGroup::Diagram, "DiagramBox");
  auto* diagram_row = new QHBoxLayout(diagram);
  DiagramWidthE = Edit(diagram, "DiagramWidthE");
  inCmPDiag = UnitPanel(diagram, "inCmPDiag");
  diagram_row->addWidget(new QLabel(QStringLiteral("Diagram width"), diagram));
  diagram_row->addWidget(DiagramWidthE);
  diagram_row->addWidget(inCmPDiag);
  grid->addWidget(diagram, 0, 0);

  QGroupBox* equations = group(LatexGroup::Equations, "EquationsBox");
  auto* eq = new QVBoxLayout(equations);
  LineNumbersCB =
      Check(equations, "LineNumbersCB", "Include line numbers");
  NoMultipleCB =
      Check(equations, "NoMultipleCB", "One equation per line");
  CommentsSeparateCB = Check(equations, "CommentsSeparateCB",
                                         "Comments on new line");
  // Not made by the group helper, so it has a fixed title and clicks on it select nothing. Its two
  // radio buttons share this parent, which makes them exclude each other.
  auto* justification = new QGroupBox(QStringLiteral("Justification"), this);
  auto* just = new QHBoxLayout(justification);
  LeftJB = new QRadioButton(QStringLiteral("Left "), justification);
  LeftJB->setObjectName("LeftJB");
  CenterJB = new QRadioButton(QStringLiteral("Center"), justification);
  CenterJB->setObjectName("CenterJB");
  just->addWidget(LeftJB);
  just->addWidget(CenterJB);
  for (QWidget* w : {static_cast<QWidget*>(LineNumbersCB),
                     static_cast<QWidget*>(NoMultipleCB),
                     static_cast<QWidget*>(CommentsSeparateCB),
                     static_cast<QWidget*>(justification)})
    eq->addWidget(w);
  // Spans rows 1 and 2, which is why the plots box below starts at row 3.
  grid->addWidget(equations, 1, 0, 2, 1);

  // Makes a group box with a single column-count spin box from 1 to `high` and returns the spin
  // box. It captures by reference and is used only within Build.
  auto columns = [&](LatexGroup g, const char* box_name, const char* spin_name,
                     int high, int row, int col) {
    QGroupBox* box = group(g, box_name);
    auto* form = new QFormLayout(box);
    QSpinBox* spin = MakeLatexDlgSpin(box, spin_name, 1, high);
    form->addRow(QStringLiteral("Number of columns"), spin);
    grid->addWidget(box, row, col);
    return spin;
  };
  NSolnCols = columns(LatexGroup::Solution, "SolutionBox", "NSolnCols",
                      kMaxSolutionColumns, 0, 1);
  NArrayCols = columns(LatexGroup::Arrays, "ArraysBox", "NArrayCols",
                       kMaxTableColumns, 1, 1);
  NParTableCols = columns(LatexGroup::Parametric, "ParTableBox",
                          "NParTableCols", kMaxTableColumns, 2, 1);
  NIntegralCols = columns(LatexGroup::Integral, "IntegralTableBox",
                          "NIntegralCols", kMaxTableColumns, 3, 1);
  NLookupCols = columns(LatexGroup::Lookup, "LookupTableBox", "NLookupCols",
                        kMaxTableColumns, 4, 1);

  QGroupBox* plots = group(LatexGroup::Plots, "PlotsBox");
  auto* plot_row = new QHBoxLayout(plots);
  PlotWidthE = Edit(plots, "PlotWidthE");
  incmPPlot = UnitPanel(plots, "incmPPlot");
  plot_row->addWidget(new QLabel(QStringLiteral("Width of plots"), plots));
  plot_row->addWidget(PlotWidthE);
  plot_row->addWidget(incmPPlot);
  grid->addWidget(plots, 3, 0);
  QGroupBox* report = group(LatexGroup::Report, "ReportBox");
  // This box holds no widgets that would give it a size, so the minimum height leaves an area to
  // click.
  report->setMinimumHeight(30);
  grid->addWidget(report, 4, 0);

  auto* settings = new QGroupBox(QStringLiteral("Document Settings"), this);
  auto* doc = new QFormLayout(settings);
  FontSizeV =
      MakeLatexDlgSpin(settings, "FontSizeV", kMinFontSize, kMaxFontSize);
  JPGQual =
      MakeLatexDlgSpin(settings, "JPGQual", kMinJpgQuality, kMaxJpgQuality);
  PageNoCB = Check(settings, "PageNoCB", "Number pages");
  ColorCB = Check(settings, "ColorCB", "Color");
  doc->addRow(QStringLiteral("Font size"), FontSizeV);
  doc->addRow(QStringLiteral("JPG quality"), JPGQual);
  doc->addRow(PageNoCB);
  doc->addRow(ColorCB);
  grid->addWidget(settings, 0, 2, 2, 1);

  auto* margins = new QGroupBox(QStringLiteral("Margins"), this);
  auto* m = new QFormLayout(margins);
  TextWidthE = Edit(margins, "TextWidthE");
  TextHeightE = Edit(margins, "TextHeightE");
  LeftMarginE = Edit(margins, "LeftMarginE");
  TopMarginE = Edit(margins, "TopMarginE");
  incmP = UnitPanel(margins, "incmP");
  LandScapeCB = Check(margins, "LandScapeCB", "Landscape");
  m->addRow(QStringLiteral("Text width"), TextWidthE);
  m->addRow(QStringLiteral("Text height"), TextHeightE);
  m->addRow(QStringLiteral("Left margin"), LeftMarginE);
  m->addRow(QStringLiteral("Top margin"), TopMarginE);
  m->addRow(incmP, LandScapeCB);
  grid->addWidget(margins, 2, 2, 2, 1);

  auto* pdf = new QGroupBox(QStringLiteral("PDFLaTeX"), this);
  auto* p = new QVBoxLayout(pdf);
  doPDFCB = Check(pdf, "doPDFCB", "Create PDF document");
  ShowPDFCB = Check(pdf, "ShowPDFCB", "Display PDF document");
  DeleteTEXCB =
      Check(pdf, "DeleteTEXCB", "Delete TEX and JPG files");
  ConfigureB = new QPushButton(QStringLiteral("Setup"), pdf);
  ConfigureB->setObjectName("ConfigureB");
  for (QWidget* w : {static_cast<QWidget*>(doPDFCB),
                     static_cast<QWidget*>(ShowPDFCB),
                     static_cast<QWidget*>(DeleteTEXCB),
                     static_cast<QWidget*>(ConfigureB)})
    p->addWidget(w);
  grid->addWidget(pdf, 4, 2);

  auto* buttons = new QDialogButtonBox(this);
  // The button box's accepted signal is not connected: Create closes the dialog only where
  // CreateBClick calls accept().
  CreateB = buttons->addButton(QStringLiteral("Create"),
                               QDialogButtonBox::AcceptRole);
  CreateB->setObjectName("CreateB");
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName("CancelBtn");
  AddHelpButton(buttons);
  top->addWidget(buttons);

  connect(CreateB, &QPushButton::clicked, this, [this] { CreateBClick(); });
  // Goes through reject(), the same way as Escape, so both can stop a run in progress.
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(browse, &QPushButton::clicked, this, [this] {
    QFileDialog chooser(
        this, QStringLiteral("Select a filename for the LaTeX output"),
        LatexFNE->text(),
        QStringLiteral("TeX files (*.tex);;LaTeX files (*.ltx);;All files (*)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(QStringLiteral("tex"));
    // Only the edit field changes here; the model gets the name with the next StoreControls.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().empty())
      LatexFNE->setText(chooser.selectedFiles().front());
  });
  connect(ConfigureB, &QPushButton::clicked, this, [this] {
    StoreControls();
    const auto exe = FindPdfLatex(model_.Values.pdfLatexEXE);
    // The chooser opens where the current program lies: /opt/tex/bin/pdflatex starts it in
    // /opt/tex/bin. When none is found it starts in /usr/bin.
    const QString start = QString::fromStdString(
        exe ? exe->parent_path().string() : std::string("/usr/bin"));
    const QString name = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select the pdflatex program"), start);
    // No widget shows the program's path, so it goes straight into the model and needs no
    // ShowModel. A cancelled chooser leaves the old path.
    if (!name.isEmpty()) model_.Values.pdfLatexEXE = FromQString(name);
  });
  // Connects a unit button to the model method that handles its click. The inner lambda copies
  // `click`, since it runs long after Build has returned.
  auto panel = [this](QPushButton* button, void (MakeLatexDlgModel::*click)()) {
    connect(button, &QPushButton::clicked, this, [this, click] {
      // Without this, the ShowModel below would overwrite fresh typing with the model's older
      // values.
      StoreControls();
      (model_.*click)();
      ShowModel();
    });
  };
  panel(incmP, &MakeLatexDlgModel::MarginUnitClick);
  panel(inCmPDiag, &MakeLatexDlgModel::DiagramUnitClick);
  panel(incmPPlot, &MakeLatexDlgModel::PlotUnitClick);
  connect(LandScapeCB, &QCheckBox::toggled, this, [this](bool checked) {
    // ShowModel's setChecked fires this signal too. Going on then would store widgets that are
    // only partly filled, such as a doPDFCB not yet set, over the model's values.
    if (showing_) return;
    // The box has already changed when toggled arrives, so Values.Landscape holds the new state
    // before LandscapeClick receives it.
    StoreControls();
    model_.LandscapeClick(checked);
    ShowModel();
  });
  connect(doPDFCB, &QCheckBox::toggled, this, [this](bool checked) {
    if (showing_) return;
    StoreControls();
    model_.CreatePdfClick(checked);
    ShowModel();
  });
}

// Touches only titles and enabled states, so GroupClicked can call it without StoreControls and
// still lose no typed text.
void TMakeLatexDlg::ShowCaptions() {
  for (int g = 0; g < kLatexGroupCount; ++g) {
    const LatexGroupState& state = model_.Group(static_cast<LatexGroup>(g));
    groups_[g]->setTitle(ToQString(state.Caption));
    // A disabled group's caption turns grey with it.
    groups_[g]->setEnabled(state.Enabled);
  }
}

// Copies the whole model into the widgets. showing_ is set throughout, so that the check box
// handlers ignore the changes made here.
void TMakeLatexDlg::ShowModel() {
  showing_ = true;
  const LatexDialogValues& v = model_.Values;
  LatexFNE->setText(ToQString(v.FileName));
  TitleE->setText(ToQString(v.Title));
  DiagramWidthE->setText(ToQString(v.DiagramWidth));
  inCmPDiag->setText(ToQString(v.DiagramUnit));
  LineNumbersCB->setChecked(v.LineNumbers);
  NoMultipleCB->setChecked(v.OneEquationPerLine);
  CommentsSeparateCB->setChecked(v.CommentsOnNewLine);
  LeftJB->setChecked(v.LeftJustified);
  // Qt ignores unchecking the checked button of an exclusive pair. When LeftJustified turns false,
  // the line above therefore does nothing, and checking CenterJB is what clears LeftJB.
  CenterJB->setChecked(!v.LeftJustified);
  NSolnCols->setValue(v.SolutionColumns);
  NArrayCols->setValue(v.ArrayColumns);
  NParTableCols->setValue(v.ParametricColumns);
  NIntegralCols->setValue(v.IntegralColumns);
  NLookupCols->setValue(v.LookupColumns);
  PlotWidthE->setText(ToQString(v.PlotWidth));
  incmPPlot->setText(ToQString(v.PlotUnit));
  FontSizeV->setValue(v.FontSize);
  JPGQual->setValue(v.JpgQuality);
  PageNoCB->setChecked(v.NumberPages);
  ColorCB->setChecked(v.Colour);
  TextWidthE->setText(ToQString(v.TextWidth));
  TextHeightE->setText(ToQString(v.TextHeight));
  LeftMarginE->setText(ToQString(v.LeftMargin));
  TopMarginE->setText(ToQString(v.TopMargin));
  incmP->setText(ToQString(v.MarginUnit));
  LandScapeCB->setChecked(v.Landscape);
  doPDFCB->setChecked(v.CreatePdf);
  ShowPDFCB->setChecked(v.ShowPdf);
  ShowPDFCB->setEnabled(model_.ShowPdfEnabled);
  DeleteTEXCB->setChecked(v.DeleteTexAndPictures);
  ShowCaptions();
  showing_ = false;
}

// The reverse of ShowModel for whatever the user can edit directly. The units and the program path
// are left out, because their handlers change them in the model. Numbers typed as text are stored
// as text, without a check here.
void TMakeLatexDlg::StoreControls() {
  LatexDialogValues& v = model_.Values;
  v.FileName = FromQString(LatexFNE->text());
  v.Title = FromQString(TitleE->text());
  v.DiagramWidth = FromQString(DiagramWidthE->text());
  v.LineNumbers = LineNumbersCB->isChecked();
  v.OneEquationPerLine = NoMultipleCB->isChecked();
  v.CommentsOnNewLine = CommentsSeparateCB->isChecked();
  v.LeftJustified = LeftJB->isChecked();
  v.SolutionColumns = NSolnCols->value();
  v.ArrayColumns = NArrayCols->value();
  v.ParametricColumns = NParTableCols->value();
  v.IntegralColumns = NIntegralCols->value();
  v.LookupColumns = NLookupCols->value();
  v.PlotWidth = FromQString(PlotWidthE->text());
  v.FontSize = FontSizeV->value();
  v.JpgQuality = JPGQual->value();
  v.NumberPages = PageNoCB->isChecked();
  v.Colour = ColorCB->isChecked();
  v.TextWidth = FromQString(TextWidthE->text());
  v.TextHeight = FromQString(TextHeightE->text());
  v.LeftMargin = FromQString(LeftMarginE->text());
  v.TopMargin = FromQString(TopMarginE->text());
  v.Landscape = LandScapeCB->isChecked();
  v.CreatePdf = doPDFCB->isChecked();
  v.ShowPdf = ShowPDFCB->isChecked();
  v.DeleteTexAndPictures = DeleteTEXCB->isChecked();
}

void TMakeLatexDlg::GroupClicked(LatexGroup g) {
  // The model decides what a click means. Only SelectParts opens the selection dialog; after any
  // other answer just the captions are refreshed.
  if (model_.GroupClick(g) == LatexGroupClick::SelectParts) {
    // OK wrote the marks to the parts, Cancel took them back: either way
    // the caption counts them anew.
    (void)RunSelection(model_.SelectionItem(g));
    model_.PartsChosen(g);
  }
  ShowCaptions();
}

bool TMakeLatexDlg::eventFilter(QObject* watched, QEvent* event) {
  // Any mouse button counts, since only the event type is tested. Presses that a child widget
  // handles itself, such as those in an edit field, do not reach the box and so do not count as
  // group clicks.
  if (event->type() == QEvent::MouseButtonPress) {
    for (int g = 0; g < kLatexGroupCount; ++g) {
      // A press on a disabled group matches nothing and goes on to the base class.
      if (watched != groups_[g] || !groups_[g]->isEnabled()) continue;
      GroupClicked(static_cast<LatexGroup>(g));
      // The press is used up here, so the box itself does not see it.
      return true;
    }
  }
  return TDlgForm::eventFilter(watched, event);
}

void TMakeLatexDlg::CreateBClick() {
  // Events run while pdflatex does: a second click must not start again.
  if (creating_) return;
  // RequestOf reads the model, so the widgets' latest contents must be in it first.
  StoreControls();
  creating_ = true;
  // Escape and Cancel must reach reject() while pdflatex runs.
  auto* services = dynamic_cast<QtServices*>(G().services.get());
  // Services of another type give a null pointer; the report is then created without this switch.
  if (services != nullptr) services->SetInputWhileBusy(true);
  const LatexCreateOutcome out = Create(RequestOf(model_));
  if (services != nullptr) services->SetInputWhileBusy(false);
  // Cleared before accept() and before the user can click again; left set, it would block further
  // Create clicks and turn Cancel into a stop request.
  creating_ = false;
  if (!out.OpenPdf.empty()) OpenPdf(out.OpenPdf);
  // With KeepOpen the dialog stays up with its values as they are, ready for another Create.
  if (!out.KeepOpen) accept();
}

void TMakeLatexDlg::reject() {
  // Escape while pdflatex runs stops the run, not the dialog.
  if (creating_) {
    // This only asks for the stop. Control returns to CreateBClick when Create ends, and the
    // outcome's KeepOpen then settles whether the dialog closes.
    if (auto* services = dynamic_cast<QtServices*>(G().services.get()))
      services->RequestStop();
    return;
  }
  // Tells the model of the cancel before the base class closes the dialog. The early return above
  // keeps this from happening while a run is using the request.
  model_.Cancel();
  TDlgForm::reject();
}

}  // namespace kyv
