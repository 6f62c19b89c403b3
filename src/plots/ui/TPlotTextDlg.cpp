// TPlotTextDlg.cpp - the Format Text Item dialog.
#include "plots/ui/TPlotTextDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/style/Colours.h"
#include "core/style/FontNumbers.h"
#include "core/style/LineStyles.h"
#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/render/PlotText.h"
#include "plots/ui/ColourNumberBox.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/SymbolGridPanel.h"

namespace kyv {

// Shows and edits the format of a plot's text items, as a view over PlotTextDlgModel. A user
// action goes through Act, which reads the widgets into model_.c, runs the model's handler and
// shows model_.c again, which also repaints the preview. While the widgets are being refilled,
// showing_ keeps their signals from starting another round. The caret and selection are kept in
// sel_start_ and sel_length_, since the line edit loses its selection when focus leaves it. The
// constructor builds the widgets and the symbol panel, connects them, then fills the lists before
// ShowControls picks entries in them. OK, Apply, Delete and Cancel bypass Act and call the model
// directly.
static constexpr int kPlotTextHelpContext = 73;
static constexpr int kPreviewWidth = 360;  // [px]
static constexpr int kPreviewHeight = 90;
static constexpr int kPreviewMargin = 5;
static constexpr int kPlotTextDlgGridFontSize =
    13;                                        // [px] the grid's Symbol font
static constexpr int kLegendSampleWidth = 60;  // [px]
static constexpr int kLegendSampleHeight = 14;
static constexpr int kMaxSpin = 100000;
static constexpr int kMaxOffset = 2000;  // [px]
static constexpr int kMaxSizeStep = 100;

// The position in this table is the font number: SFontBox is filled in this order, and its current
// index is stored as c.FontNo. Reordering the names would therefore change the font that a chosen
// entry stands for.
static const char* const kPlotTextDlgFontNames[kPlotTextFonts] = {
    "Default",           "Arial",        "Times New Roman",
    "Courier New",       "Symbol",       "Century SchoolBk",
    "Bookman Old Style", "MS Sans Serif"};

static QColor PlotTextDlgToQColor(RGBColour c) {
  return QColor(c.Red, c.Green, c.Blue);
}

// The preview: the text drawn by the plot text renderer, centred.
class PlotTextPreview : public QWidget {
 public:
  // The model is held by reference, so a repaint shows whatever TakeControls or a handler last
  // wrote to it, and nothing has to be pushed into the preview.
  PlotTextPreview(QWidget* parent, const PlotTextDlgModel& model)
      : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("PaintText"));
    setFixedSize(kPreviewWidth, kPreviewHeight);
  }
  // The display list of the last paint.
  const std::vector<DisplayItem>& Painted() const { return painted_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    // Without an open model or a plot only the background is painted, and painted_ keeps the list
    // of the paint before.
    if (!model_.Open() || model_.Plot() == nullptr) return;
    const PlotTextControls& c = model_.c;
    const int size = model_.PreviewSize();
    const QFontMetrics fm(PlotQFont(c.FontNo, size, 0), this);
    const QString raw = PlotQText(c.Text, c.FontNo);
    // Centres the text less the margin, but never starts left of the margin. A text 100 px wide in
    // the 360 px preview starts at (360 - 100) / 2 - 5 = 125; one 400 px wide would give -25 and
    // starts at 5, so its beginning stays visible. The width is measured on the raw c.Text, not on
    // the formatted result.
    const int x =
        std::max((width() - fm.horizontalAdvance(raw)) / 2 - kPreviewMargin,
                 kPreviewMargin);
    const int y = std::max((height() - fm.height()) / 2 - kPreviewMargin,
                           kPreviewMargin);
    PlotTextRec item = model_.PreviewRec(x, y);
    const QtPlotTextMetrics metrics(this);
    PlotCanvas canvas(metrics);
    PlotOutputContext out;
    out.PlotScale = 1.0L;
    DrawFormattedText(canvas, out, *model_.Plot(), item);
    // The items are moved out of the canvas first and replayed from painted_, so Painted() returns
    // exactly the list that was drawn.
    painted_ = canvas.TakeItems();
    PlotPainter painter(p, /*raster_target=*/true);
    painter.Replay(painted_);
  }

 private:
  const PlotTextDlgModel& model_;
  std::vector<DisplayItem> painted_;
};

