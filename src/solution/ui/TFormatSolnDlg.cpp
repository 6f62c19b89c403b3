// TFormatSolnDlg.cpp - the format dialog's widgets over SolutionFormat.
#include "solution/ui/TFormatSolnDlg.h"

#include "platform/ui/QtText.h"
#include "solution/DisplayFormat.h"
#include "solution/ui/TSelUnitsDlg.h"
#include "solution/ui/UnitsEditPopup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace kyv {

// Shows the choices of one format request in widgets and applies them on OK. OpenSolutionFormat
// supplies the state, whose mode decides in ShowMode whether the dialog is a key-variable picker,
// a text editor or the full format form. Combo boxes write into choices_ as the user picks, while
// the unit and comment texts are read from their fields only when Collected runs at OK.
// ApplySolutionFormat then makes the change or refuses it, and a refusal keeps the dialog open.
static constexpr int kFormatHelpContext = 170;
static constexpr int kColourItems = 10;
static constexpr int kTimeDigitWidth = 90;   // [px]
static constexpr int kOtherDigitWidth = 37;  // [px]
// Where the unit list editor opens: right of the group, above the dialog.
static constexpr int kUnitsDlgGap = 5;    // [px]
static constexpr int kUnitsDlgRise = 36;  // [px]

// The fill is inset by 2 pixels, a 24 x 10 patch in a white frame, so that neighbouring swatches
// stay apart in the list.
static QIcon Swatch(RGBColour c) {
  QPixmap p(28, 14);
  p.fill(Qt::white);
  QPainter painter(&p);
  painter.fillRect(p.rect().adjusted(2, 2, -2, -2),
                   QColor(c.Red, c.Green, c.Blue));
  return QIcon(p);
}

// The items have no text; an item's position is the colour number passed to `colour`, and the
// handlers store that position directly as FC or BC.
static QComboBox* ColourBox(QWidget* parent, const char* name,
                            RGBColour (*colour)(std::int32_t)) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setIconSize({28, 14});
  for (int i = 0; i < kColourItems; ++i) box->addItem(Swatch(colour(i)), {});
  return box;
}

// NoShow is presented as FloatDecimal. A style outside kStyleItems gives -1, which leaves a combo
// box without a selection.
static int StyleIndex(DecStyle style) {
  if (style == DecStyle::NoShow) style = DecStyle::FloatDecimal;
  const auto* at =
      std::find(std::begin(kStyleItems), std::end(kStyleItems), style);
  return at == std::end(kStyleItems)
             ? -1
             : static_cast<int>(at - std::begin(kStyleItems));
}

TFormatSolnDlg::TFormatSolnDlg(QWidget* parent,
                               const FormatDialogRequest& request,
                               std::string_view tab_name, bool from_eqn_window,
                               std::vector<FormatUndoRec>& backup)
    : TDlgForm(parent, kFormatHelpContext),
      state_(OpenSolutionFormat(request, tab_name, from_eqn_window)),
      choices_(state_.Choices),
      backup_(backup) {
  setObjectName(QStringLiteral("FormatSolnDlg"));
  setWindowTitle(ToQString(state_.View.Caption));
  BuildFormatGroup();
  KeyVarBox = new QCheckBox(QStringLiteral("Key Variable"), this);
  KeyVarBox->setObjectName(QStringLiteral("KeyVarBox"));
  PickList = new QListWidget(this);
  PickList->setObjectName(QStringLiteral("PickList"));
  CommentMemo = new QPlainTextEdit(this);
  CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
  CommentMemo->setFixedHeight(70);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* top = new QVBoxLayout(this);
  top->addWidget(FormatGroup);
  top->addWidget(PickList);
  top->addWidget(KeyVarBox);
  top->addWidget(CommentMemo);
  top->addLayout(buttons);
  // The dialog follows its size hint, so it shrinks or grows when ShowMode or the Key Variable box
  // hides or shows widgets.
  top->setSizeConstraint(QLayout::SetFixedSize);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // Ticking the box loads the variable's key-variable comment over whatever the memo holds, then
  // shows the memo and moves the focus there. Unticking only hides the memo; its text stays.
  connect(KeyVarBox, &QCheckBox::toggled, this, [this](bool on) {
    choices_.KeyVar = on;
    if (on)
      CommentMemo->setPlainText(
          ToQString(KeyVarCommentText(state_.Request.VarNo)));
    CommentMemo->setVisible(on);
    if (on) CommentMemo->setFocus();
  });
  // Rows match View.Picks one to one, and the row is -1 when nothing is current. Each move
  // replaces the memo's text with the comment of the newly picked variable.
  connect(PickList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0 || row >= static_cast<int>(state_.View.Picks.size())) return;
    choices_.PickedVarNo =
        state_.View.Picks[static_cast<std::size_t>(row)].second;
    CommentMemo->setPlainText(ToQString(PickerComment(choices_.PickedVarNo)));
  });
  // Once the text contains a tab character, further presses of Tab leave the memo instead of
  // inserting another.
  connect(CommentMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (CommentMemo->toPlainText().contains(QLatin1Char('\t')))
      CommentMemo->setTabChangesFocus(true);
  });
  // Runs after the connections because the picker's first row is selected here, and its handler
  // must fill PickedVarNo and the comment.
  ShowMode();
}

