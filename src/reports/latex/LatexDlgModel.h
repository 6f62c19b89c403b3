// LatexDlgModel.h - the LaTeX report dialog without its widgets: what an
// activation reads from the document and the settings file, the captions
// of its groups ("[X] Equations", "[2] Parametric Tables" ...), the group
// toggles over the program-wide PrintSelected flags, the unit panels, the
// landscape swap and Cancel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/print/PrintItems.h"
#include "reports/latex/LatexSettings.h"

namespace kyv {

// One part a report may hold, with the flags of its window; not owned.
struct LatexPart {
  std::string Caption;
  bool* PrintSelected = nullptr;
  bool* HoldPrintSelected = nullptr;  // null: the part keeps no held copy
  std::int32_t Object = 0;  // a Solution tab's object (0 main program ...)
};

// Table kinds as everywhere: 1 parametric, 2 lookup, 3 arrays, 4 integral.
inline constexpr int kLatexTableKinds = 5;

// What the dialog reads of the document when it is shown.
struct LatexDocumentView {
  std::string DocumentFileName;  // empty: an unnamed document
  bool SolutionAvailable = false;
  bool ShowLocal = false;  // the display preference "show local variables"
  std::vector<LatexPart> SolutionTabs;
  // By kind; a kind without a window (or without a tab) has none.
  std::array<std::vector<LatexPart>, kLatexTableKinds> Tables;
  std::vector<LatexPart> Plots;
  std::size_t ReportTextLength = 0;  // characters of the Report text
  bool DiagramHasObjects = false;
  bool* DiagramDoPrint = nullptr;  // the Diagram window's print flag
};

enum class LatexGroup : int {
  Diagram,
  Equations,
  Solution,
  Arrays,
  Parametric,
  Integral,
  Lookup,
  Plots,
  Report,
};
inline constexpr int kLatexGroupCount = 9;

struct LatexGroupState {
  std::string Caption;  // its third character is the mark
  bool Enabled = true;
};

// What a group click asks of the window.
enum class LatexGroupClick {
  Done,         // the model changed what it had to
  SelectParts,  // run the selection dialog on SelectionItem, then PartsChosen
};

class MakeLatexDlgModel {
 public:
  static constexpr int kHelpContext = 368;

  LatexDialogValues Values;
  bool doDiagram = false;
  bool doReport = false;
  bool ShowPdfEnabled = true;
  // Set while the settings file checks "Landscape": no swap then.
  bool isStartup = false;

  // The captions, the document's name, and the settings file.
  void Activate(const LatexDocumentView& view);

  const LatexGroupState& Group(LatexGroup g) const {
    return groups_[static_cast<int>(g)];
  }
  LatexGroupClick GroupClick(LatexGroup g);
  // The parts of a group as the selection dialog lists them.
  PrintItemView SelectionItem(LatexGroup g) const;
  // The selection dialog closed: counts and caption anew.
  void PartsChosen(LatexGroup g);

  // The margins' unit panel: the four values converted between in and cm.
  void MarginUnitClick();
  // The width panels: the caption alone alternates.
  void DiagramUnitClick();
  void PlotUnitClick();
  // "Landscape" is now `checked`.
  void LandscapeClick(bool checked);
  // "Create PDF document" is now `checked`.
  void CreatePdfClick(bool checked);
  // Cancel or the caption's Close: the selections taken back.
  void Cancel();

  const LatexDocumentView& View() const { return view_; }
  // Whether the table kind's group is to be written.
  bool TableKindPresent(int kind) const { return !view_.Tables[kind].empty(); }

 private:
  LatexGroupState& GroupRef(LatexGroup g) {
    return groups_[static_cast<int>(g)];
  }
  void SetMark(LatexGroup g, bool on);
  void ActivateSolution();
  void SolutionCaptionFromTabs();
  void TableCaption(int kind);
  void PlotsCaption();
  void Disable(LatexGroup g, const char* caption);

  LatexDocumentView view_;
  std::array<LatexGroupState, kLatexGroupCount> groups_;
};

// The group of table kind 1..4.
LatexGroup TableGroup(int kind);

}  // namespace kyv
