// SolutionShown.h - what the Solution window shows, as text, for the
// window tests.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/QtText.h"
#include "solution/ui/TSolutionForm.h"

namespace kyv {

// The Solution window's last painted layout as text: the runs of each line
// in the order of x, lines joined by "\n".
inline QString ShownSolution(TSolutionForm& form) {
  // Pending layout requests size the viewport first.
  QApplication::processEvents();
  form.Viewport()->repaint();
  std::map<int, std::vector<const DisplayItem*>> by_y;
  for (const DisplayItem& i : form.LastDisplay().Items)
    if (i.Kind == DisplayItemKind::Text) by_y[i.Box.Top].push_back(&i);
  std::string all;
  for (auto& [y, items] : by_y) {
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
      return a->Box.Left < b->Box.Left;
    });
    for (const DisplayItem* i : items) all += i->Text;
    all += "\n";
  }
  return ToQString(all);
}

}  // namespace kyv