// Makes one of the small format or symbol buttons. They take no focus, so a click leaves the focus
// in TextEdit and the selection that the button is to work on stays in place.
static QToolButton* PlotTextDlgSpeedButton(QWidget* parent, const char* name,
                                           const QString& caption,
                                           const char* hint) {
  auto* b = Named(new QToolButton(parent), name);  // owned by the parent
  b->setText(caption);
  b->setToolTip(QString::fromLatin1(hint));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

static QSpinBox* PlotTextDlgSpin(QWidget* parent, const char* name, int lo,
                                 int hi) {
  auto* s = Named(new QSpinBox(parent), name);  // owned by the parent
  s->setRange(lo, hi);
  return s;
}

TPlotTextDlg::TPlotTextDlg(QWidget* parent, PlotFormRec& form, bool is_new,
                           std::int32_t text_item_no, bool is_3d_points_plot)
    : TDlgForm(parent, kPlotTextHelpContext),
      model_(form, is_new, text_item_no, is_3d_points_plot) {
  setObjectName(QStringLiteral("PlotTextDlg"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  PaintText = new PlotTextPreview(this, model_);
  layout->addWidget(PaintText, 0, Qt::AlignHCenter);
  layout->addWidget(BuildFormatGroup());
  layout->addWidget(BuildTextGroup());
  layout->addWidget(BuildLinkGroups());
  // The box only lays the buttons out. Its accepted and rejected signals are not used; Connect
  // ties each button's own clicked signal to a handler, because OK may have to leave the dialog
  // open.
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
  DeleteBtn = Named(buttons->addButton(QStringLiteral("Delete"),
                                       QDialogButtonBox::ActionRole),
                    "DeleteBtn");
  ApplyBtn = Named(buttons->addButton(QDialogButtonBox::Apply), "ApplyBtn");
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  // Must exist before Connect, which dereferences SymbolPanel for the event filter.
  SymbolPanel = new SymbolGridPanel(this);
  Connect();
  // If the model did not open, the lists stay unfilled and the dialog stays inert: Act and the OK,
  // Apply and Delete handlers return at once, and only reject still closes it.
  if (!model_.Open()) return;
  FillLegendBox();
  // Filling comes before ShowControls, because a combo box can only select an entry it already
  // holds.
  ShowLists();
  ShowControls();
  if (model_.Several()) return;
  if (model_.c.Kind == PlotTextKind::Text)
    TextEdit->setFocus();
  else
    VariableBox->setFocus();
}

QWidget* TPlotTextDlg::BuildFormatGroup() {
  auto* group = Named(new QGroupBox(this), "FormatGroup");
  auto* g = new QGridLayout(group);
  SFontBox = Named(new QComboBox(group), "SFontBox");
  for (const char* name : kPlotTextDlgFontNames)
    SFontBox->addItem(QString::fromLatin1(name));
  SizeL = new QLabel(QStringLiteral("Size"), group);
  SizeV = Named(new QLineEdit(group), "SizeV");
  SizeV->setMaximumWidth(50);
  // Only 20 px wide, so it serves as a pair of arrows beside SizeV. Its value, from -100 to 100,
  // is not the size itself; it is handed to SizeUpDownClick, which works on the size.
  SizeUpDown =
      PlotTextDlgSpin(group, "SizeUpDown", -kMaxSizeStep, kMaxSizeStep);
  SizeUpDown->setMaximumWidth(20);
  ColorBox = ColourNumberBox(group, "ColorBox", /*white_frame=*/true);
  LegendSymbolLabel = new QLabel(QStringLiteral("Legend symbol"), group);
  LegendBox = Named(new QComboBox(group), "LegendBox");
  LegendBox->setIconSize(QSize(kLegendSampleWidth, kLegendSampleHeight));
  OpaqueBox = Named(new QCheckBox(QStringLiteral("Opaque background"), group),
                    "OpaqueBox");
  FrameBox = Named(new QCheckBox(QStringLiteral("Frame text"), group),
                   "FrameBox");
  g->addWidget(new QLabel(QStringLiteral("Font"), group), 0, 0);
  g->addWidget(SFontBox, 0, 1);
  g->addWidget(SizeL, 0, 2);
  auto* size_row = new QHBoxLayout;
  size_row->addWidget(SizeV);
  size_row->addWidget(SizeUpDown);
  g->addLayout(size_row, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Color"), group), 0, 4);
  g->addWidget(ColorBox, 0, 5);
  g->addWidget(LegendSymbolLabel, 1, 0);
  g->addWidget(LegendBox, 1, 1, 1, 3);
  g->addWidget(OpaqueBox, 1, 4, 1, 2);
  auto* buttons = new QHBoxLayout;
  BoldButton =
      PlotTextDlgSpeedButton(group, "BoldButton", QStringLiteral("B"), "bold");
  ItalicButton = PlotTextDlgSpeedButton(group, "ItalicButton",
                                        QStringLiteral("I"), "italic");
  UnderlineButton = PlotTextDlgSpeedButton(group, "UnderlineButton",
                                           QStringLiteral("U"), "underline");
  SuperscriptB = PlotTextDlgSpeedButton(
      group, "SuperscriptB", QStringLiteral("x\u00B2"), "superscript");
  SubscriptB = PlotTextDlgSpeedButton(group, "SubscriptB",
                                      QStringLiteral("x\u2082"), "subscript");
  NewLineB = PlotTextDlgSpeedButton(group, "NewLineB", QStringLiteral("\u21B5"),
                                    "new line");
  for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton,
                         SuperscriptB, SubscriptB, NewLineB})
    buttons->addWidget(b);
  BoldCB = Named(new QCheckBox(QStringLiteral("Bold"), group), "BoldCB");
  ItalicCB = Named(new QCheckBox(QStringLiteral("Italic"), group), "ItalicCB");
  UnderlineCB =
      Named(new QCheckBox(QStringLiteral("Underline"), group), "UnderlineCB");
  for (QCheckBox* b : {BoldCB, ItalicCB, UnderlineCB}) buttons->addWidget(b);
  buttons->addStretch();
  g->addLayout(buttons, 2, 0, 1, 4);
  g->addWidget(FrameBox, 2, 4, 1, 2);
  auto* orient = new QHBoxLayout;
  // The three orientation buttons exclude each other only because they share the parent `group`,
  // which is Qt's rule for radio buttons without a button group. Giving one another parent would
  // let two be checked at once.
  HorizontalBox = Named(new QRadioButton(QStringLiteral("Horizontal"), group),
                        "HorizontalBox");
  VerticalBox = Named(new QRadioButton(QStringLiteral("Vertical"), group),
                      "VerticalBox");
  // Has no caption of its own: the angle field and the "deg" label that follow it in the row serve
  // as one.
  AngleRB = Named(new QRadioButton(group), "AngleRB");
  OrientationEdit = Named(new QLineEdit(group), "OrientationEdit");
  OrientationEdit->setMaximumWidth(45);
  orient->addWidget(HorizontalBox);
  orient->addWidget(VerticalBox);
  orient->addWidget(AngleRB);
  orient->addWidget(OrientationEdit);
  orient->addWidget(new QLabel(QStringLiteral("deg"), group));
  orient->addStretch();
  g->addLayout(orient, 3, 0, 1, 6);
  return group;
}

QWidget* TPlotTextDlg::BuildTextGroup() {
  TextInputBox = Named(new QGroupBox(QStringLiteral("Text"), this),
                       "TextInputBox");
  auto* v = new QVBoxLayout(TextInputBox);
  auto* row = new QHBoxLayout;
  TextEdit = Named(new QLineEdit(TextInputBox), "TextEdit");
  // Qt applies this limit to setText as well as to typing, so a longer text coming from the model
  // would be shown cut, and TakeControls would then read back the cut text.
  TextEdit->setMaxLength(255);
  row->addWidget(TextEdit, 1);
  // The buttons show their symbols in the Symbol font's look.
  Symbol1B = PlotTextDlgSpeedButton(TextInputBox, "Symbol1B",
                                    PlotQText("d w q", kSymbolFontNo),
                                    "lowercase Greek letters");
  Symbol2B = PlotTextDlgSpeedButton(TextInputBox, "Symbol2B",
                                    PlotQText("D W Q", kSymbolFontNo),
                                    "uppercase Greek letters");
  Symbol3B = PlotTextDlgSpeedButton(TextInputBox, "Symbol3B",
                                    PlotQText("\xA5 \xB6 \xAB", kSymbolFontNo),
                                    "useful symbols");
  for (QToolButton* b : {Symbol1B, Symbol2B, Symbol3B}) {
    // PlotQFont supplies the Symbol face; the button's own point size then replaces the size given
    // here, so the three captions keep the size of the button's normal font.
    QFont face = PlotQFont(kSymbolFontNo, kPlotTextDlgGridFontSize, 0);
    face.setPointSizeF(b->font().pointSizeF());
    b->setFont(face);
    row->addWidget(b);
  }
  v->addLayout(row);
  auto* kinds = new QHBoxLayout;
  // These exclude each other through their common parent TextInputBox, separately from the
  // orientation buttons in the other group.
  TextRB = Named(new QRadioButton(QStringLiteral("Text item"), TextInputBox),
                 "TextRB");
  KYVVarRB = Named(
      new QRadioButton(QStringLiteral("KYV variable"), TextInputBox),
      "KYVVarRB");
  IntegralRB = Named(new QRadioButton(QStringLiteral("Integral"), TextInputBox),
                     "IntegralRB");
  for (QRadioButton* b : {TextRB, KYVVarRB, IntegralRB}) kinds->addWidget(b);
  kinds->addStretch();
  v->addLayout(kinds);
  VarInfoPanel = Named(new QWidget(TextInputBox), "VarInfoPanel");
  auto* info = new QHBoxLayout(VarInfoPanel);
  info->setContentsMargins(0, 0, 0, 0);
  VariableBox = Named(new QComboBox(VarInfoPanel), "VariableBox");
  AutoUpdateCB = Named(new QCheckBox(QStringLiteral("Auto Update"),
                                     VarInfoPanel), "AutoUpdateCB");
  ShowVarUnitsCB = Named(new QCheckBox(QStringLiteral("Show units"),
                                       VarInfoPanel), "ShowVarUnitsCB");
  ShowVarNameCB = Named(new QCheckBox(QStringLiteral("Show  name"),
                                      VarInfoPanel), "ShowVarNameCB");
  info->addWidget(VariableBox, 1);
  for (QCheckBox* b : {AutoUpdateCB, ShowVarUnitsCB, ShowVarNameCB})
    info->addWidget(b);
  v->addWidget(VarInfoPanel);
  return TextInputBox;
}

QWidget* TPlotTextDlg::BuildLinkGroups() {
  auto* holder = new QWidget(this);
  auto* v = new QVBoxLayout(holder);
  v->setContentsMargins(0, 0, 0, 0);
  PointIndexGroup = Named(
      new QGroupBox(QStringLiteral("Link Text to Data Point in Plot"), holder),
      "PointIndexGroup");
  auto* link = new QHBoxLayout(PointIndexGroup);
  PlotListBox = Named(new QComboBox(PointIndexGroup), "PlotListBox");
  // The range 0 to 0 is only a start; ShowControls sets the real one from c.PointIndexMax.
  SpinIndex = PlotTextDlgSpin(PointIndexGroup, "SpinIndex", 0, 0);
  SpinX = PlotTextDlgSpin(PointIndexGroup, "SpinX", -kMaxOffset, kMaxOffset);
  SpinY = PlotTextDlgSpin(PointIndexGroup, "SpinY", -kMaxOffset, kMaxOffset);
  link->addWidget(PlotListBox, 1);
  link->addWidget(new QLabel(QStringLiteral("Point No:"), PointIndexGroup));
  link->addWidget(SpinIndex);
  link->addWidget(new QLabel(QStringLiteral("Offset   X: "), PointIndexGroup));
  link->addWidget(SpinX);
  link->addWidget(new QLabel(QStringLiteral("Y:"), PointIndexGroup));
  link->addWidget(SpinY);
  v->addWidget(PointIndexGroup);
  AnimationGroup = Named(
      new QGroupBox(QStringLiteral("Time Series Display"), holder),
      "AnimationGroup");
  auto* anim = new QHBoxLayout(AnimationGroup);
  SpinFrame = PlotTextDlgSpin(AnimationGroup, "SpinFrame", 0, kMaxSpin);
  EqualGreaterCB = Named(new QComboBox(AnimationGroup), "EqualGreaterCB");
  // The order matters: TakeControls reads index 1 as "this frame or later" (FrameAtLeast) and
  // index 0 as an exact match.
  EqualGreaterCB->addItems({QStringLiteral(" ="), QStringLiteral(">=")});
  anim->addWidget(new QLabel(QStringLiteral("Display if frame #"),
                             AnimationGroup));
  anim->addWidget(EqualGreaterCB);
  anim->addWidget(SpinFrame);
  anim->addStretch();
  v->addWidget(AnimationGroup);
  return holder;
}

void TPlotTextDlg::Connect() {
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { ApplyBtnClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  // Typing leaves the caret where it is: the edit tells it before its
  // own cursor signal comes.
  connect(TextEdit, &QLineEdit::textEdited, this, [this] {
    // textEdited is sent for the user's edits only, not for setText, so ShowControls cannot start
    // this handler.
    sel_start_ = TextEdit->cursorPosition();
    sel_length_ = 0;
    Act([this] { model_.TextEditChange(); });
  });
  // Both signals are needed: moving the caret with nothing selected raises only the cursor signal,
  // while selectionChanged reports a selection being made or dropped.
  connect(TextEdit, &QLineEdit::selectionChanged, this,
          [this] { RememberSelection(); });
  connect(TextEdit, &QLineEdit::cursorPositionChanged, this,
          [this] { RememberSelection(); });
  const std::pair<QToolButton*, void (PlotTextDlgModel::*)()> buttons[] = {
      {BoldButton, &PlotTextDlgModel::BoldButtonClick},
      {ItalicButton, &PlotTextDlgModel::ItalicButtonClick},
      {UnderlineButton, &PlotTextDlgModel::UnderlineButtonClick},
      {SuperscriptB, &PlotTextDlgModel::SuperscriptBClick},
      {SubscriptB, &PlotTextDlgModel::SubscriptBClick},
      {NewLineB, &PlotTextDlgModel::NewLineBClick}};
  for (const auto& [button, action] : buttons) {
    // A plain copy for the lambda: the table is local to Connect and gone by the time of a click,
    // and structured bindings cannot be captured before C++20.
    const auto act = action;
    connect(button, &QToolButton::clicked, this, [this, act] {
      Act([this, act] { (model_.*act)(); });
      TextEdit->setFocus();
    });
  }
  const std::pair<QToolButton*, SymbolGrid> grids[] = {
      {Symbol1B, SymbolGrid::LowerGreek},
      {Symbol2B, SymbolGrid::UpperGreek},
      {Symbol3B, SymbolGrid::Useful}};
  // One filter, owned by the dialog, serves the three symbol buttons and reports a pick as a grid
  // and a cell to SymbolPicked.
  auto* filter = new SymbolButtonFilter(
      this, *SymbolPanel,
      [this](SymbolGrid g, int cell) { SymbolPicked(g, cell); });
  for (const auto& [button, grid] : grids) {
    const SymbolGrid which = grid;
    QToolButton* b = button;
    b->installEventFilter(filter);
    // The panel opens on the press, not on the finished click. It gets the button's lower left
    // corner, which goes through global coordinates because the button sits inside nested widgets
    // while the panel is a child of the dialog.
    connect(b, &QToolButton::pressed, this, [this, b, which] {
      SymbolPanel->Open(which, mapFromGlobal(b->mapToGlobal(
                              QPoint(0, b->height()))));
    });
  }
  ConnectLists();
}

// Nearly all connections use activated or clicked, which Qt sends for user actions and not when
// ShowControls sets a value. The frame, point and offset spin boxes, EqualGreaterCB and
// OrientationEdit have no connection: their values reach the model with the next TakeControls,
// whatever action causes it.
void TPlotTextDlg::ConnectLists() {
  connect(SFontBox, &QComboBox::activated, this,
          [this] { Act([this] { model_.SFontBoxChange(); }); });
  connect(ColorBox, &QComboBox::activated, this,
          [this] { Act([this] { model_.ColorBoxChange(); }); });
  connect(LegendBox, &QComboBox::activated, this,
          [this] { Act([this] { model_.LegendBoxChange(); }); });
  // Runs on Return or when the field loses focus, not at each key, so a half-typed size does not
  // reach SizeVExit.
  connect(SizeV, &QLineEdit::editingFinished, this,
          [this] { Act([this] { model_.SizeVExit(); }); });
  connect(SizeUpDown, &QSpinBox::valueChanged, this, [this](int v) {
    // Unlike activated and clicked, valueChanged also fires when code sets the value, hence the
    // test of showing_.
    if (!showing_) Act([this, v] { model_.SizeUpDownClick(v); });
  });
  connect(TextRB, &QRadioButton::clicked, this,
          [this] { Act([this] { model_.TextRBClick(); }); });
  connect(KYVVarRB, &QRadioButton::clicked, this,
          [this] { Act([this] { model_.KYVVarRBClick(); }); });
  connect(IntegralRB, &QRadioButton::clicked, this,
          [this] { Act([this] { model_.IntegralRBClick(); }); });
  connect(VariableBox, &QComboBox::activated, this,
          [this] { Act([this] { model_.VariableBoxChange(); }); });
  connect(ShowVarNameCB, &QCheckBox::clicked, this,
          [this] { Act([this] { model_.ShowVarNameCBClick(); }); });
  connect(ShowVarUnitsCB, &QCheckBox::clicked, this,
          [this] { Act([this] { model_.ShowVarUnitsCBClick(); }); });
  connect(PlotListBox, &QComboBox::activated, this,
          [this] { Act([this] { model_.PlotListBoxChange(); }); });
  // These only change the preview.
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{
           OpaqueBox, FrameBox, AutoUpdateCB, HorizontalBox, VerticalBox,
           AngleRB, BoldCB, ItalicCB, UnderlineCB})
    connect(b, &QAbstractButton::clicked, this, [this] { Act([] {}); });
}

// Keeps the caret or selection for the next action. With "def" selected in "abcdef" it stores
// start 3 and length 3. A QLineEdit drops its selection when focus moves to another widget; by
// then hasFocus() is false, so that signal is ignored and the stored range survives a visit to,
// say, the font list.
void TPlotTextDlg::RememberSelection() {
  if (showing_ || !TextEdit->hasFocus()) return;
  if (TextEdit->hasSelectedText()) {
    sel_start_ = TextEdit->selectionStart();
    sel_length_ = TextEdit->selectionLength();
    return;
  }
  sel_start_ = TextEdit->cursorPosition();
  sel_length_ = 0;
}

// The order is essential. Without TakeControls first, the handler would work on old values and
// ShowControls would overwrite what the user has just entered. An empty action is still useful: it
// stores the widgets and repaints the preview.
void TPlotTextDlg::Act(const std::function<void()>& action) {
  if (showing_ || !model_.Open()) return;
  TakeControls();
  action();
  ShowControls();
}

void TPlotTextDlg::SymbolPicked(SymbolGrid grid, int cell) {
  // A cell below 1 changes nothing in the text; focus still returns to the edit.
  if (cell >= 1) Act([this, grid, cell] { model_.SymbolCellClick(grid, cell); });
  TextEdit->setFocus();
}

void TPlotTextDlg::TakeControls() {
  PlotTextControls& c = model_.c;
  c.Text = FromQString(TextEdit->text());
  // The remembered range may be older than the text, so it is cut to fit. With start 6 and length
  // 2 on a text of size 4, the start becomes 4 and the length min(2, 4 - 4) = 0, a caret at the
  // end.
  c.SelStart = std::min<int>(sel_start_, static_cast<int>(c.Text.size()));
  c.SelLength =
      std::min<int>(sel_length_, static_cast<int>(c.Text.size()) - c.SelStart);
  c.FontNo = SFontBox->currentIndex();
  c.SizeText = FromQString(SizeV->text());
  c.ColorNo = ColorBox->currentIndex();
  // An empty combo box reports -1, which becomes 0, the "None" entry. PlotListIndex below is
  // treated alike, whereas VariableIndex is passed on as it is and can be -1.
  c.LegendIndex = std::max(LegendBox->currentIndex(), 0);
  c.Opaque = OpaqueBox->isChecked();
  c.Frame = FrameBox->isChecked();
  c.BoldCB = BoldCB->isChecked();
  c.ItalicCB = ItalicCB->isChecked();
  c.UnderlineCB = UnderlineCB->isChecked();
  // Horizontal is the fallback if neither other button is checked; Text plays that part for the
  // kind below.
  c.Orientation = AngleRB->isChecked()      ? PlotTextOrient::Angle
                  : VerticalBox->isChecked() ? PlotTextOrient::Vertical
                                             : PlotTextOrient::Horizontal;
  c.AngleText = FromQString(OrientationEdit->text());
  c.Kind = IntegralRB->isChecked()   ? PlotTextKind::Integral
           : KYVVarRB->isChecked()   ? PlotTextKind::Variable
                                     : PlotTextKind::Text;
  c.VariableIndex = VariableBox->currentIndex();
  c.ShowName = ShowVarNameCB->isChecked();
  c.ShowUnits = ShowVarUnitsCB->isChecked();
  c.AutoUpdate = AutoUpdateCB->isChecked();
  c.AnimationFrame = SpinFrame->value();
  c.FrameAtLeast = EqualGreaterCB->currentIndex() == 1;
  c.PlotListIndex = std::max(PlotListBox->currentIndex(), 0);
  c.PointIndex = SpinIndex->value();
  c.OffsetX = SpinX->value();
  c.OffsetY = SpinY->value();
}

// The lists whose entries change with the kind.
void TPlotTextDlg::ShowLists() {
  const PlotTextControls& c = model_.c;
  // Clearing also drops the current entry, so ShowControls has to follow to select c.PlotListIndex
  // again. VariableBox is not filled here but on each ShowControls.
  PlotListBox->clear();
  for (const std::string& e : c.PlotListEntries)
    PlotListBox->addItem(ToQString(e));
}

// Entry 0 is "None" and entry i + 1 is the i-th line of PlotInfoList, so LegendIndex is an offset
// position in that list, while the caption shows the line's PlotNo. Without a plot only "None" is
// offered.
void TPlotTextDlg::FillLegendBox() {
  LegendBox->clear();
  LegendBox->addItem(QStringLiteral("None"));
  const MultiplePlotRec* plot = model_.Plot();
  if (plot == nullptr) return;
  const QtPlotTextMetrics metrics;
  for (const auto& line : plot->PlotInfoList) {
    QPixmap sample(kLegendSampleWidth, kLegendSampleHeight);
    sample.fill(Qt::white);
    QPainter p(&sample);
    int style = line->LineNo;
    // In a 3D points plot style 2 is drawn as style 3; a style of 0 or less draws no line.
    if (model_.Is3DPointsPlot() && style == 2) style = 3;
    const LineStyleRec rec = LineStyleOf(style);
    if (style > 0) {
      p.setPen(QPen(PlotTextDlgToQColor(ColorNoToColor(line->ColorNo)),
                    rec.PenWidth));
      p.drawLine(4, kLegendSampleHeight / 2, kLegendSampleWidth - 4,
                 kLegendSampleHeight / 2);
    }
    int symbol = line->SymbolNo;
    // A 3D points plot uses other symbols for the first two numbers: 1 becomes 8 and 2 becomes 9.
    // The symbol is drawn after the line and so lies on top of it.
    if (model_.Is3DPointsPlot() && (symbol == 1 || symbol == 2))
      symbol += 7;
    if (symbol > 0) {
      PlotCanvas canvas(metrics);
      PlotOutputContext out;
      out.PlotScale = 1.0L;
      const Rect32 box{4, 2, kLegendSampleWidth - 4, kLegendSampleHeight - 2};
      DrawPlotSymbol(canvas, out, kLegendSampleWidth / 2,
                     kLegendSampleHeight / 2, symbol, line->ColorNo,
                     line->SymbolSize, /*BarCount=*/-1, box, box.Bottom);
      PlotPainter painter(p, /*raster_target=*/true);
      painter.Replay(canvas.Items());
    }
    // Painting must end before the pixmap is copied into the icon; otherwise the painter would
    // still be active on it until the end of the loop pass.
    p.end();
    LegendBox->addItem(QIcon(sample), QString::number(line->PlotNo));
  }
}

// Writes the whole of model_.c to the widgets. It is the counterpart of TakeControls: a field
// added to one usually needs the other, or the next action would replace the model's value with a
// stale one from the widget.
void TPlotTextDlg::ShowControls() {
  showing_ = true;
  const PlotTextControls& c = model_.c;
  setWindowTitle(ToQString(c.Caption));
  const QString text = ToQString(c.Text);
  // An unchanged text is not set again, because setText clears the undo history and moves the
  // caret to the end, which would disturb typing.
  if (TextEdit->text() != text) TextEdit->setText(text);
  if (c.SelLength > 0)
    TextEdit->setSelection(c.SelStart, c.SelLength);
  else
    TextEdit->setCursorPosition(c.SelStart);
  // Stored by hand, since RememberSelection ignores the signals raised while showing_ is set.
  sel_start_ = c.SelStart;
  sel_length_ = c.SelLength;
  TextEdit->setEnabled(c.TextEnabled);
  TextInputBox->setVisible(c.TextShown);
  SFontBox->setCurrentIndex(c.FontNo);
  SizeL->setText(ToQString(c.SizeLabel));
  SizeV->setText(ToQString(c.SizeText));
  SizeUpDown->setVisible(c.SizeUpDownShown);
  ColorBox->setCurrentIndex(c.ColorNo);
  LegendBox->setCurrentIndex(c.LegendIndex);
  LegendBox->setVisible(c.LegendShown);
  LegendSymbolLabel->setVisible(c.LegendShown);
  OpaqueBox->setChecked(c.Opaque);
  FrameBox->setChecked(c.Frame);
  for (QCheckBox* b : {BoldCB, ItalicCB, UnderlineCB})
    b->setVisible(c.StyleBoxesShown);
  BoldCB->setChecked(c.BoldCB);
  ItalicCB->setChecked(c.ItalicCB);
  UnderlineCB->setChecked(c.UnderlineCB);
  for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton,
                         SuperscriptB, SubscriptB, NewLineB})
    b->setVisible(c.StyleButtonsShown);
  for (QToolButton* b : {SuperscriptB, SubscriptB, NewLineB})
    b->setEnabled(c.ScriptButtonsEnabled);
  for (QToolButton* b : {Symbol1B, Symbol2B, Symbol3B})
    b->setVisible(c.SymbolButtonsShown);
  // Going from Horizontal to Angle, the first call has no effect, as Qt does not let the checked
  // button of an exclusive set be unchecked directly; checking AngleRB then clears HorizontalBox.
  // The kind buttons below work the same way.
  HorizontalBox->setChecked(c.Orientation == PlotTextOrient::Horizontal);
  VerticalBox->setChecked(c.Orientation == PlotTextOrient::Vertical);
  AngleRB->setChecked(c.Orientation == PlotTextOrient::Angle);
  AngleRB->setEnabled(c.AngleEnabled);
  OrientationEdit->setEnabled(c.AngleEnabled);
  OrientationEdit->setText(ToQString(c.AngleText));
  TextRB->setChecked(c.Kind == PlotTextKind::Text);
  KYVVarRB->setChecked(c.Kind == PlotTextKind::Variable);
  IntegralRB->setChecked(c.Kind == PlotTextKind::Integral);
  VarInfoPanel->setVisible(c.VarInfoShown);
  // Refilled each time because a handler may have changed the entries. The index must be set
  // afterwards, as clear() loses it.
  VariableBox->clear();
  for (const std::string& e : c.VariableEntries)
    VariableBox->addItem(ToQString(e));
  VariableBox->setCurrentIndex(c.VariableIndex);
  ShowVarNameCB->setChecked(c.ShowName);
  ShowVarUnitsCB->setChecked(c.ShowUnits);
  AutoUpdateCB->setChecked(c.AutoUpdate);
  AutoUpdateCB->setVisible(c.AutoUpdateShown);
  AnimationGroup->setVisible(c.AnimationShown);
  SpinFrame->setValue(c.AnimationFrame);
  EqualGreaterCB->setCurrentIndex(c.FrameAtLeast ? 1 : 0);
  PointIndexGroup->setVisible(c.PointLinkShown);
  PlotListBox->setCurrentIndex(c.PlotListIndex);
  // The range comes before the value, which would otherwise be clamped to the old range. A maximum
  // of 12 gives 1 to 12; a maximum of 0 gives 0 to 0.
  SpinIndex->setRange(c.PointIndexMax > 0 ? 1 : 0, c.PointIndexMax);
  SpinIndex->setValue(c.PointIndex);
  SpinIndex->setEnabled(c.PointIndexEnabled);
  SpinX->setValue(c.OffsetX);
  SpinY->setValue(c.OffsetY);
  SpinX->setEnabled(c.OffsetsEnabled);
  SpinY->setEnabled(c.OffsetsEnabled);
  DeleteBtn->setVisible(c.DeleteShown);
  ApplyBtn->setVisible(c.ApplyShown);
  showing_ = false;
  // update() only queues the repaint, which then reads the model as it stands after this pass.
  PaintText->update();
}

