// PrintItems.h - what the Print dialog can print: each document window
// registers one item when it is made, and the dialog works on a snapshot
// of the items. An item tells whether its window exists (with something
// to print), is visible or is withheld by a distributable program, lists
// the parts chosen one by one (solution tabs, the tables of one kind,
// plots, the main diagram and its hot areas) with the window's own
// PrintSelected flags, and prints a part on the running job.
//
// A window registers its item thus (the Residuals window, whose item has
// no parts):
//
//   PrintItem item;
//   item.Tag = kPrintResiduals;
//   item.Visible = [this] { return IsVisible; };
//   item.Print = [this](PrintJobState& job, const PrintRequest&) {
//     Print(job);
//   };
//   PrintItems().Register(std::move(item));
//
// and unregisters it (PrintItems().Unregister(kPrintResiduals)) when the
// window goes. Until a kind registers, its item is absent and disabled.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kyv {

struct PrintJobState;

// Item tags: the window slot of the item's window.
enum PrintItemTag : int {
  kPrintEquations = 1,
  kPrintSolution = 2,
  kPrintResiduals = 3,
  kPrintParametric = 4,
  kPrintFormatted = 5,
  kPrintLookup = 6,
  kPrintDiagram = 7,
  kPrintArrays = 8,
  kPrintPlots = 9,
  kPrintIntegral = 10,
  kPrintReport = 12,
};

// The order items are printed in.
inline constexpr std::array<int, 11> kPrintOrder = {
    kPrintDiagram,  kPrintEquations, kPrintFormatted,  kPrintSolution,
    kPrintArrays,   kPrintResiduals, kPrintParametric, kPrintLookup,
    kPrintPlots,    kPrintReport,    kPrintIntegral};

// Whether the item's box has three states: its parts are chosen one by
// one.
bool PrintItemHasParts(int tag);

// One part of an item, as its window lists it.
struct PrintPart {
  // Tab caption, table name, plot caption (empty: "Plot " and its
  // number), hot-area name; the Diagram's first part is the main diagram.
  std::string Caption;
  // The window's flag; not owned, valid while the snapshot is used.
  bool* PrintSelected = nullptr;
};

// What the print routine is asked to print.
struct PrintRequest {
  int Part = 0;  // index into the item's parts; 0 for an item without parts
  // Diagram: nothing but the diagram's main window prints in this run.
  bool JustPrintingDiagram = false;
};

// Draws at the job's print line and advances it (PrintJob.h); routines
// that fill whole pages break the page themselves. A window of tabs shows
// the part's tab while it prints it (a plot refreshes its hot-wired data
// first) and gives its own tab back afterwards. The run has already
// decided page breaks between items, skipped plots and diagram pages
// outside the range, and moved a table off a page's last seven lines.
using PrintRoutine = std::function<void(PrintJobState&, const PrintRequest&)>;

struct PrintItem {
  int Tag = 0;  // PrintItemTag
  // The window exists and has something to print (Diagram: any item;
  // Plots: any tab; Report: any text); null is true.
  std::function<bool()> Exists;
  std::function<bool()> Visible;   // null is false
  std::function<bool()> Withheld;  // a distributable program hides it
  // Three-state items: the parts in the window's order.
  std::function<std::vector<PrintPart>()> Parts;
  // Three-state items: the part on screen (current tab), -1 none.
  std::function<int()> CurrentPart;
  PrintRoutine Print;
  // The window's own activation, run when the dialog is about to print
  // it (Report: its references are made current first); null does nothing.
  std::function<void()> Activate;
};

// One item as the dialog sees it while it is open.
struct PrintItemView {
  int Tag = 0;
  bool Registered = false;
  bool Exists = false;
  bool Visible = false;
  bool Withheld = false;
  std::vector<PrintPart> Parts;
  int CurrentPart = -1;
  const PrintItem* Item = nullptr;  // the registered item, if any

  int SelectedParts() const;
  bool AllPartsSelected() const;
  bool PartSelected(int part) const;
  void SelectPart(int part, bool on) const;
};

class PrintItemRegistry {
 public:
  // Replaces an item of the same tag.
  void Register(PrintItem item);
  void Unregister(int tag);
  const PrintItem* Find(int tag) const;
  // The items of every tag of kPrintOrder now, absent ones unregistered.
  std::vector<PrintItemView> Snapshot() const;

 private:
  std::map<int, PrintItem> items_;
};

// The program's items.
PrintItemRegistry& PrintItems();

}  // namespace kyv
