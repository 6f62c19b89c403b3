// DiagramRunControls.cpp - run-mode combo boxes and track bars over the
// drop-down and slider items of a Diagram window.
#include "diagram/ui/DiagramRunControls.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QSlider>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRecs.h"
#include "diagram/DiagramText.h"
#include "diagram/DropDownEntry.h"
#include "platform/ui/QtText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

namespace {

// Lays real combo boxes and sliders over the drop-down and slider items of one Diagram window.
// Sync compares the form's text list with two maps from record to widget, drops widgets whose
// record went, makes new ones and copies each record's state into its widget. User actions go the
// other way: Choose and Move change the record and then call `changed_`. The syncing_ flag
// separates the two directions, so a widget being filled is not taken for a user's act. Widgets
// can outlast their records for a while, so a stored record pointer is looked up with Live before
// it is followed.
constexpr int kControlHeight = 22;   // [px]
constexpr int kDefaultListWidth = 200;  // [px] before the entries size it

// Drops the map entries whose record is not in `kept` or whose widget has already been destroyed
// (its QPointer is null). Widgets go through deleteLater because this can run inside an event of
// the very widget, as when a focus change leads to Reread and Sync.
template <typename Widget>
void DropVanished(std::map<const DiagramTextRec*, QPointer<Widget>>& widgets,
                  const std::vector<DiagramTextRec*>& kept) {
  for (auto it = widgets.begin(); it != widgets.end();) {
    if (it->second &&
        std::find(kept.begin(), kept.end(), it->first) != kept.end()) {
      ++it;
      continue;
    }
    if (it->second) it->second->deleteLater();
    it = widgets.erase(it);
  }
}

// The item still in the list, or null once it went (its widget waits for
// deletion).
DiagramTextRec* Live(const DiagramTextRec* item) {
  // Only the address is compared, so `item` may point to a record already freed.
  for (const auto& t : DiagramFormState().TextList)
    if (t.get() == item) return t.get();
  return nullptr;
}

// An entry drawn in the display convention of names from `at`.
void FancyEntry(QPainter& painter, QPaintDevice* device,
                const DiagramTextRec& item, std::string_view entry,
                QPoint at) {
  const QtPlotTextMetrics metrics(device);
  PlotCanvas canvas(metrics);
  const DiagramTextTarget target = ScreenTextTarget(item.WindowNo);
  canvas.SetFont(DropDownEntryFont(item, target));
  (void)doFancyDraw(canvas, target, entry, {at.x() + 2, at.y() + 2});
  PlotPainter(painter, /*raster_target=*/true).Replay(canvas.Items());
}

// The delegate and the box ask this at each paint before they follow item_, since a widget waiting
// for deletion can still be painted after its record went. It is false as well for a plain
// drop-down, which Qt then draws itself.
bool Formatted(const DiagramTextRec* item) {
  const DiagramTextRec* t = Live(item);
  return t != nullptr && t->DropDown && t->Justification > 0;
}

// Gives an empty text for an index outside the entries, such as the -1 of a combo box with nothing
// chosen. The view points into the record and lasts only as long as the entry does.
std::string_view EntryOf(const DiagramTextRec& item, int index) {
  const auto& entries = item.DropDown->Items;
  if (index < 0 || index >= static_cast<int>(entries.size())) return {};
  return entries[static_cast<std::size_t>(index)];
}

// The list's rows of a formatted drop-down, each on the item's fill.
class FancyEntryDelegate : public QStyledItemDelegate {
 public:
  FancyEntryDelegate(QObject* parent, const DiagramTextRec* item)
      : QStyledItemDelegate(parent), item_(item) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!Formatted(item_)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const DiagramTextRec& item = *item_;
    painter->save();
    // FillColor keeps red in its lowest byte: 0x0080FF gives red 255, green 128 and blue 0.
    painter->fillRect(option.rect, (option.state & QStyle::State_Selected)
                                       ? option.palette.highlight()
                                       : QBrush(QColor(item.FillColor & 0xFF, (item.FillColor >> 8) & 0xFF,
                                                     (item.FillColor >> 16) & 0xFF)));
    // A row number serves as an entry index because Sync adds one label for each entry, in order.
    FancyEntry(*painter, painter->device(), item, EntryOf(item, index.row()),
               option.rect.topLeft());
    painter->restore();
  }

 private:
  const DiagramTextRec* item_;
};

// The closed list shows the chosen entry formatted too.
class DropDownBox : public QComboBox {
 public:
  DropDownBox(QWidget* parent, const DiagramTextRec* item)
      : QComboBox(parent), item_(item) {
    setItemDelegate(new FancyEntryDelegate(this, item));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!Formatted(item_)) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    // The style draws the frame and the arrow only; the entry's text follows from FancyEntry.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Clipping keeps a long entry off the arrow.
    painter.setClipRect(field);
    FancyEntry(painter, this, *item_, EntryOf(*item_, currentIndex()),
               field.topLeft());
  }

 private:
  const DiagramTextRec* item_;
};

// In development mode the control is only a picture: the window's
// editing takes the presses over it.
void Show(QWidget& control, ItemControlState state) {
  control.setEnabled(state.enabled);
  // The attribute lets presses through to the viewport beneath, where the window's editing
  // happens.
  control.setAttribute(Qt::WA_TransparentForMouseEvents, !state.enabled);
  control.setVisible(state.visible);
}

}  // namespace

DiagramRunControls::DiagramRunControls(QAbstractScrollArea& view,
                                       std::int32_t window_no,
                                       std::function<void()> changed)
    : QObject(&view), view_(view), window_no_(window_no),
      changed_(std::move(changed)) {}

