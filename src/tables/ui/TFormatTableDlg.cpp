// TFormatTableDlg.cpp - the table column format dialog's widgets over
// ColumnFormat.
#include "tables/ui/TFormatTableDlg.h"

#include "platform/ui/QtText.h"
#include "solution/DisplayFormat.h"
#include "solution/ui/TSelUnitsDlg.h"
#include "solution/ui/UnitsEditPopup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <QColor>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace kyv {

// Lets the user set the title, units, number format, colour, width and position of a table column,
// and shows its statistics. The constructor builds the groups, lays them out and ends with
// FormActivate, which loads the widgets from fields_ and hides what layout_ rules out. While the
// dialog is open, style and digit choices go to form_; the other entries stay in their widgets
// until OKBtnClick gathers them all for ApplyColumnFormat. RunFormatTableDlg wraps construction,
// the modal loop and the result, which is kept in result_ rather than taken from the dialog code.
static constexpr int kFormatTableHelpContext = 171;
// Delete ends the dialog with this code.
static constexpr int kDeleteCode = 2;
static constexpr char kAltUnitsColour[] = "color: rgb(114,56,56)";
// The colour box writes each name this far in from the item's left edge.
static constexpr int kColourNameIndent = 15;  // [px]

// The colour list's items: the colour, its name in black and a white
// frame, selected or not.
class ColourItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Draws the whole item itself and ignores the selected state, so a highlight does not hide the
  // colour. The painter is shared with the view, so save and restore keep this pen, font and brush
  // from reaching other items.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, index.data(Qt::BackgroundRole).value<QColor>());
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    painter->drawText(r.adjusted(kColourNameIndent, 1, 0, 0),
                      Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString().trimmed());
    painter->setPen(Qt::white);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the frame is
    // reduced by 1 to stay inside: an item 100 by 18 is drawn with 99 by 17.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->restore();
  }
  // Room for the name one pixel down and the frame below it.
  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
  }
};

static QLabel* ValueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(120);
  return label;
}

TFormatTableDlg::TFormatTableDlg(QWidget* parent, ColumnFormatFields& fields)
    : TDlgForm(parent, kFormatTableHelpContext),
      fields_(fields),
      form_(fields.Form),
      layout_(ColumnFormatLayoutOf(fields)) {
  setObjectName(QStringLiteral("FormatTableDlg"));
  // The first three create the groups that the layouts below place. BuildUnitsPopup needs the two
  // units edits, so it must come after BuildHeader.
  BuildHeader();
  BuildFormat();
  BuildStatistics();
  BuildUnitsPopup();
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
  DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(DeleteBtn);
  buttons->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(FormatGroup);
  right->addWidget(PositionGroup);
  right->addStretch();
  auto* groups = new QHBoxLayout;
  groups->addWidget(HeaderGroup);
  groups->addLayout(right);
  auto* top = new QVBoxLayout(this);
  top->addLayout(groups);
  top->addWidget(StatsGroup);
  top->addLayout(buttons);
  // Ties the dialog to its size hint, so it shrinks when FormActivate hides groups, and the user
  // cannot resize it.
  top->setSizeConstraint(QLayout::SetFixedSize);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
  FormActivate();
}

