// DiagramForm.h - the Diagram window's model without drawing: its records
// made on first use, the reset of a document, the count of drop-down
// entries, the relinking of group members after a read, the conversion of
// old background pictures into picture objects, the caption references of
// check boxes and radio groups, and the equations text of their items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/DiagramRecs.h"

namespace kyv {

// The Diagram window's records of the document, made on first use.
DiagramFormRec& DiagramFormState();

// The window of hot area `window_no` (1-based), or the main window for 0
// and numbers beyond the hot areas.
DiagramWindowRec& DiagramWindowOf(std::int32_t window_no);

// Whether `window_no` names an existing hot area.
bool IsHotAreaWindow(std::int32_t window_no);

// Frees every drawing object (TDiagramForm.DisposeObjects).
void DisposeDiagramObjects();

// Every drop-down entry of the items of TextList.
std::int32_t CountDropDownStrings();

// Turns the stored member positions of every top-level group back into
// members, which take the group's hidden and locked flags. A position
// that does not exist stops relinking for the remaining groups (one beep).
void RelinkGroups();

// Appends a picture object for the old background picture of the main
// window and of every hot-area window, and drops the old picture.
void ConvertOldDiagramPictures();

// Where window `w`'s background picture lies (its offset and size in
// pixels), or nothing when it has none.
std::optional<Rect32> BackgroundPictureRect(const DiagramWindowRec& w);

// Turns the caption references of check boxes and radio groups into their
// texts (SetupUnicode).
void SetupControlCaptions();

// The equations text of a check box or radio-group item: equations and
// directives stay, any other line is blanked; lines joined by CR LF.
std::string JoinEquationLines(const std::vector<std::string>& lines);

// The lines of an equations text as JoinEquationLines joins them.
std::vector<std::string> SplitEquationLines(std::string_view text);

// A document reset clears the diagram (registered at program start).
void RegisterDiagramResetHook();

// A purge keeps the variables the items name and renumbers them
// (registered at program start).
void RegisterDiagramVariableRefs();

// Plot buttons and objects follow their plots when plots move or go
// (registered at program start).
void RegisterDiagramPlotHooks();

}  // namespace kyv
