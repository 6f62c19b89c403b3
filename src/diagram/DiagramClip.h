// DiagramClip.h - Copy, Cut and Delete of a Diagram window in development
// mode: what of the selection goes to the clipboard as records, and what
// a Cut or Delete removes. The clipboard itself is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "diagram/DiagramRecs.h"
#include "diagram/DiagramUndo.h"

namespace kyv {

// Copies of the selected items, as the clipboard's blocks carry them.
struct DiagramClipItems {
  std::vector<std::unique_ptr<DiagramObjectRec>> Objects;
  std::vector<std::unique_ptr<DiagramTextRec>> Items;
  std::vector<TPlotButton> Buttons;
};

enum class DiagramClipCommand : std::uint8_t { Copy, Cut, Delete };

struct DiagramClipOutcome {
  enum class Kind : std::uint8_t {
    WholeWindow,  // nothing selected: only the window's picture
    Items,        // the selection's picture and blocks
    RichText,     // the editor of `RichText` copies or cuts its text
    Nothing,      // Cut or Delete with nothing selected
  };
  Kind kind = Kind::Nothing;
  DiagramClipItems Clip;
  DiagramObjectRec* RichText = nullptr;
  bool EmptyClipboard = false;  // the clipboard is emptied first
};

// Whether an item of window `window_no` is selected (text items, objects,
// buttons, check boxes and radio groups counted together).
bool AnyDiagramSelection(std::int32_t window_no);

// Copy, Cut or Delete in window `window_no`. Takes the undo copy first;
// Cut and Delete remove the selected items; every command except the
// rich-text one clears the selection. Delete hands nothing to the
// clipboard.
DiagramClipOutcome CopytoClip(std::int32_t window_no, DiagramClientSize client,
                              DiagramClipCommand command);

// A Cut of a rich-text object whose editor has no text selected: the whole
// object goes (and with it the undo copy).
void CutRichTextObject(DiagramObjectRec& o);

// Takes `o` out of the object list, with the group entries and links that
// name it; the caller frees what it returns (nullptr when it was not
// there).
std::unique_ptr<DiagramObjectRec> TakeOutDiagramObject(const DiagramObjectRec& o);
// The same for a button.
std::unique_ptr<TPlotButton> TakeOutDiagramButton(const TPlotButton& b);

// Paste of the private blocks into window `window_no`: the undo copy
// first, then every item appended selected and moved 10 pixels right and
// down; a polyline's points move 5 only when it was copied from this
// window, and its rectangle follows them. A plain text loses its
// left-position variable; buttons stay outside the undo copy.
void PasteDiagramItems(std::int32_t window_no, DiagramClientSize client,
                       DiagramClipItems items);

// Where a picture of `width` x `height` pixels from another program goes:
// at (20, 20), shrunk to 1/1.05 of what just fits the client area when it
// is larger, unless `keep_size` (Ctrl held).
Rect32 PastedPictureRect(std::int32_t width, std::int32_t height,
                         DiagramClientSize client, bool keep_size);

// A picture from another program (PNG or SVG bytes of `width` x `height`
// pixels) as a new selected picture object of window `window_no` at
// PastedPictureRect; the undo copy first. False (only the copy taken)
// without bytes or size.
bool PastePictureObject(std::int32_t window_no, DiagramClientSize client,
                        std::vector<std::uint8_t> bytes, std::int32_t width,
                        std::int32_t height, bool keep_size);

// The height a pasted rich text's editor keeps: when `scrolls(height)`
// (the text needs a scroll bar at that height) it stays; otherwise it is
// lowered 25 pixels at a time, at most 26 times, back one step when the
// text no longer fits and no further once it was below 50.
std::int32_t ShrunkRichTextHeight(
    std::int32_t height, const std::function<bool(std::int32_t)>& scrolls);

// Rich text from another program as a new selected rich-text object of
// window `window_no`: from (5, 20) to 20 pixels short of the client
// area's right and 10 of its bottom; a text that needs no scroll bar
// there ends 10 pixels below its ShrunkRichTextHeight. The undo copy
// first.
DiagramObjectRec& PasteRichTextObject(
    std::int32_t window_no, DiagramClientSize client, const ReportDocument& doc,
    const std::function<bool(std::int32_t)>& scrolls);

// Plain text as rich text: a paragraph per line (CR LF, LF or CR ends one).
ReportDocument PlainTextDocument(std::string_view text);

// The first selected rich-text object of window `window_no`, if any.
DiagramObjectRec* SelectedRichText(std::int32_t window_no);

// Clears the selection of window `window_no`.
void UnselectAllDiagram(std::int32_t window_no);

}  // namespace kyv
