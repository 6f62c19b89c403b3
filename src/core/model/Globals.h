// Globals.h - the program-wide shared area: one instance, reached through
// G(), made anew by tests. It is put together from parts, each grouping the
// fields of one owner: the error state, the document, the settings, the
// tables kept across documents, the calculation in progress and the links to
// windows; the compiler's own state and the print job it holds without
// knowing their fields. A file that needs one part includes that part's
// header and reaches it through its accessor (ErrorState(),
// DocumentState() ...); G() gives all of them.
#pragma once

#include <memory>

#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/OwnedState.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/WindowLinksArea.h"
#include "platform/Clock.h"
#include "platform/Services.h"

namespace kyv {

struct Compilation;
struct PrintJobState;

struct Globals : ErrorStateRec,
                 DocumentArea,
                 TableDataArea,
                 SettingsArea,
                 ProgramTablesArea,
                 CalculationArea,
                 WindowLinksArea {
  Globals();
  ~Globals();
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;
  // The compiler's state (compiler/Compilation.h), opaque here: the
  // compiler makes it on first use and a reset drops it with the rest.
  std::shared_ptr<Compilation> CompilerState;
  // The print job (core/print/PrintJob.h), opaque likewise: made on first
  // use.
  std::shared_ptr<PrintJobState> PrintJobPart;
  // The records of the owners above this library (OwnedState.h): a
  // program reset drops them.
  OwnedStateStore OwnedRecords;
};

// The shared area.
Globals& G();

// Replaces the shared area by a new one using `services` and `clock`
// (console services and the system clock when null), and makes the main
// block. Tests call it in SetUp.
void ResetGlobals(std::unique_ptr<Services> services = nullptr,
                  std::unique_ptr<Clock> clock = nullptr);

}  // namespace kyv
