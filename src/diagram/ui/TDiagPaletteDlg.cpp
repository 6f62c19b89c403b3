// TDiagPaletteDlg.cpp - the figure palette's dialog.
#include "diagram/ui/TDiagPaletteDlg.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string_view>

#include "platform/ui/QtText.h"
#include "plots/render/PlotPictures.h"

namespace kyv {

namespace {

// Lets the user pick one picture file from a set of folders and hands its bytes to the caller.
// Choosing a folder runs FormActivate(), which collects its files and resets the scroll bar;
// moving the bar runs PictureScrolled(), and both end in ShowPicture(). palette_no_ indexes
// palette_list_, and shown_ holds the loaded picture, null when nothing can be pasted.
// ChosenPicture() reads these three, so it answers for whatever is on the panel at that moment.
constexpr int kPanelSide = 200;  // [px]
constexpr int kComboWidth = 335;

// A file that does not open gives an empty vector, the same result as an empty file.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  return {all.begin(), all.end()};
}

}  // namespace

TDiagPaletteDlg::TDiagPaletteDlg(QWidget* parent,
                                 const std::vector<std::filesystem::path>& roots)
    : TDlgForm(parent), folders_(ReadPaletteFolders(roots)) {
  setObjectName(QStringLiteral("DiagPaletteDlg"));
  setWindowTitle(QStringLiteral("Select Figure from Palette"));
  QFont bold(QStringLiteral("Tahoma"));
  bold.setBold(true);
  setFont(bold);
  auto* layout = new QVBoxLayout(this);
  FolderBox = new QComboBox(this);
  FolderBox->setObjectName(QStringLiteral("FolderBox"));
  FolderBox->setFixedWidth(kComboWidth);
  for (const std::string& caption : folders_.Captions)
    FolderBox->addItem(ToQString(caption));
  layout->addWidget(FolderBox);
  PaletteItem = new QLabel(this);
  PaletteItem->setObjectName(QStringLiteral("PaletteItem"));
  PaletteItem->setFixedSize(kPanelSide, kPanelSide);
  PaletteItem->setAlignment(Qt::AlignCenter);
  PaletteItem->setAutoFillBackground(true);
  QPalette white = PaletteItem->palette();
  white.setColor(QPalette::Window, Qt::white);
  PaletteItem->setPalette(white);
  layout->addWidget(PaletteItem, 0, Qt::AlignHCenter);
  PictureScroll = new QScrollBar(Qt::Horizontal, this);
  PictureScroll->setObjectName(QStringLiteral("PictureScroll"));
  PictureScroll->setFixedWidth(kPanelSide);
  layout->addWidget(PictureScroll, 0, Qt::AlignHCenter);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QStringLiteral("Paste"), QDialogButtonBox::AcceptRole);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // activated comes only from the user's choice, not from setCurrentIndex(), so the constructor
  // has to call FormActivate() itself.
  connect(FolderBox, &QComboBox::activated, this, [this](int) { FormActivate(); });
  connect(PictureScroll, &QScrollBar::valueChanged, this,
          [this](int position) { PictureScrolled(position); });
  FolderBox->setCurrentIndex(0);
  FormActivate();
}

void TDiagPaletteDlg::FormActivate() {
  palette_no_ = 0;
  // An empty combo box reports -1, which the cast would turn into a huge index.
  const int choice = std::max(FolderBox->currentIndex(), 0);
  palette_list_ = PaletteFiles(folders_, static_cast<std::size_t>(choice));
  if (palette_list_.empty()) {
    QPixmap none(PaletteItem->size());
    none.fill(Qt::white);
    QPainter p(&none);
    QFont f = font();
    f.setPointSize(12);
    p.setFont(f);
    p.drawText(25, 50, ToQString(kPaletteNoFiles));
    p.end();
    PaletteItem->setPixmap(none);
    // The null image makes ChosenPicture() return an empty result for this folder.
    shown_ = QImage();
    PictureScroll->hide();
    OKBtn->setEnabled(false);
    return;
  }
  // Without the blocker setRange() and setValue() could run PictureScrolled() and load a picture
  // before the explicit ShowPicture() below. That call stays necessary: a bar already at 0 would
  // send no signal.
  const QSignalBlocker quiet(PictureScroll);
  // Positions are list indexes: five files give 0 to 4.
  PictureScroll->setRange(0, static_cast<int>(palette_list_.size()) - 1);
  PictureScroll->setValue(0);
  PictureScroll->show();
  ShowPicture();
}

void TDiagPaletteDlg::PictureScrolled(int position) {
  if (position < 0 || position >= static_cast<int>(palette_list_.size())) return;
  palette_no_ = position;
  ShowPicture();
}

// Needs a non-empty palette_list_ with palette_no_ inside it; both callers see to that first.
void TDiagPaletteDlg::ShowPicture() {
  const auto& file = palette_list_[static_cast<std::size_t>(palette_no_)];
  shown_ = QImage(QString::fromStdString(file.string()));
  if (shown_.isNull()) {
    // A damaged file: the placeholder, and nothing to paste.
    PaletteItem->setText(ToQString(kPicturePlaceholderLabel));
    OKBtn->setEnabled(false);
    return;
  }
  // Only the panel's copy is scaled, so a 400 x 300 picture appears as 200 x 150 while shown_
  // keeps the full size for ChosenPicture().
  PaletteItem->setPixmap(QPixmap::fromImage(shown_.scaled(
      PaletteItem->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  OKBtn->setEnabled(true);
}

TDiagPaletteDlg::Chosen TDiagPaletteDlg::ChosenPicture() const {
  Chosen c;
  if (shown_.isNull() || palette_list_.empty()) return c;
  c.bytes = FileBytes(palette_list_[static_cast<std::size_t>(palette_no_)]);
  // An unreadable file yields no bytes and is also tested here; the image already in memory can
  // then still supply the PNG.
  if (PictureKindOf(c.bytes) == PictureKind::Unknown) {
    // Kinds the painters do not read (a bitmap) go in as PNG.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!shown_.save(&buffer, "PNG")) return {};
    c.bytes.assign(png.begin(), png.end());
  }
  c.width = shown_.width();
  c.height = shown_.height();
  return c;
}

}  // namespace kyv
