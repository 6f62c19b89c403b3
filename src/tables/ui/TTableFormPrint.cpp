// TTableFormPrint.cpp - the table window's printing: its tables as the
// Print dialog's parts, Print into the running job and Print Selection in
// a job of its own.
#include "tables/ui/TTableForm.h"

#include <QPrinter>

#include <array>
#include <memory>
#include <optional>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/print/PagePainter.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/DisplayPainter.h"
#include "core/ui/PaperPrintDevice.h"
#include "tables/TableForm.h"
#include "tables/TablePrint.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// The window whose item is registered, by kind.
static std::array<TTableForm*, kIntegralKind + 1> registered_print_items{};

// Paints with Qt on a Qt device, else through the job's text calls.
template <typename Draw>
static void WithJobPainter(const Draw& draw) {
  // A null PrintCanvas, or a device that is not a QtPrintDevice, makes the cast give null, and the
  // job's own painter is used.
  auto* qt_device = dynamic_cast<QtPrintDevice*>(PrintJob().PrintCanvas);
  JobPagePainter job_painter;
  std::optional<QtPaperPainter> qt_painter;
  // The optional lives in this scope because the reference below points into it; it must outlast
  // the draw call.
  if (qt_device != nullptr) qt_painter.emplace(*qt_device);
  PagePainter& painter =
      qt_painter ? static_cast<PagePainter&>(*qt_painter)
                 : job_painter;
  draw(painter);
}

// The item's functions capture this window and run later, whenever the item is asked, so
// UnregisterPrintItem has to run before the window is gone.
void TTableForm::RegisterPrintItem() {
  PrintItem item;
  item.Tag = TableKindTag(kind_);
  item.Exists = [this] {
    return Form() != nullptr &&
           !G().TableLists[static_cast<std::size_t>(kind_)].empty();
  };
  item.Visible = [this] { return IsVisible; };
  item.Parts = [this] {
    std::vector<PrintPart> parts;
    // Parts follow the order of the table list, which the shifts by one below rely on. Each part
    // carries the address of its table's own PrintSelected flag, so a part must not be used after
    // its table is freed.
    for (auto& table : G().TableLists[static_cast<std::size_t>(kind_)])
      parts.push_back({table->Name, &table->PrintSelected});
    return parts;
  };
  item.CurrentPart = [this] {
    const TableFormRec* form = Form();
    // Table IDs count from 1 and parts from 0: current table 3 is part 2. Without a form the
    // answer is -1.
    return form ? form->MultipleTableID() - 1 : -1;
  };
  item.Print = [this](PrintJobState&, const PrintRequest& request) {
    // The reverse shift: part 2 prints table 3. Part 0 becomes ID 1, clear of the 0 that stands
    // for the current table.
    Print(request.Part + 1);
  };
  PrintItems().Register(std::move(item));
  // A newer window of the same kind takes over the slot, so the older one finds itself no longer
  // the owner when it unregisters.
  registered_print_items[static_cast<std::size_t>(kind_)] = this;
}

void TTableForm::UnregisterPrintItem() {
  TTableForm*& owner = registered_print_items[static_cast<std::size_t>(kind_)];
  if (owner != this) return;
  PrintItems().Unregister(TableKindTag(kind_));
  owner = nullptr;
}

void TTableForm::Print(std::int32_t table_id) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  WithJobPainter([&](PagePainter& painter) {
    (void)PrintTable(*form, table_id, /*selection=*/false, painter);
  });
}

void TTableForm::PrintSelectedCells() {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  QPrinter* printer = SelectionPrinter ? SelectionPrinter() : nullptr;
  std::unique_ptr<PaperPrintDevice> paper;
  if (printer != nullptr) paper = std::make_unique<PaperPrintDevice>(*printer);
  PrintJobState& s = PrintJob();
  PrintDevice* const saved = s.PrintCanvas;
  // WithJobPainter chooses its painter from PrintCanvas, so the swap has to come before that call;
  // the saved device goes back before `paper` is destroyed.
  if (paper) s.PrintCanvas = paper.get();
  WithJobPainter([&](PagePainter& painter) {
    (void)PrintTableSelection(*form, DocumentState().DocumentFileName,
                              painter);
  });
  s.PrintCanvas = saved;
}

}  // namespace kyv
