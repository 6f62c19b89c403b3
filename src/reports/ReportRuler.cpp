// ReportRuler.cpp - the ruler's arithmetic.
#include "reports/ReportRuler.h"

#include <cstdio>

namespace kyv {

// Converts between a paragraph's twips, the ruler's points and mark positions in pixels.
// IndentsOfParagraph feeds PlaceRulerMarks, and after a drag the FromMark functions undo the same
// offsets so that SetParagraphIndents can store the result. The offsets on both sides belong
// together: changing one alone makes a mark jump when it is released unmoved.
static constexpr int kTwipsPerPoint = 20;
static constexpr int kMarkOffset = 2;     // first and left marks [px]
static constexpr int kTabMarkOffset = 7;  // [px]
static constexpr int kRightGap = 6;       // [pt] and [px]
static constexpr int kRightIndentLoss = 12;
static constexpr int kRightDragLoss = 2;

// Trunc(x * 3 / 4) with truncation toward zero as the ruler has it.
static int ToPoints(int pixels) { return pixels * 3 / 4; }

int RulerPixels(int points) { return points * 4 / 3; }

// A hanging indent with LeftIndent 720 and FirstIndent -360 gives First 18 and Left 18, and
// SetParagraphIndents turns these back into 720 and -360. Twips below a whole point are cut off.
RulerIndents IndentsOfParagraph(const ReportParagraph& p) {
  RulerIndents r;
  r.First = (p.LeftIndent + p.FirstIndent) / kTwipsPerPoint;
  r.Left = -p.FirstIndent / kTwipsPerPoint;
  r.Right = p.RightIndent / kTwipsPerPoint;
  return r;
}

void SetParagraphIndents(ReportParagraph& p, const RulerIndents& indents) {
  p.LeftIndent = (indents.First + indents.Left) * kTwipsPerPoint;
  p.FirstIndent = -indents.Left * kTwipsPerPoint;
  p.RightIndent = indents.Right * kTwipsPerPoint;
}

RulerMarkPlaces PlaceRulerMarks(const RulerIndents& indents,
                                const std::vector<int>& tabs,
                                int ruler_width) {
  RulerMarkPlaces m;
  m.First = RulerPixels(indents.First) + kMarkOffset;
  m.Left = RulerPixels(indents.Left + indents.First) + kMarkOffset;
  if (!tabs.empty()) {
    m.Tab = RulerPixels(tabs.back()) + kTabMarkOffset;
    m.HasTab = true;
  }
  m.Right = ruler_width - (indents.Right + kRightGap) * 4 / 3 - kRightGap;
  return m;
}

int FirstIndentFromMark(int mark_left, int drag_ofs) {
  return ToPoints(mark_left + drag_ofs - kRulerGutter);
}

int LeftIndentFromMark(int mark_left, int drag_ofs, int first_indent) {
  return ToPoints(mark_left + drag_ofs - kRulerGutter) - first_indent;
}

// With a ruler of 600 and no right indent the mark sits at 586; released there with drag_ofs 4, it
// gives 16 pixels, 12 points, and so 0 again.
int RightIndentFromMark(int mark_left, int drag_ofs, int ruler_width) {
  return ToPoints(ruler_width + drag_ofs - mark_left - kRightDragLoss) -
         kRightIndentLoss;
}

int TabStopFromMark(int mark_left) {
  return ToPoints(mark_left - kRulerGutter);
}

std::string LineColText(int line, int col) {
  char text[48];
  std::snprintf(text, sizeof text, " Line: %3d   Col: %3d", line, col);
  return text;
}

}  // namespace kyv
