// DiagramRunControls.cpp - run-mode combo boxes and track bars over the
// drop-down and slider items of a Diagram window.
#include "diagram/ui/DiagramRunControls.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QSlider>
#include <QStringList>

#include <algorithm>
#include <string_view>
#include <vector>

#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRecs.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace {

constexpr int kControlHeight = 22;   // [px]
constexpr int kDefaultListWidth = 200;  // [px] before the entries size it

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

}  // namespace

DiagramRunControls::DiagramRunControls(QAbstractScrollArea& view,
                                       std::int32_t window_no,
                                       std::function<void()> changed)
    : QObject(&view), view_(view), window_no_(window_no),
      changed_(std::move(changed)) {}

QComboBox* DiagramRunControls::DropDownOf(const DiagramTextRec* item) const {
  const auto it = drop_downs_.find(item);
  return it == drop_downs_.end() ? nullptr : it->second.data();
}

QSlider* DiagramRunControls::SliderOf(const DiagramTextRec* item) const {
  const auto it = sliders_.find(item);
  return it == sliders_.end() ? nullptr : it->second.data();
}

void DiagramRunControls::Sync(bool run_mode) {
  syncing_ = true;
  std::vector<DiagramTextRec*> lists;
  std::vector<DiagramTextRec*> sliders;
  for (const auto& t : DiagramFormState().TextList) {
    if (t->WindowNo != window_no_ || t->TextType != DiagTextType::inputvar)
      continue;
    if (t->DropDown) lists.push_back(t.get());
    if (t->Slider) sliders.push_back(t.get());
  }
  DropVanished(drop_downs_, lists);
  DropVanished(sliders_, sliders);
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  for (DiagramTextRec* c : lists) {
    DiagramTextRec& item = *c;
    QComboBox* box = DropDownOf(c);
    if (!box) {
      box = new QComboBox(view_.viewport());
      box->setObjectName(QStringLiteral("runDropDown"));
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
    if (shown != labels) {
      box->clear();
      box->addItems(labels);
    }
    box->setCurrentIndex(d.ItemIndex);
    const int width = item.DropDownWidth > 0 ? item.DropDownWidth
                                             : kDefaultListWidth;
    box->setGeometry(item.theRect.Left + item.VarNameWidth - w.Scroll.X,
                     item.theRect.Top - w.Scroll.Y, width, kControlHeight);
    box->setVisible(run_mode);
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
    bar->setRange(s.Min, s.Max);
    bar->setValue(s.Position);
    bar->setGeometry(item.theRect.Left - w.Scroll.X,
                     item.theRect.Top - w.Scroll.Y, s.Width, kControlHeight);
    bar->setVisible(run_mode);
  }
  syncing_ = false;
}

// The item still in the list, or null once it went (its widget waits for
// deletion).
static DiagramTextRec* Live(const DiagramTextRec* item) {
  for (const auto& t : DiagramFormState().TextList)
    if (t.get() == item) return t.get();
  return nullptr;
}

void DiagramRunControls::Choose(const DiagramTextRec* item, int index) {
  DiagramTextRec* t = syncing_ ? nullptr : Live(item);
  if (t && ChooseDropDownEntry(*t, index) && changed_) changed_();
}

void DiagramRunControls::Move(const DiagramTextRec* item, int position) {
  DiagramTextRec* t = syncing_ ? nullptr : Live(item);
  if (t && MoveSlider(*t, position) && changed_) changed_();
}

}  // namespace kyv
