// DiagramRichTexts.h - the rich-text objects of the document: their
// sources read after a document read, the display built on entering run
// mode and rebuilt when a new solution or an edit asks for it, and whether
// a control may be edited.
#pragma once

#include <cstdint>
#include <functional>

#include "diagram/DiagramRecs.h"

namespace kyv {

// Calls `visit` for every rich-text object of the document, those inside
// figures included.
void ForEachRichText(const std::function<void(DiagramObjectRec&)>& visit);

// Reads every rich-text object's source (the read's finishing step); one
// warning for each that does not read, naming its window.
void LoadRichTexts();

// Run mode: the display built from the source. True when it was built.
bool CopyfromLines(DiagramObjectRec& o);
// Development mode: the source shown again; the stored bytes are the
// source, so nothing is written.
void CopytoLines(DiagramObjectRec& o);

// Rebuilds the display of every rich text of window `window_no` (all for
// -1) whose text was edited or whose solution flag changed; the count
// rebuilt.
std::int32_t ProcessRichTexts(std::int32_t window_no);

// After a calculation: every rich text of window `window_no` (all for -1)
// builds its display again at the next processing, even when the solution
// flag reads as it did at the last build (it may have changed and changed
// back without a repaint between).
void InvalidateRichTexts(std::int32_t window_no);

// A source that read may be edited in development mode only.
bool RichTextEditable(const DiagramObjectRec& o, bool development);

}  // namespace kyv