void TPlotTextDlg::OKBtnClick() {
  if (!model_.Open()) return;
  TakeControls();
  // On a rejection the dialog stays open with the size field selected for retyping; otherwise the
  // model has finished its work before accept() closes the dialog.
  if (model_.OKBtnClick() == PlotTextEnd::Rejected) {
    SizeV->setFocus();
    SizeV->selectAll();
    return;
  }
  accept();
}

void TPlotTextDlg::ApplyBtnClick() {
  if (!model_.Open()) return;
  TakeControls();
  if (model_.ApplyBtnClick() == PlotTextEnd::Rejected) {
    SizeV->setFocus();
    SizeV->selectAll();
    return;
  }
  // The dialog stays open after Apply, so the widgets must show what the model made of the values.
  // Repaint is optional and tested first, since calling an empty std::function throws.
  ShowControls();
  if (Repaint) Repaint();
  TextEdit->setFocus();
}

// Does not call TakeControls: pending edits are of no use to an item being deleted. The dialog
// closes as accepted, so CancelBtnClick does not run.
void TPlotTextDlg::DeleteBtnClick() {
  if (!model_.Open()) return;
  model_.DeleteBtnClick();
  accept();
}

// QDialog also routes Escape and the window's close button here, so the model's cancel step runs
// before closing in these cases too, not just for the Cancel button.
void TPlotTextDlg::reject() {
  if (model_.Open()) model_.CancelBtnClick();
  QDialog::reject();
}

}  // namespace kyv
