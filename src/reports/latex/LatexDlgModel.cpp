// LatexDlgModel.cpp - activation, captions and clicks of the LaTeX report
// dialog over the document's print flags.
#include "reports/latex/LatexDlgModel.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"

namespace kyv {

// Keeps the LaTeX report dialog's state as captions, enabled flags and values, apart from its
// widgets. Activate copies the document view, fills the groups and then reads the settings into
// Values; it must run before any click, since GroupClick relies on the groups it disabled. The
// view holds pointers, so toggling a plot, table or tab writes straight to the document's print
// flags, and the counts in the captions are taken from those flags. When GroupClick answers
// SelectParts, the caller shows SelectionItem and then calls PartsChosen. Cancel copies the held
// selections back.
static constexpr Real kCmPerInch = 2.54L;
static constexpr DecForm kMarginForm{DecStyle::Auto, 2};
static constexpr std::string_view kKeyVariablesTab = "Key Variables";

LatexGroup TableGroup(int kind) {
  switch (kind) {
    case 1:
      return LatexGroup::Parametric;
    case 2:
      return LatexGroup::Lookup;
    case 3:
      return LatexGroup::Arrays;
    default:
      return LatexGroup::Integral;
  }
}

// The inverse of TableGroup for kinds 1 to 4; 0 tells the callers that the group holds no tables.
static int KindOf(LatexGroup g) {
  switch (g) {
    case LatexGroup::Parametric:
      return 1;
    case LatexGroup::Lookup:
      return 2;
    case LatexGroup::Arrays:
      return 3;
    case LatexGroup::Integral:
      return 4;
    case LatexGroup::Diagram:
    case LatexGroup::Equations:
    case LatexGroup::Solution:
    case LatexGroup::Plots:
    case LatexGroup::Report:
      return 0;
  }
  return 0;
}

// The selection dialog's window number of a table kind.
static int KindTag(int kind) {
  switch (kind) {
    case 1:
      return kPrintParametric;
    case 2:
      return kPrintLookup;
    case 3:
      return kPrintArrays;
    default:
      return kPrintIntegral;
  }
}

// Reads PrintSelected without a null check, so a part in these lists must have that pointer set.
static int CountSelected(const std::vector<LatexPart>& parts) {
  return static_cast<int>(
      std::count_if(parts.begin(), parts.end(),
                    [](const LatexPart& p) { return *p.PrintSelected; }));
}

// A part without a held copy keeps its present selection.
static void RestoreHeld(std::vector<LatexPart>& parts) {
  for (LatexPart& p : parts)
    if (p.HoldPrintSelected) *p.PrintSelected = *p.HoldPrintSelected;
}

// "[n] name", with "s" for more than one.
static std::string CountCaption(int n, std::string_view name) {
  // One or none takes the singular: 0 gives "[0] Plot", 2 gives "[2] Plots".
  std::string caption(1, '[');
  caption += std::to_string(n);
  caption += "] ";
  caption += name;
  if (n > 1) caption += 's';
  return caption;
}

static void PutMark(std::string& caption, bool on) {
  // Index 1 is the character between the brackets, so the caption must already start with a
  // one-character mark; SetMark sees to that first.
  if (caption.size() > 1) caption[1] = on ? 'X' : ' ';
}

void MakeLatexDlgModel::SetMark(LatexGroup g, bool on) {
  std::string& caption = GroupRef(g).Caption;
  // "[12] ..." becomes "[X] ..." as the mark takes the count's place.
  const std::size_t close = caption.find(']');
  if (close != std::string::npos) caption.replace(0, close + 1, "[ ]");
  PutMark(caption, on);
}

void MakeLatexDlgModel::Disable(LatexGroup g, const char* caption) {
  GroupRef(g).Caption = caption;
  GroupRef(g).Enabled = false;
}

// Counts the flags afresh and stores the count in Values, so the caption and NSolnWindows agree
// whoever changed the flags.
void MakeLatexDlgModel::SolutionCaptionFromTabs() {
  int n = 0;
  for (const LatexPart& tab : view_.SolutionTabs)
    if (*tab.PrintSelected) ++n;
  Values.NSolnWindows = n;
  GroupRef(LatexGroup::Solution).Caption =
      n == 0 ? "[ ] Solution" : CountCaption(n, "Solution Window");
}

void MakeLatexDlgModel::TableCaption(int kind) {
  static constexpr std::array<std::string_view, kLatexTableKinds> kNames = {
      "", "Parametric Table", "Lookup Table", "Arrays Table",
      "Integral Table"};
  const std::vector<LatexPart>& tables = view_.Tables[kind];
  const int n = CountSelected(tables);
  const LatexGroup g = TableGroup(kind);
  GroupRef(g).Caption = CountCaption(n, kNames[kind]);
  // A lone table is a plain on/off choice, so its count becomes a mark: "[1] Lookup Table" turns
  // into "[X] Lookup Table" and "[0] Lookup Table" into "[ ] Lookup Table".
  if (tables.size() == 1) SetMark(g, n == 1);
}

void MakeLatexDlgModel::PlotsCaption() {
  const int n = CountSelected(view_.Plots);
  GroupRef(LatexGroup::Plots).Caption = CountCaption(n, "Plot");
  if (view_.Plots.size() == 1) SetMark(LatexGroup::Plots, n == 1);
}

// Drops the folder and the last extension and puts the rest in capitals, so "pump.v2.txt" gives
// "PUMP.V2". An empty name gives an empty title.
static std::string TitleOf(const std::string& file_name) {
  const std::filesystem::path name(file_name);
  return UpperAscii(name.stem().string());
}

void MakeLatexDlgModel::Activate(const LatexDocumentView& view) {
  view_ = view;
  // Back to enabled groups with empty captions, so a group disabled for the previous document does
  // not stay disabled.
  groups_ = {};
  isStartup = false;
  Values.FileName.clear();
  // An unnamed document leaves the file name empty instead of making a bare ".tex".
  if (!view_.DocumentFileName.empty()) {
    Values.FileName = std::filesystem::path(view_.DocumentFileName)
                          .replace_extension(".tex")
                          .string();
  }
  Values.Title = TitleOf(view_.DocumentFileName);

  // A Report text of fewer than two characters counts as empty: the group is unmarked and
  // disabled.
  doReport = view_.ReportTextLength >= 2;
  GroupRef(LatexGroup::Report).Caption = "[ ] Report";
  SetMark(LatexGroup::Report, doReport);
  GroupRef(LatexGroup::Report).Enabled = doReport;

  // A null flag pointer counts as not selected, and a diagram without objects is off whatever its
  // flag says.
  doDiagram = view_.DiagramDoPrint && *view_.DiagramDoPrint;
  if (!view_.DiagramHasObjects) doDiagram = false;
  GroupRef(LatexGroup::Diagram).Caption = "[ ] Diagram";
  SetMark(LatexGroup::Diagram, doDiagram);
  GroupRef(LatexGroup::Diagram).Enabled = view_.DiagramHasObjects;

  Values.doEquations = true;
  GroupRef(LatexGroup::Equations).Caption = "[X] Equations";

  ActivateSolution();
  for (const int kind : {3, 1, 4, 2}) {
    static constexpr std::array<const char*, kLatexTableKinds> kNone = {
        "", "[ ] Parametric Tables", "[ ] Lookup Table", "[ ] Array Tables",
        "[ ] Integral Tables"};
    if (view_.Tables[kind].empty()) {
      Disable(TableGroup(kind), kNone[kind]);
      continue;
    }
    // The held copies must come back before the caption is built, because TableCaption counts the
    // flags as they stand.
    RestoreHeld(view_.Tables[kind]);
    TableCaption(kind);
  }
  if (view_.Plots.empty()) {
    Disable(LatexGroup::Plots, "[ ] Plots");
  } else {
    RestoreHeld(view_.Plots);
    PlotsCaption();
  }
  ShowPdfEnabled = Values.CreatePdf;

  isStartup = true;
  ReadLatexSettings(Values);
  isStartup = false;
  // The mark and ShowPdfEnabled are derived from Values, so they are set again once the settings
  // have been read.
  SetMark(LatexGroup::Equations, Values.doEquations);
  ShowPdfEnabled = Values.CreatePdf;
}

void MakeLatexDlgModel::ActivateSolution() {
  if (!view_.SolutionAvailable) {
    Values.NSolnWindows = 0;
    Disable(LatexGroup::Solution, "[ ] Solution ");
    return;
  }
  Values.NSolnWindows = 1;
  GroupRef(LatexGroup::Solution).Caption = "[X] Solution";
  // Without local variables, or with a single tab, the solution is one on/off choice and the tabs'
  // flags are left alone.
  if (!view_.ShowLocal || view_.SolutionTabs.size() <= 1) return;
  // Selects the key variables tab in addition to the tabs already chosen, then recounts, so the
  // caption can become "[2] Solution Windows".
  for (LatexPart& tab : view_.SolutionTabs)
    if (tab.Caption == kKeyVariablesTab) *tab.PrintSelected = true;
  SolutionCaptionFromTabs();
}

LatexGroupClick MakeLatexDlgModel::GroupClick(LatexGroup g) {
  // Also guards the index 0 used below: Activate disables the Plots group and the table groups
  // whose lists are empty, so an enabled one has at least one part.
  if (!Group(g).Enabled) return LatexGroupClick::Done;
  switch (g) {
    case LatexGroup::Equations:
      Values.doEquations = !Values.doEquations;
      SetMark(g, Values.doEquations);
      return LatexGroupClick::Done;
    case LatexGroup::Diagram:
      doDiagram = !doDiagram;
      SetMark(g, doDiagram);
      return LatexGroupClick::Done;
    case LatexGroup::Report:
      doReport = !doReport;
      SetMark(g, doReport);
      return LatexGroupClick::Done;
    case LatexGroup::Solution:
      if (view_.ShowLocal && view_.SolutionTabs.size() > 1)
        return LatexGroupClick::SelectParts;
      // The mark in the caption is the state here: a blank means the click switches the solution
      // on. Both captions must therefore keep the mark at index 1.
      Values.NSolnWindows = Group(g).Caption[1] == ' ' ? 1 : 0;
      GroupRef(g).Caption =
          Values.NSolnWindows == 1 ? "[X] Solution" : "[ ] Solution";
      return LatexGroupClick::Done;
    case LatexGroup::Plots:
      if (view_.Plots.size() >= 2) return LatexGroupClick::SelectParts;
      *view_.Plots[0].PrintSelected = !*view_.Plots[0].PrintSelected;
      GroupRef(g).Caption =
          *view_.Plots[0].PrintSelected ? "[X] Plot" : "[ ] Plot";
      return LatexGroupClick::Done;
    case LatexGroup::Arrays:
    case LatexGroup::Parametric:
    case LatexGroup::Integral:
    case LatexGroup::Lookup: {
      const int kind = KindOf(g);
      std::vector<LatexPart>& tables = view_.Tables[kind];
      if (tables.size() >= 2) return LatexGroupClick::SelectParts;
      *tables[0].PrintSelected = !*tables[0].PrintSelected;
      // Rebuilds the caption from the flag just toggled, with the mark in place of the count as
      // this is the kind's single table.
      TableCaption(kind);
      return LatexGroupClick::Done;
    }
  }
  return LatexGroupClick::Done;
}

PrintItemView MakeLatexDlgModel::SelectionItem(LatexGroup g) const {
  PrintItemView item;
  item.Registered = item.Exists = true;
  // Plots are the default, so a group that is neither Solution nor a table kind also gets the plot
  // list; GroupClick does not ask for a selection on those groups.
  const std::vector<LatexPart>* parts = &view_.Plots;
  item.Tag = kPrintPlots;
  if (g == LatexGroup::Solution) {
    parts = &view_.SolutionTabs;
    item.Tag = kPrintSolution;
  } else if (const int kind = KindOf(g); kind != 0) {
    parts = &view_.Tables[kind];
    item.Tag = KindTag(kind);
  }
  // Passes the flag pointers on rather than their values, which is why PartsChosen can simply
  // recount the view's flags afterwards.
  for (const LatexPart& p : *parts)
    item.Parts.push_back(PrintPart{p.Caption, p.PrintSelected});
  return item;
}

void MakeLatexDlgModel::PartsChosen(LatexGroup g) {
  if (g == LatexGroup::Solution) {
    SolutionCaptionFromTabs();
    return;
  }
  if (g == LatexGroup::Plots) {
    GroupRef(g).Caption = CountCaption(CountSelected(view_.Plots), "Plot");
    return;
  }
  if (const int kind = KindOf(g); kind != 0) TableCaption(kind);
}

// One margin converted, or left as it is when it is no number.
static void ConvertMargin(std::string& text, Real factor) {
  std::int32_t error_pos = 0;
  const Real value = ParseNumberText(text, error_pos);
  // Text that does not parse keeps its wording although the unit changes around it.
  if (error_pos != 0) return;
  text = FormatValue(kMarginForm, value * factor);
}

void MakeLatexDlgModel::MarginUnitClick() {
  // The factor follows the unit before the click: 6.5 in becomes 16.51 cm, and the next click
  // multiplies by 1/2.54. A unit other than "in" is treated as cm.
  const bool to_cm = Values.MarginUnit == "in";
  Values.MarginUnit = to_cm ? "cm" : "in";
  const Real factor = to_cm ? kCmPerInch : 1.0L / kCmPerInch;
  for (std::string* m : {&Values.TextWidth, &Values.TextHeight,
                         &Values.LeftMargin, &Values.TopMargin})
    ConvertMargin(*m, factor);
}

static void ToggleUnit(std::string& unit) { unit = unit == "in" ? "cm" : "in"; }

void MakeLatexDlgModel::DiagramUnitClick() { ToggleUnit(Values.DiagramUnit); }
void MakeLatexDlgModel::PlotUnitClick() { ToggleUnit(Values.PlotUnit); }

void MakeLatexDlgModel::LandscapeClick(bool checked) {
  Values.Landscape = checked;
  // While the settings are being applied the width and height are taken as they stand; a swap
  // would exchange them wrongly.
  if (isStartup) return;
  if (checked) Values.NumberPages = false;
  // Swaps on checking and on unchecking alike, so this must be called once per change of the box.
  // NumberPages is cleared on checking but not set again on unchecking.
  std::swap(Values.TextWidth, Values.TextHeight);
}

void MakeLatexDlgModel::CreatePdfClick(bool checked) {
  Values.CreatePdf = checked;
  ShowPdfEnabled = checked;
  // Showing the PDF depends on creating it, so the choice is dropped along with it; checking the
  // box again enables ShowPdf without selecting it.
  if (!checked) Values.ShowPdf = false;
}

void MakeLatexDlgModel::Cancel() {
  // Starts at 1 because index 0 is no table kind.
  for (int kind = 1; kind < kLatexTableKinds; ++kind)
    RestoreHeld(view_.Tables[kind]);
  RestoreHeld(view_.Plots);
}

}  // namespace kyv
