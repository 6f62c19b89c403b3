// DiagramRichTexts.cpp - the document's rich-text objects and their
// displays.
#include "diagram/DiagramRichTexts.h"

#include <string>

#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"

namespace kyv {

// Walks depth first: an object is visited before the ones inside its figure, and a figure is
// entered whatever type its object has. The visit must not add or remove objects in the list being
// walked.
static void VisitList(DiagramObjectList& list,
                      const std::function<void(DiagramObjectRec&)>& visit) {
  for (const std::unique_ptr<DiagramObjectRec>& o : list.Objects) {
    if (!o) continue;
    if (o->ObjectType == PlotObjecttype::PRTF) visit(*o);
    if (o->Figure) VisitList(*o->Figure, visit);
  }
}

static bool CalcsDone() { return DocumentState().CalcDone; }

}  // namespace kyv

void kyv::ForEachRichText(
    const std::function<void(DiagramObjectRec&)>& visit) {
  VisitList(DiagramFormState().ObjectList, visit);
}

void kyv::LoadRichTexts() {
  ForEachRichText([](DiagramObjectRec& o) {
    if (!o.Rich.Load(o.RichText))
      AddWarning(MessageWithArgs(kMsgUnreadableRichText,
                                 std::to_string(o.WindowNo)));
  });
}

// Invalidating first makes ProcessLines build even when neither the text nor the solution flag
// changed since the last build.
bool kyv::CopyfromLines(DiagramObjectRec& o) {
  o.Rich.Invalidate();
  return o.Rich.ProcessLines(o.RichText, CalcsDone());
}

void kyv::CopytoLines(DiagramObjectRec& o) { o.Rich.Invalidate(); }

std::int32_t kyv::ProcessRichTexts(std::int32_t window_no) {
  std::int32_t built = 0;
  // Read once, so that one pass compares every object with the same flag.
  const bool done = CalcsDone();
  ForEachRichText([&](DiagramObjectRec& o) {
    // A negative number stands for all windows; 0 cannot, being the main window.
    if (window_no >= 0 && o.WindowNo != window_no) return;
    if (o.Rich.ProcessLines(o.RichText, done)) ++built;
  });
  return built;
}

void kyv::InvalidateRichTexts(std::int32_t window_no) {
  ForEachRichText([&](DiagramObjectRec& o) {
    if (window_no < 0 || o.WindowNo == window_no) o.Rich.Invalidate();
  });
}

// Edit does nothing for a source that did not read, so such an object must not open for editing.
bool kyv::RichTextEditable(const DiagramObjectRec& o, bool development) {
  return development && o.Rich.Readable();
}
