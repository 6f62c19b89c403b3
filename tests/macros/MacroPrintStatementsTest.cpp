// MacroPrintStatementsTest.cpp - PRINT over fake windows registered as print
// items and the recording device: the items a statement chooses, printed in
// one job, its errors, the Print dialog's recorded line replayed; and the
// printer PRINTSETUP chooses.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "app/MainMenus.h"
#include "core/messages/ErrorNumbers.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/print/PrintRun.h"
#include "core/print/PrintSelection.h"
#include "core/print/RecordingPrintDevice.h"
#include "macros/MacroPrintStatements.h"

namespace kyv {
namespace KYV_TEST_UID {

using Lines = std::vector<std::string>;

// The desktop as PRINT and PRINTSETUP see it.
class PrintHost final : public MacroHost {
 public:
  bool HasDesktop() const override { return true; }
  // The host keeps ownership of the device, so its document counters run on over every Play that
  // shares this host; a test compares them with a count taken beforehand.
  PrintDevice* Printer() override { return &device; }
  std::vector<std::string> PrinterNames() override { return printers; }
  void SetUpPrinter(const std::optional<std::string>& printer,
                    MacroOrientation orientation,
                    std::int32_t copies) override {
    chosen = printer;
    this->orientation = orientation;
    this->copies = copies;
  }
  RecordingPrintDevice device;
  std::vector<std::string> printers = {"Office printer", "Plotter"};
  // Holds nullopt when the statement names no printer, and an empty string when the name it gives
  // matches none of `printers`.
  std::optional<std::string> chosen;
  MacroOrientation orientation = MacroOrientation::Unchanged;
  // Starts at a value no test expects, so a SetUpPrinter that is never called shows up. The tests
  // expect 0 when the statement has no COPIES.
  std::int32_t copies = -1;
};

class MacroPrint : public MacroTest {
 protected:
  void TearDown() override {
    // The registered items hold callbacks that capture this fixture and its windows, so they must
    // leave the registry before the fixture is destroyed.
    for (const int tag : kPrintOrder) PrintItems().Unregister(tag);
    MacroTest::TearDown();
  }
  // A window whose print routine logs "<name> <part>"; `parts` captions
  // for the items chosen part by part.
  void Add(int tag, const std::string& name, int parts = 0,
           bool exists = true) {
    // References into a std::map stay valid while other windows are added, which lets the
    // callbacks below keep `w`.
    Window& w = windows_[tag];
    w.name = name;
    // Parts hands out pointers into this vector, so it must not be resized while anyone still
    // holds a list of parts.
    w.selected.assign(static_cast<std::size_t>(parts), 0);
    PrintItem item;
    item.Tag = tag;
    item.Exists = [exists] { return exists; };
    if (PrintItemHasParts(tag)) {
      // The list is rebuilt on each call but points at the same flags, so a selection made through
      // one list is seen in the next.
      item.Parts = [&w] {
        std::vector<PrintPart> list;
        for (std::size_t i = 0; i < w.selected.size(); ++i)
          list.push_back({w.name + std::to_string(i + 1),
                          reinterpret_cast<bool*>(&w.selected[i])});
        return list;
      };
      item.CurrentPart = [] { return 0; };
    }
    // Part counts from 0 while the statements count from 1: PAR2 logs "Par 1". An item printed
    // whole also logs 0, as in "Equ 0".
    item.Print = [this, &w](PrintJobState&, const PrintRequest& r) {
      printed_.push_back(w.name + " " + std::to_string(r.Part));
    };
    PrintItems().Register(std::move(item));
  }
  // The usual windows: two Parametric tables, a Lookup table, three plots.
  void AddWindows(bool solution = true) {
    Add(kPrintEquations, "Equ");
    // With `solution` false the item is still registered but says it does not exist. Residuals and
    // Arrays are not registered here at all, so the error test covers both ways of being absent.
    Add(kPrintSolution, "Sol", 2, solution);
    Add(kPrintParametric, "Par", 2);
    Add(kPrintLookup, "Look", 1);
    Add(kPrintPlots, "Plot", 3);
    Add(kPrintIntegral, "Int", 2);
  }
  // Hands over the log and empties it, so each call returns only what was printed since the call
  // before.
  Lines Printed() {
    Lines out = printed_;
    printed_.clear();
    return out;
  }

