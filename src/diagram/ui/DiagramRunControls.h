// DiagramRunControls.h - the drop-downs and sliders of one Diagram window
// in run mode: a combo box or a track bar over each such input item, a
// view of its record that sets the item's variable when the user acts. A
// drop-down reads its entries file again when it takes the focus and the
// file changed, and draws formatted entries as names are shown.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>

class QAbstractScrollArea;
class QEvent;
class QComboBox;
class QSlider;
class QWidget;

namespace kyv {

struct DiagramTextRec;

class DiagramRunControls : public QObject {
 public:
  // `changed` runs after the user chose an entry or moved a slider and
  // the record took it (the window commits and refreshes).
  DiagramRunControls(QAbstractScrollArea& view, std::int32_t window_no,
                     std::function<void()> changed);

  // Makes and drops controls as the window's input items ask, places them
  // under the scroll position, shown while their items are drawn and
  // acting in run mode only.
  void Sync(bool run_mode);
  // Sync once the events in hand are done: after a paint, whose drawing
  // measured the labels the drop-downs stand beside.
  void SyncLater();
  QComboBox* DropDownOf(const DiagramTextRec* item) const;
  QSlider* SliderOf(const DiagramTextRec* item) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Reread(const DiagramTextRec* item);
  void Choose(const DiagramTextRec* item, int index);
  void Move(const DiagramTextRec* item, int position);

  QAbstractScrollArea& view_;
  std::int32_t window_no_;
  std::function<void()> changed_;
  std::map<const DiagramTextRec*, QPointer<QComboBox>> drop_downs_;
  std::map<const DiagramTextRec*, QPointer<QSlider>> sliders_;
  bool syncing_ = false;  // a record shown is no user's act
  bool sync_queued_ = false;
};

}  // namespace kyv
