// PrintItems.cpp - the registry of print items and its snapshot.
#include "core/print/PrintItems.h"

#include <algorithm>

#include "core/print/PrintJob.h"

// Keeps the printable items by tag and gives callers a snapshot of their present state. Snapshot
// walks kPrintOrder, finds each registered item and calls its callbacks, storing the answers in a
// view. The answers are fixed from then on, but each part's selection flag is reached through a
// pointer, so views read and change the live value.
bool kyv::PrintItemHasParts(int tag) {
  switch (tag) {
    case kPrintSolution:
    case kPrintParametric:
    case kPrintLookup:
    case kPrintDiagram:
    case kPrintArrays:
    case kPrintPlots:
    case kPrintIntegral:
      return true;
    default:
      return false;
  }
}

int kyv::PrintItemView::SelectedParts() const {
  return static_cast<int>(
      std::count_if(Parts.begin(), Parts.end(), [](const PrintPart& p) {
        return p.PrintSelected != nullptr && *p.PrintSelected;
      }));
}

bool kyv::PrintItemView::AllPartsSelected() const {
  // An item without parts compares 0 with 0 and so counts as fully selected.
  return SelectedParts() == static_cast<int>(Parts.size());
}

bool kyv::PrintItemView::PartSelected(int part) const {
  if (part < 0 || part >= static_cast<int>(Parts.size())) return false;
  const bool* flag = Parts[static_cast<std::size_t>(part)].PrintSelected;
  return flag != nullptr && *flag;
}

// Can be const because it writes through the part's pointer and not to the view; the change
// outlasts the snapshot. A bad index or null flag is ignored.
void kyv::PrintItemView::SelectPart(int part, bool on) const {
  if (part < 0 || part >= static_cast<int>(Parts.size())) return;
  if (bool* flag = Parts[static_cast<std::size_t>(part)].PrintSelected)
    *flag = on;
}

void kyv::PrintItemRegistry::Register(PrintItem item) {
  const int tag = item.Tag;
  items_[tag] = std::move(item);
}

void kyv::PrintItemRegistry::Unregister(int tag) { items_.erase(tag); }

const kyv::PrintItem* kyv::PrintItemRegistry::Find(int tag) const {
  const auto it = items_.find(tag);
  // A std::map does not move its elements, so this pointer survives the registering of other tags
  // but dangles once its own tag is unregistered.
  return it == items_.end() ? nullptr : &it->second;
}

std::vector<kyv::PrintItemView> kyv::PrintItemRegistry::Snapshot() const {
  std::vector<PrintItemView> views;
  for (const int tag : kPrintOrder) {
    PrintItemView v;
    v.Tag = tag;
    // An absent tag still gets a view with its defaults, so the result has one entry for each tag
    // in kPrintOrder, in that order.
    v.Item = Find(tag);
    if (v.Item != nullptr) {
      const PrintItem& item = *v.Item;
      v.Registered = true;
      v.Exists = !item.Exists || item.Exists();
      v.Visible = item.Visible && item.Visible();
      v.Withheld = item.Withheld && item.Withheld();
      if (item.Parts) v.Parts = item.Parts();
      if (item.CurrentPart) v.CurrentPart = item.CurrentPart();
    }
    views.push_back(std::move(v));
  }
  return views;
}

kyv::PrintItemRegistry& kyv::PrintItems() { return PrintJob().Items; }