  struct Window {
    std::string name;
    // A std::vector<bool> would pack its flags into bits and leave no single flag to point at.
    std::vector<char> selected;  // bool flags the items point at
  };
  std::map<int, Window> windows_;
  Lines printed_;
  PrintHost host_;
};

TEST_F(MacroPrint, ChosenItemsPrintInOneJob) {
  AddWindows();
  // The order of the words does not matter: "LOOK1 EQU" still prints Equ first. Among the three
  // plots PLOT12 prints the first, while plot9 and PLOTX print nothing and raise no error. Int
  // without a number prints its first table.
  struct Case {
    const char* statement;
    Lines printed;  // in the fixed order of the Print dialog
  } cases[] = {
      {"PRINT EQU SOL PAR2", {"Equ 0", "Sol 0", "Par 1"}},
      {"PRINT PLOT12", {"Plot 0"}},
      {"PRINT LOOK1 EQU", {"Equ 0", "Look 0"}},
      {"print plot3 plot9 Int", {"Plot 2", "Int 0"}},
      {"PRINT INT2 PLOTX", {"Int 1"}},
      {"PRINT  Equ Sol PAR1 PLOT2", {"Equ 0", "Sol 0", "Par 0", "Plot 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const int jobs = host_.device.DocumentsBegun;
    const MacroOutcome out = Play({c.statement}, &host_);
    EXPECT_EQ(out.error, 0) << out.error_text;
    EXPECT_EQ(Printed(), c.printed);
    EXPECT_EQ(host_.device.DocumentsBegun, jobs + 1);
    // Each document begun must also be ended, or the job would be left open on the device.
    EXPECT_EQ(host_.device.DocumentsEnded, host_.device.DocumentsBegun);
  }
  EXPECT_EQ(Play({"PRINT EQU SOL PAR2"}, &host_).error, 0);
  EXPECT_TRUE(Logged("Printing  EQU SOL PAR2"));
}

TEST_F(MacroPrint, RecordedLineReplaysToTheSameItems) {
  AddWindows();
  PrintDialogModel dialog;
  dialog.Activate();
  dialog.UnselectAll();
  dialog.SetBox(kPrintEquations, kPrintBoxChecked);
  // A grayed box stands for an item of which only some parts are chosen; SelectPart then marks
  // them, counting from 0, so part 1 here is the second table.
  dialog.SetBox(kPrintParametric, kPrintBoxGrayed);
  dialog.Item(kPrintParametric)->SelectPart(1, true);
  dialog.SetBox(kPrintPlots, kPrintBoxGrayed);
  dialog.Item(kPrintPlots)->SelectPart(0, true);
  dialog.Item(kPrintPlots)->SelectPart(2, true);
  Lines recorded;
  // The hook captures a local vector, so it has to be cleared again before the test returns.
  G().MacroMemoAdd = [&](const std::string& line) { recorded.push_back(line); };
  // The dialog is run directly and not through a host, so the job is given the recording device
  // here; the replay gets the same device from host_.
  PrintJob().PrintCanvas = &host_.device;
  ASSERT_EQ(RunPrintDialog(dialog, false, PrintRunHooks{}),
            PrintRunOutcome::Done);
  PrintJob().PrintCanvas = nullptr;
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(recorded.size(), 1u);
  // Taking the log now empties it, so the comparison after the replay sees only what the replay
  // printed.
  const Lines by_dialog = Printed();
  const MacroOutcome out = Play(recorded, &host_);
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Printed(), by_dialog);
  // Comparing the two runs alone would also pass if neither printed anything, so the items are
  // spelled out as well.
  EXPECT_EQ(by_dialog, (Lines{"Equ 0", "Par 1", "Plot 0", "Plot 2"}));
}

TEST_F(MacroPrint, MissingWindowsAndTabsAreErrors) {
  AddWindows(/*solution=*/false);
  struct Case {
    const char* statement;
    const char* text;
    // An item named before the failing one is already printed: "EQU RES" leaves "Equ 0". PAR9 lies
    // past the two tables and PAR0 before the first, and both fail, unlike a plot number out of
    // range.
    Lines printed;  // what came before the failing item
  } cases[] = {
      {"PRINT SOL", "Solution", {}},
      {"PRINT EQU RES", "Residuals", {"Equ 0"}},
      {"PRINT PAR9", "Parametric Table Window", {}},
      {"PRINT PAR0", "Parametric Table Window", {}},
      {"PRINT LOOK2", "Lookup Table Window", {}},
      {"PRINT ARR1", "Arrays Table Window", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const MacroOutcome out = Play({c.statement}, &host_);
    EXPECT_EQ(out.error, kErrNothingToPrint);
    EXPECT_EQ(out.error_text,
              std::string("Error encountered while attempting to print the ") +
                  c.text + ".  Perhaps the " + c.text + " does not exist.");
    EXPECT_EQ(Printed(), c.printed);
    // A failing statement must still close a document it has begun.
    EXPECT_EQ(host_.device.DocumentsEnded, host_.device.DocumentsBegun);
    // Takes the error's box away so that it is not carried into the next case.
    Boxes();
  }
}

TEST_F(MacroPrint, PrintSetupChoosesAmongThePrinters) {
  // The text after the printer's name, such as " on LPT1:", is dropped, and case is ignored:
  // 'plotter' yields "Plotter" as the host's list spells it.
  struct Case {
    const char* statement;
    std::optional<std::string> printer;
    MacroOrientation orientation;
    std::int32_t copies;
  } cases[] = {
      {"PRINTSETUP PRINTER='Office printer on LPT1:' COPIES=2",
       "Office printer", MacroOrientation::Unchanged, 2},
      {"PRINTSETUP PRINTER='Laser on USB'", "", MacroOrientation::Unchanged, 0},
      {"PRINTSETUP PRINTER='plotter' ORIENTATION=LANDSCAPE", "Plotter",
       MacroOrientation::Landscape, 0},
      {"PRINTSETUP ORIENTATION=PORTRAIT", std::nullopt,
       MacroOrientation::Portrait, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const MacroOutcome out = Play({c.statement}, &host_);
    EXPECT_EQ(out.error, 0) << out.error_text;
    EXPECT_EQ(host_.chosen, c.printer);
    EXPECT_EQ(host_.orientation, c.orientation);
    EXPECT_EQ(host_.copies, c.copies);
  }
  // The line Print Setup records.
  const std::string line = PrintSetupMacroLine("Plotter", true, 3);
  EXPECT_EQ(Play({line}, &host_).error, 0);
  EXPECT_EQ(host_.chosen, "Plotter");
  EXPECT_EQ(host_.orientation, MacroOrientation::Landscape);
  EXPECT_EQ(host_.copies, 3);

  // An explicit 0 is refused, so a 0 reaching the host can only mean that no COPIES was given.
  const MacroOutcome out = Play({"PRINTSETUP COPIES=0"}, &host_);
  EXPECT_EQ(out.error, kErrFreeText);
  EXPECT_EQ(out.error_text,
            "PRINTSETUP COPIES: 0 is not a number of copies from 1 to 999.");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