// Null when the item has no combo box or when its box has been destroyed.
QComboBox* DiagramRunControls::DropDownOf(const DiagramTextRec* item) const {
  const auto it = drop_downs_.find(item);
  return it == drop_downs_.end() ? nullptr : it->second.data();
}

QSlider* DiagramRunControls::SliderOf(const DiagramTextRec* item) const {
  const auto it = sliders_.find(item);
  return it == sliders_.end() ? nullptr : it->second.data();
}

void DiagramRunControls::Sync(bool run_mode) {
  // Setting a slider's range or value below emits valueChanged, which would otherwise reach Move
  // as if the user had dragged it.
  syncing_ = true;
  std::vector<DiagramTextRec*> lists;
  std::vector<DiagramTextRec*> sliders;
  for (const auto& t : DiagramFormState().TextList) {
    if (t->WindowNo != window_no_ || t->TextType != DiagTextType::inputvar)
      continue;
    if (t->DropDown) lists.push_back(t.get());
    if (t->Slider) sliders.push_back(t.get());
  }
  // Vanished entries go before the loops below, which reuse a widget found under a record's
  // address.
  DropVanished(drop_downs_, lists);
  DropVanished(sliders_, sliders);
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  for (DiagramTextRec* c : lists) {
    DiagramTextRec& item = *c;
    QComboBox* box = DropDownOf(c);
    if (!box) {
      box = new DropDownBox(view_.viewport(), c);
      box->setObjectName(QStringLiteral("runDropDown"));
      box->installEventFilter(this);
      // The signal `activated` comes from the user's choice and not from setCurrentIndex.
      QObject::connect(box, &QComboBox::activated, this,
                       [this, c](int index) { Choose(c, index); });
      drop_downs_[c] = box;
    }
    const TDropDown& d = *item.DropDown;
    QStringList labels;
    for (const std::string& entry : d.Items)
      labels << ToQString(std::string(DropDownLabel(entry)));
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    // Refilling only on a difference spares the box a reset at each Sync, which also follows
    // paints.
    if (shown != labels) {
      box->clear();
      box->addItems(labels);
    }
    // Set after any refill, because clearing and adding items changes the current index.
    box->setCurrentIndex(d.ItemIndex);
    const int width = item.DropDownWidth > 0 ? item.DropDownWidth
                                             : kDefaultListWidth;
    // The box stands right of the item's label: Left 100, VarNameWidth 60 and Scroll.X 30 put it
    // at x 130.
    box->setGeometry(item.theRect.Left + item.VarNameWidth - w.Scroll.X,
                     item.theRect.Top - w.Scroll.Y, width, kControlHeight);
    Show(*box, ItemControlStateOf(item, run_mode));
  }
  for (DiagramTextRec* c : sliders) {
    DiagramTextRec& item = *c;
    QSlider* bar = SliderOf(c);
    if (!bar) {
      bar = new QSlider(Qt::Horizontal, view_.viewport());
      bar->setObjectName(QStringLiteral("runSlider"));
      bar->setTickPosition(QSlider::NoTicks);
      bar->setSingleStep(1);
      QObject::connect(bar, &QSlider::valueChanged, this,
                       [this, c](int position) { Move(c, position); });
      sliders_[c] = bar;
    }
    const TSlider& s = *item.Slider;
    // The range comes before the value, since a slider pins its value to the range in force: 50
    // would be cut to 10 while the old maximum is 10.
    bar->setRange(s.Min, s.Max);
    bar->setValue(s.Position);
    bar->setGeometry(item.theRect.Left - w.Scroll.X,
                     item.theRect.Top - w.Scroll.Y, s.Width, kControlHeight);
    Show(*bar, ItemControlStateOf(item, run_mode));
  }
  syncing_ = false;
}

void DiagramRunControls::SyncLater() {
  // Requests made while one is waiting are merged into it.
  if (sync_queued_) return;
  sync_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before Sync runs, so a request raised during Sync queues a new pass.
        sync_queued_ = false;
        Sync(InRunMode(DiagramWindowOf(window_no_)));
      },
      Qt::QueuedConnection);
}

bool DiagramRunControls::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (const auto& [item, box] : drop_downs_)
      if (box == watched) {
        Reread(item);
        // The loop must end here: Reread calls Sync, which may add or erase entries of the map
        // being walked.
        break;
      }
  return QObject::eventFilter(watched, event);
}

// The entries file read again when it changed since it was read last.
void DiagramRunControls::Reread(const DiagramTextRec* item) {
  DiagramTextRec* t = Live(item);
  // Without a positive FileNo there is no entries file to read.
  if (t == nullptr || !t->DropDown || t->FileNo <= 0) return;
  ClearError();
  if (!RereadDropDownFile(*t)) {
    // The error is shown once and cleared; the width and the controls are still brought up to date
    // afterwards.
    ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
    ClearError();
  }
  if (const PlotTextMetrics* metrics = DropDownScreenMetrics())
    SettheWidth(*t, *metrics);
  Sync(InRunMode(DiagramWindowOf(window_no_)));
}

// A choice is dropped while Sync fills the widgets or when the record has gone. `changed_` runs
// only if the record took the entry.
void DiagramRunControls::Choose(const DiagramTextRec* item, int index) {
  DiagramTextRec* t = syncing_ ? nullptr : Live(item);
  if (t && ChooseDropDownEntry(*t, index) && changed_) changed_();
}

// Has the same guards as Choose; MoveSlider decides whether the position counts as a change.
void DiagramRunControls::Move(const DiagramTextRec* item, int position) {
  DiagramTextRec* t = syncing_ ? nullptr : Live(item);
  if (t && MoveSlider(*t, position) && changed_) changed_();
}

}  // namespace kyv
