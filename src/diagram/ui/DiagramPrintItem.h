// DiagramPrintItem.h - the Diagram window's print item: the main window
// and every hot area's window as its parts, each printed through the
// job's device (a Qt device's painter, or its texts and lines).
#pragma once

#include <cstdint>

namespace kyv {

struct PrintJobState;

// Registers the item of the Diagram windows (kPrintDiagram); `visible`
// tells whether the main window is shown.
void RegisterDiagramPrintItem(bool* visible);
void UnregisterDiagramPrintItem();

// Prints window `window_no` (0 the main one) on the open job.
void PrintDiagramPart(PrintJobState& job, std::int32_t window_no,
                      bool just_printing_diagram);

}  // namespace kyv