void TFormatSolnDlg::BuildFormatGroup() {
  FormatGroup = new QGroupBox(this);
  auto* grid = new QGridLayout(FormatGroup);
  FormatLabel = new QLabel(QStringLiteral("Format"), FormatGroup);
  StyleBox = new QComboBox(FormatGroup);
  StyleBox->setObjectName(QStringLiteral("StyleBox"));
  for (const DecStyle s : kStyleItems)
    StyleBox->addItem(ToQString(DecStyleItemText(s)));
  DigitBox = new QComboBox(FormatGroup);
  DigitBox->setObjectName(QStringLiteral("DigitBox"));
  HighlightBox = new QComboBox(FormatGroup);
  HighlightBox->setObjectName(QStringLiteral("HighlightBox"));
  for (const std::string_view item : kHiliteItems)
    HighlightBox->addItem(ToQString(item));
  FontColourBox = ColourBox(FormatGroup, "FontColourBox", FCIndexToColor);
  BackColourBox = ColourBox(FormatGroup, "BackColourBox", BCIndexToColor);
  ComplexBox = new QComboBox(FormatGroup);
  ComplexBox->setObjectName(QStringLiteral("ComplexBox"));
  ComplexBox->addItems({QStringLiteral("Retangular"),
                        QStringLiteral("Polar (deg)"),
                        QStringLiteral("Polar (rad)")});
  grid->addWidget(FormatLabel, 0, 0);
  grid->addWidget(StyleBox, 0, 1);
  grid->addWidget(DigitBox, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Highlight"), FormatGroup), 1, 0);
  grid->addWidget(HighlightBox, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Colours"), FormatGroup), 2, 0);
  grid->addWidget(FontColourBox, 2, 1);
  grid->addWidget(BackColourBox, 2, 2);
  BuildUnits();
  grid->addWidget(new QLabel(QStringLiteral("Units:"), FormatGroup), 3, 0);
  grid->addWidget(UnitsEdit, 3, 1, 1, 2);
  grid->addWidget(AltUnitsLabel, 4, 0);
  grid->addWidget(AltUnitsEdit, 4, 1, 1, 2);
  grid->addWidget(ComplexBox, 5, 1, 1, 2);

  // The activated signal comes from the user's choice only, not from setCurrentIndex, so
  // UpdateControls can set the boxes without re-entering these handlers. The range test also
  // ignores the extra string item that UpdateControls may append after kStyleItems.
  connect(StyleBox, &QComboBox::activated, this, [this](int i) {
    if (i < 0 || i >= static_cast<int>(std::size(kStyleItems))) return;
    choices_.Form.Style = kStyleItems[i];
    UpdateControls();
  });
  // What a digit item means depends on the style, so the index is converted with the style in
  // force at that moment.
  connect(DigitBox, &QComboBox::activated, this, [this](int i) {
    choices_.Form.Digits = DigitsOfItem(choices_.Form.Style, i);
  });
  // The highlight can change which controls apply, but not their items, so only the enabling is
  // refreshed.
  connect(HighlightBox, &QComboBox::activated, this, [this](int i) {
    choices_.Hilite = HiliteOfItem(i);
    UpdateEnabling();
  });
  connect(FontColourBox, &QComboBox::activated, this,
          [this](int i) { choices_.FC = i; });
  connect(BackColourBox, &QComboBox::activated, this,
          [this](int i) { choices_.BC = i; });
  connect(ComplexBox, &QComboBox::activated, this,
          [this](int i) { choices_.CS = i; });
}

void TFormatSolnDlg::BuildUnits() {
  UnitsEdit = new QLineEdit(FormatGroup);
  UnitsEdit->setObjectName(QStringLiteral("UnitsEdit"));
  AltUnitsLabel = new QLabel(QStringLiteral("Alternate units:"), FormatGroup);
  AltUnitsEdit = new QLineEdit(FormatGroup);
  AltUnitsEdit->setObjectName(QStringLiteral("AltUnitsEdit"));
  // One menu serves both unit fields; UnitsListClick asks it which of them is to receive the
  // chosen unit.
  popup_ = new UnitsEditPopup(this, UnitsEdit, AltUnitsEdit,
                              [this] { UnitsListClick(); });
  UnitsPopup = popup_->Menu();
}

void TFormatSolnDlg::UnitsListClick() {
  // With the dialog at (100, 200) and a group 300 wide, the editor is placed at (100 + 300 + 5,
  // 200 - 36) = (405, 164).
  const QPoint at(x() + FormatGroup->width() + kUnitsDlgGap,
                  y() - kUnitsDlgRise);
  std::optional<std::string> units;
  // When set, the hook replaces the built-in editor and receives the wanted position.
  if (ChooseUnits) {
    units = ChooseUnits(at);
  } else {
    TSelUnitsDlg dlg(this);
    QRect r(at, dlg.size());
    if (const QScreen* s = screen()) {
      const QRect avail = s->availableGeometry();
      // Right and bottom are limited first, left and top last, so an editor larger than the screen
      // keeps its top left corner in view. For example, 400 pixels at x 1700 on a screen ending at
      // 1919 has its right edge at 2099 and moves to x 1520.
      r.moveRight(std::min(r.right(), avail.right()));
      r.moveBottom(std::min(r.bottom(), avail.bottom()));
      r.moveLeft(std::max(r.left(), avail.left()));
      r.moveTop(std::max(r.top(), avail.top()));
    }
    dlg.move(r.topLeft());
    if (dlg.exec() == Accepted) units = dlg.Units;
  }
  // No value means cancelled and leaves the field as it was; an empty string is a value and clears
  // it.
  if (!units) return;
  popup_->Target()->setText(ToQString(*units));
}

void TFormatSolnDlg::ShowMode() {
  const SolutionFormatView& v = state_.View;
  const bool picker = v.Mode == SolutionFormatMode::KeyVarPicker;
  const bool text = v.Mode == SolutionFormatMode::KeyVarText;
  // The format group belongs to neither the picker nor the text editor, and both return early
  // below, before the format widgets are filled.
  FormatGroup->setVisible(!picker && !text);
  PickList->setVisible(picker);
  KeyVarBox->setVisible(v.KeyVarBoxShown && !picker && !text);
  CommentMemo->setVisible(picker || v.CommentShown);
  // Only the text editor takes Tab as a character, and then only if the view does not ask for
  // focus movement.
  CommentMemo->setTabChangesFocus(!text || v.TabMovesFocus);
  CommentMemo->setPlainText(ToQString(choices_.Comment));
  if (picker) {
    for (const auto& pick : v.Picks) PickList->addItem(ToQString(pick.first));
    // With no variables to offer, OK stays disabled. Otherwise selecting row 0 fires the row
    // handler, which replaces the comment set above.
    OKBtn->setEnabled(!v.Picks.empty());
    if (!v.Picks.empty()) PickList->setCurrentRow(0);
    PickList->setFocus();
    return;
  }
  if (text) {
    CommentMemo->setFocus();
    return;
  }
  {
    // Without the blocker, ticking the box here would run its handler, overwriting the comment
    // just set and moving the focus to the memo.
    const QSignalBlocker block(KeyVarBox);
    KeyVarBox->setChecked(choices_.KeyVar);
  }
  UnitsEdit->setText(ToQString(choices_.Units));
  AltUnitsEdit->setText(ToQString(choices_.AltUnits));
  // Complex mode reuses the alternate-units row: its label names ComplexBox, and the text field is
  // hidden. Otherwise ComplexBox is hidden instead.
  if (v.ComplexMode) {
    AltUnitsEdit->hide();
    AltUnitsLabel->setText(QStringLiteral("Complex:"));
  } else {
    ComplexBox->hide();
    AltUnitsLabel->setStyleSheet(QStringLiteral("color: rgb(114,56,56)"));
    AltUnitsEdit->setStyleSheet(QStringLiteral("color: rgb(114,56,56)"));
  }
  ComplexBox->setCurrentIndex(choices_.CS);
  // The clamp affects only what is shown: a colour number of 12 displays the last item, 9, while
  // choices_ keeps 12 until the user picks another.
  FontColourBox->setCurrentIndex(std::clamp(choices_.FC, 0, kColourItems - 1));
  BackColourBox->setCurrentIndex(std::clamp(choices_.BC, 0, kColourItems - 1));
  UpdateControls();
  if (choices_.Form.Style == DecStyle::StrVar)
    HighlightBox->setFocus();
  else
    UnitsEdit->setFocus();
}

// Brings the boxes in line with choices_. The digit list is rebuilt because its items depend on
// the style, and the stored digits are then mapped to an index in the new list.
void TFormatSolnDlg::UpdateControls() {
  HighlightBox->setCurrentIndex(HiliteItem(choices_.Hilite));
  const DecStyle style = choices_.Form.Style;
  const std::vector<std::string> items = DigitItems(style);
  DigitBox->clear();
  for (const std::string& item : items) DigitBox->addItem(ToQString(item));
  DigitBox->setFixedWidth(style == DecStyle::TimeForm ? kTimeDigitWidth
                                                      : kOtherDigitWidth);
  DigitBox->setCurrentIndex(DigitIndex(style, choices_.Form.Digits));
  const int index = StyleIndex(style);
  if (style == DecStyle::StrVar) {
    // The string item is not among the fixed styles and is appended on demand. This method runs
    // repeatedly, so the count test keeps it from being added twice.
    if (StyleBox->count() == static_cast<int>(std::size(kStyleItems)))
      StyleBox->addItem(ToQString(DecStyleItemText(DecStyle::StrVar)));
    StyleBox->setCurrentIndex(StyleBox->count() - 1);
  } else {
    StyleBox->setCurrentIndex(index);
  }
  UpdateEnabling();
}

// The enabling is worked out from choices_, so a handler must store its new value before calling
// this.
void TFormatSolnDlg::UpdateEnabling() {
  const SolutionFormatEnabling e =
      FormatControlsEnabled(choices_, state_.View.ComplexMode);
  FormatLabel->setEnabled(choices_.Hilite != kHiliteHidden);
  StyleBox->setEnabled(e.Style);
  DigitBox->setEnabled(e.Digits);
  DigitBox->setVisible(e.DigitsShown);
  ComplexBox->setEnabled(e.Complex);
  UnitsEdit->setEnabled(e.Units);
  AltUnitsEdit->setEnabled(e.Units);
  AltUnitsLabel->setEnabled(e.Units);
}

SolutionFormatChoices TFormatSolnDlg::Collected() const {
  SolutionFormatChoices c = choices_;
  c.Units = FromQString(UnitsEdit->text());
  // The alternate field is hidden in complex mode, so any text left in it is not passed on.
  c.AltUnits = state_.View.ComplexMode ? std::string()
                                       : FromQString(AltUnitsEdit->text());
  // The text editor always stands for a key variable, although its box is hidden. isHidden tests
  // the box's own state, so the answer holds even while the dialog itself is not on screen.
  c.KeyVar = state_.View.Mode == SolutionFormatMode::KeyVarText ||
             (!KeyVarBox->isHidden() && KeyVarBox->isChecked());
  c.Comment = FromQString(CommentMemo->toPlainText());
  return c;
}

// Works on the collected copy and leaves choices_ as it is, so after a refusal the user can
// correct the fields and press OK again.
void TFormatSolnDlg::OKClick() {
  const SolutionFormatChoices c = Collected();
  const SolutionFormatOutcome outcome = ApplySolutionFormat(state_, c, backup_);
  // Refused units put the focus in the alternate field; OK with nothing picked just leaves the
  // dialog open.
  if (outcome == SolutionFormatOutcome::UnitsRefused) {
    AltUnitsEdit->setFocus();
    return;
  }
  if (outcome == SolutionFormatOutcome::NothingPicked) return;
  if (c.Units.empty()) AltUnitsEdit->clear();
  accept();
}

}  // namespace kyv
