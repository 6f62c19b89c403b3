// WindowPlacements.h - the window-placement section: one record per
// document window slot and the active slot, read into the document's
// window layout and written from it (or from the windows the desktop
// program reports); and where a stored rectangle puts a window.
#pragma once

#include <cstdint>

#include "core/model/DocumentWindows.h"
#include "files/SectionIO.h"

namespace kyv {

inline constexpr std::int32_t kWindowSlotRecordBytes = 19;

// Solve Table's option bits in the Parametric slot's record.
inline constexpr std::int32_t kUpdateGuessBit = 1;
inline constexpr std::int32_t kStopOnErrorBit = 2;
inline constexpr std::int32_t kUseDiagramBit = 4;

void ReadWindowPlacements(DocumentReadContext& context);
void WriteWindowPlacements(DocumentWriteContext& context);

// Where a window with the stored rectangle goes: there, when `use_rect`
// and both its width and height exceed 50; else at (20, 20) with size
// 450 x 350.
PlacedWindowRec PlaceWindow(const WindowRectRec& rect, bool use_rect);

// `value` on a screen of `screen_ppi` pixels per inch when a document of
// `document_ppi` stored it, rounded half to even.
std::int32_t ScaleToScreen(std::int32_t value, std::int32_t screen_ppi,
                           std::int32_t document_ppi);

}  // namespace kyv
