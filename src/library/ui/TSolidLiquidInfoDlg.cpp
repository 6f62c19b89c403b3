// TSolidLiquidInfoDlg.cpp - the solid and liquid information dialog.
#include "library/ui/TSolidLiquidInfoDlg.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/dialogs/HelpTopics.h"
#include "core/model/Globals.h"
#include "core/ui/TAddHelpDlg.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Shows the data of one substance as a table that is sized to fit its rows, with buttons for
// references and help. The caller sets PropertyName before showing the dialog; the show event then
// reads info_ for that name and rebuilds the grid from it. The references are drawn from the same
// info_, so they belong to the table last read.
static constexpr int kSolidLiquidInfoDlgClientWidth = 791;
static constexpr int kSolidLiquidInfoDlgColumnWidth = 160;
static constexpr int kHeadingRowHeight = 40;  // at 96 dpi

TSolidLiquidInfoDlg::TSolidLiquidInfoDlg(QWidget* parent)
    : TDlgForm(parent, kIncompressibleHelpContext) {
  setWindowTitle(ToQString(kSolidLiquidCaption));
  grid_ = new QTableWidget(0, 4, this);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setFocusPolicy(Qt::NoFocus);
  // The scroll bars can stay off because ShowGrid makes the grid as high as its rows.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  done_ = new QPushButton(QStringLiteral("Done"), this);
  reference_ = new QPushButton(QStringLiteral("References"), this);
  help_ = new QPushButton(QStringLiteral("Help"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {done_, reference_, help_}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->addWidget(grid_);
  column->addLayout(buttons);
  connect(done_, &QPushButton::clicked, this, [this] { reject(); });
  connect(reference_, &QPushButton::clicked, this,
          [this] { ReferenceBtnClick(); });
  connect(help_, &QPushButton::clicked, this, [this] { ShowHelp(); });
  // The default runs the viewer modally; the owner can put another function here.
  ShowViewer = [](TAddHelpDlg& viewer) { viewer.exec(); };
  // info_ is still empty at this point, so only the heading row appears.
  ShowGrid();
}

void TSolidLiquidInfoDlg::showEvent(QShowEvent* event) {
  FormActivate();
  TDlgForm::showEvent(event);
}

// Reads the name, units and decimal form anew at each show, so a change made since the last one is
// picked up.
void TSolidLiquidInfoDlg::FormActivate() {
  info_ = ReadSolidLiquidInfo(PropertyName, G().UnitInfo, G().MessageDecForm);
  setWindowTitle(ToQString(info_.caption));
  ShowGrid();
}

static QTableWidgetItem* Cell(const std::vector<std::string>& lines,
                              bool bold) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The break goes between lines and not after the last: "a" and "b" give two lines, with no
    // empty third.
    if (i > 0) text += QLatin1Char('\n');
    text += ToQString(lines[i]);
  }
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  if (bold) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
  return item;
}

void TSolidLiquidInfoDlg::ShowGrid() {
  const UnitInfoRec& units = G().UnitInfo;
  grid_->clearContents();
  // One row is added for the heading, so info row i goes into grid row i + 1.
  grid_->setRowCount(1 + static_cast<int>(info_.rows.size()));
  for (int c = 0; c < 4; ++c)
    grid_->setItem(0, c, Cell(SolidLiquidHeading(c, units), true));
  for (std::size_t i = 0; i < info_.rows.size(); ++i) {
    const SolidLiquidRow& r = info_.rows[i];
    const std::string texts[4] = {r.description, r.function, r.lower, r.upper};
    for (int c = 0; c < 4; ++c)
      grid_->setItem(static_cast<int>(i) + 1, c, Cell({texts[c]}, false));
  }
  const double scale = logicalDpiY() / 96.0;
  const int row_height = grid_->verticalHeader()->defaultSectionSize();
  // Adding 0.5 rounds to the nearest pixel: at 115 dpi, 47.9 becomes 48 and not 47.
  grid_->setRowHeight(0, static_cast<int>(kHeadingRowHeight * scale + 0.5));
  for (int c = 1; c < 4; ++c)
    grid_->setColumnWidth(c, kSolidLiquidInfoDlgColumnWidth);
  // The first column takes what the other three leave: 791 - 480 - 8 - 24 = 279, less both frame
  // edges, so 277 with a frame 1 wide.
  grid_->setColumnWidth(0, kSolidLiquidInfoDlgClientWidth -
                               3 * kSolidLiquidInfoDlgColumnWidth - 8 -
                               2 * grid_->frameWidth() - 24);
  // Uses the heading height set above. At 96 dpi, three rows of 30 with a frame of 1 give 40 + 90
  // + 2 = 132.
  const int height = grid_->rowHeight(0) +
                     (grid_->rowCount() - 1) * row_height +
                     2 * grid_->frameWidth();
  grid_->setFixedHeight(height);
  setFixedWidth(kSolidLiquidInfoDlgClientWidth);
  adjustSize();
}

// Shows the general help topic when the substance has no references. Otherwise the viewer is set
// up first and its text is then replaced by the reference lines.
void TSolidLiquidInfoDlg::ReferenceBtnClick() {
  if (!info_.has_references) {
    ShowHelpTopic(kIncompressibleHelpContext);
    return;
  }
  TAddHelpDlg viewer(this);
  viewer.Request.FileName = std::string(kReferenceMarker);
  viewer.Request.FuncName = PropertyName;
  viewer.Request.LibFile = false;
  viewer.SetupWindow();
  viewer.HelpMemo->clear();
  QTextCursor cursor(viewer.HelpMemo->document());
  bool first = true;
  for (const ReferenceLine& line : SolidLiquidReferenceLines(info_)) {
    // A new block starts before each line but the first, which avoids an empty line at the top.
    if (!first) cursor.insertBlock();
    first = false;
    QTextCharFormat format;
    format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(ToQString(line.text), format);
  }
  // The text was written through a separate cursor, so the memo's own one is moved to show the
  // beginning.
  viewer.HelpMemo->moveCursor(QTextCursor::Start);
  if (!viewer.isWindowsHLP) ShowViewer(viewer);
}

}  // namespace kyv