void TFormatTableDlg::BuildHeader() {
  HeaderGroup = new QGroupBox(QStringLiteral("Column Header"), this);
  HeaderGroup->setObjectName(QStringLiteral("HeaderGroup"));
  auto* grid = new QGridLayout(HeaderGroup);
  TitleEdit = new QLineEdit(HeaderGroup);
  TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
  UnitsEdit = new QLineEdit(HeaderGroup);
  UnitsEdit->setObjectName(QStringLiteral("UnitsEdit"));
  AltUnitsLabel = new QLabel(QStringLiteral("Alternate units:"), HeaderGroup);
  AltUnitsEdit = new QLineEdit(HeaderGroup);
  AltUnitsEdit->setObjectName(QStringLiteral("AltUnitsEdit"));
  ShowAltBox = new QCheckBox(QStringLiteral("Show values in alternate units"),
                             HeaderGroup);
  ShowAltBox->setObjectName(QStringLiteral("ShowAltBox"));
  for (QWidget* w : std::initializer_list<QWidget*>{AltUnitsLabel, AltUnitsEdit,
                                                    ShowAltBox})
    w->setStyleSheet(QString::fromLatin1(kAltUnitsColour));
  grid->addWidget(new QLabel(QStringLiteral("Title:"), HeaderGroup), 0, 0);
  grid->addWidget(TitleEdit, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Units:"), HeaderGroup), 1, 0);
  grid->addWidget(UnitsEdit, 1, 1);
  grid->addWidget(AltUnitsLabel, 2, 0);
  grid->addWidget(AltUnitsEdit, 2, 1);
  grid->addWidget(ShowAltBox, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
}

void TFormatTableDlg::BuildFormat() {
  FormatGroup = new QGroupBox(QStringLiteral("Format"), this);
  FormatGroup->setObjectName(QStringLiteral("FormatGroup"));
  auto* grid = new QGridLayout(FormatGroup);
  StyleBox = new QComboBox(FormatGroup);
  StyleBox->setObjectName(QStringLiteral("StyleBox"));
  DigitLabel = new QLabel(QStringLiteral("Digits"), FormatGroup);
  DigitBox = new QComboBox(FormatGroup);
  DigitBox->setObjectName(QStringLiteral("DigitBox"));
  ColorBox = new QComboBox(FormatGroup);
  ColorBox->setObjectName(QStringLiteral("ColorBox"));
  ColorBox->setItemDelegate(new ColourItemDelegate(ColorBox));
  for (const ColumnColour& c : kColumnColours) {
    // In the closed box, which the delegate does not draw, spaces stand in for the pixel indent:
    // 15 / 4 gives 3 of them. The delegate trims them off again.
    ColorBox->addItem(QString(kColourNameIndent / 4, QLatin1Char(' ')) +
                      QString::fromLatin1(c.Name));
    const int i = ColorBox->count() - 1;
    ColorBox->setItemData(i, QColor(c.Red, c.Green, c.Blue),
                          Qt::BackgroundRole);
    ColorBox->setItemData(i, QColor(Qt::black), Qt::ForegroundRole);
  }
  WidthSpin = new QSpinBox(FormatGroup);
  WidthSpin->setObjectName(QStringLiteral("WidthSpin"));
  WidthSpin->setRange(kMinColumnWidth, kMaxColumnWidth);
  grid->addWidget(StyleBox, 0, 0);
  grid->addWidget(DigitLabel, 0, 1);
  grid->addWidget(DigitBox, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Background:"), FormatGroup), 1,
                  0);
  grid->addWidget(ColorBox, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Width:"), FormatGroup), 2, 0);
  grid->addWidget(WidthSpin, 2, 1, 1, 2);

  PositionGroup = new QGroupBox(QStringLiteral("Position"), this);
  PositionGroup->setObjectName(QStringLiteral("PositionGroup"));
  auto* position = new QHBoxLayout(PositionGroup);
  PositionSpin = new QSpinBox(PositionGroup);
  PositionSpin->setObjectName(QStringLiteral("PositionSpin"));
  position->addWidget(new QLabel(QStringLiteral("Column:"), PositionGroup));
  position->addWidget(PositionSpin);
  position->addStretch();

  // activated fires only on a choice by the user, so filling the boxes in code does not run this
  // handler or the next.
  connect(StyleBox, &QComboBox::activated, this,
          [this](int i) { StyleBoxChange(i); });
  connect(DigitBox, &QComboBox::activated, this, [this](int i) {
    form_.Digits = ColumnDigitsOfItem(form_.Style, i);
  });
  // currentIndexChanged also fires for a change made in code. The delegate colours only the list,
  // so the closed box takes its colour from this style sheet.
  connect(ColorBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    const QColor c = ColorBox->itemData(i, Qt::BackgroundRole).value<QColor>();
    ColorBox->setStyleSheet(
        QStringLiteral("QComboBox { background-color: %1; color: black; }")
            .arg(c.name()));
  });
}

void TFormatTableDlg::BuildStatistics() {
  StatsGroup = new QGroupBox(QStringLiteral("Statistics"), this);
  StatsGroup->setObjectName(QStringLiteral("StatsGroup"));
  auto* grid = new QGridLayout(StatsGroup);
  SumText = ValueLabel(StatsGroup, "SumText");
  AverageText = ValueLabel(StatsGroup, "AverageText");
  StdDevText = ValueLabel(StatsGroup, "StdDevText");
  MinimumText = ValueLabel(StatsGroup, "MinimumText");
  MaximumText = ValueLabel(StatsGroup, "MaximumText");
  // Each caption sits at its row and col, with the value one column to the right: Minimum at 0, 2
  // puts MinimumText at 0, 3.
  const struct {
    const char* caption;
    QLabel* value;
    int row, col;
  } items[] = {{"Sum:", SumText, 0, 0},
               {"Average:", AverageText, 1, 0},
               {"Std. Dev:", StdDevText, 2, 0},
               {"Minimum:", MinimumText, 0, 2},
               {"Maximum:", MaximumText, 1, 2}};
  for (const auto& item : items) {
    grid->addWidget(new QLabel(QString::fromLatin1(item.caption), StatsGroup),
                    item.row, item.col);
    grid->addWidget(item.value, item.row, item.col + 1);
  }
}

void TFormatTableDlg::BuildUnitsPopup() {
  popup_ = new UnitsEditPopup(this, UnitsEdit, AltUnitsEdit,
                              [this] { UnitsListClick(); });
  UnitsPopup = popup_->Menu();
}

void TFormatTableDlg::UnitsListClick() {
  std::optional<std::string> units;
  // When set, ChooseUnits takes the place of the dialog. Either way, no value means that nothing
  // was chosen, and the edit keeps its text.
  if (ChooseUnits) {
    units = ChooseUnits();
  } else {
    TSelUnitsDlg dlg(this);
    dlg.move(x() + width() + 5, y());
    if (dlg.exec() == Accepted) units = dlg.Units;
  }
  if (!units) return;
  popup_->Target()->setText(ToQString(*units));
}

// Meant for one run per dialog: the style items are added without clearing StyleBox, so a second
// call would list them twice.
void TFormatTableDlg::FormActivate() {
  setWindowTitle(ToQString(ColumnFormatCaption(fields_)));
  TitleEdit->setEnabled(layout_.TitleEditable);
  DeleteBtn->setVisible(layout_.DeleteShown);
  for (const DecStyle s : kColumnStyleItems) {
    // StyleBox indexes are used to look up kColumnStyleItems, so the items must keep that array's
    // order. Leaving StrVar out keeps the indexes right only for the items before it.
    if (s == DecStyle::StrVar && !layout_.OffersString) continue;
    StyleBox->addItem(ToQString(DecStyleItemText(s)));
  }
  TitleEdit->setText(ToQString(fields_.TitleStr));
  UnitsEdit->setText(ToQString(fields_.UnitStr));
  if (layout_.AltUnitsShown) {
    AltUnitsEdit->setText(ToQString(fields_.AltUnitStr));
    // ShowAltUnits counts only with an alternate unit to show, so the box starts unticked when
    // AltUnitStr is empty.
    ShowAltBox->setChecked(!fields_.AltUnitStr.empty() &&
                           fields_.ShowAltUnits);
  } else {
    // The hidden edit is still read by OKBtnClick, so it is emptied here to give an empty
    // AltUnits.
    AltUnitsEdit->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{
             AltUnitsLabel, AltUnitsEdit, ShowAltBox})
      w->hide();
  }
  // Also selects the current style, so StyleBox must have its items by now.
  FillDigitBox();
  PositionSpin->setRange(1, layout_.MaxPosition);
  PositionSpin->setValue(fields_.ColNo);
  WidthSpin->setValue(fields_.ColWidth);
  // A stored index outside the colour table is moved to the nearest end: -1 becomes 0.
  ColorBox->setCurrentIndex(std::clamp(
      fields_.BackColorIndex, 0,
      static_cast<std::int32_t>(std::size(kColumnColours)) - 1));
  fields_.HoldForm = fields_.Form;
  ShowExample();
  HeaderGroup->setVisible(layout_.HeaderAndPosition);
  PositionGroup->setVisible(layout_.HeaderAndPosition);
  StatsGroup->setVisible(layout_.HeaderAndPosition);
  // A locked title cannot be edited, so typing starts in the units instead.
  QLineEdit* first = layout_.TitleEditable ? TitleEdit : UnitsEdit;
  first->setFocus();
  first->selectAll();
}

void TFormatTableDlg::FillDigitBox() {
  const QSignalBlocker block(DigitBox);
  DigitBox->clear();
  for (const std::string& item : ColumnDigitItems(form_.Style))
    DigitBox->addItem(ToQString(item));
  DigitBox->setCurrentIndex(ColumnDigitIndex(form_));
  const int n = StyleBox->count();
  int selected = -1;  // NoShow selects nothing
  // Only the items really in StyleBox are compared, so a style left out of the box also ends at
  // -1, and no index beyond its count is selected.
  for (int i = 0; i < n; ++i)
    if (kColumnStyleItems[i] == form_.Style) selected = i;
  StyleBox->setCurrentIndex(selected);
}

// Refreshes what depends on form_ but takes no input itself: the example in the group caption, the
// enabled state of the style and digit boxes, and the statistics texts.
void TFormatTableDlg::ShowExample() {
  FormatGroup->setTitle(ToQString(ColumnExampleCaption(form_, fields_.V)));
  StyleBox->setEnabled(StyleBoxEnabled(fields_.TN, form_.Style));
  const bool digits = StyleUsesDigits(form_.Style);
  DigitBox->setEnabled(digits);
  DigitLabel->setEnabled(digits);
  const ColumnStatisticsTexts t =
      ColumnStatisticsTextsOf(fields_.TN, fields_.ColNo, form_);
  SumText->setText(ToQString(t.Sum));
  AverageText->setText(ToQString(t.Average));
  StdDevText->setText(ToQString(t.StdDev));
  MinimumText->setText(ToQString(t.Minimum));
  MaximumText->setText(ToQString(t.Maximum));
}

void TFormatTableDlg::StyleBoxChange(int index) {
  // The check keeps the index inside kColumnStyleItems before it is used there.
  if (index < 0 || index >= static_cast<int>(std::size(kColumnStyleItems)))
    return;
  // The style is chosen first, since FillDigitBox then builds the digit items from form_.Style.
  const bool digits =
      ChooseColumnStyle(form_, kColumnStyleItems[index], fields_.TN);
  DigitBox->setEnabled(digits);
  DigitLabel->setEnabled(digits);
  FillDigitBox();
}

void TFormatTableDlg::OKBtnClick() {
  ColumnFormatChoices c;
  c.Title = FromQString(TitleEdit->text());
  c.Units = FromQString(UnitsEdit->text());
  c.AltUnits = FromQString(AltUnitsEdit->text());
  c.ShowAltUnits = ShowAltBox->isChecked();
  c.Form = form_;
  c.Form.Digits = ColumnDigitsOfItem(form_.Style, DigitBox->currentIndex());
  c.Position = PositionSpin->value();
  c.Width = WidthSpin->value();
  c.BackColorIndex = ColorBox->currentIndex();
  // Refused units leave the dialog open with the alternate units selected for correction, and
  // result_ is not set. Any other outcome closes it as OK.
  if (ApplyColumnFormat(fields_, c) == ColumnFormatOutcome::UnitsRefused) {
    AltUnitsEdit->setFocus();
    AltUnitsEdit->selectAll();
    return;
  }
  result_ = ColumnFormatResult::OK;
  accept();
}

// No column is removed here: an undo copy is kept if the caller supplied KeepUndoCopy, then Delete
// is reported for the caller to act on.
void TFormatTableDlg::DeleteClick() {
  if (fields_.KeepUndoCopy) fields_.KeepUndoCopy();
  result_ = ColumnFormatResult::Delete;
  done(kDeleteCode);
}

ColumnFormatResult RunFormatTableDlg(QWidget* parent,
                                     ColumnFormatFields& fields) {
  // The code from exec is ignored; after Cancel or the close button, Result gives the value
  // result_ started with.
  TFormatTableDlg dlg(parent, fields);
  dlg.exec();
  return dlg.Result();
}

}  // namespace kyv
