// ReportRuler.h - the Report window's ruler and status line as arithmetic:
// where the marks of the current paragraph sit, what a released mark sets,
// and the line and column text. Indents here are the ruler's: the first
// line's indent from the margin, the other lines' relative to it, the
// right indent from the right margin, all in points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/ReportDocument.h"

namespace kyv {

// The ruler's gutter before its zero [px].
inline constexpr int kRulerGutter = 6;

struct RulerIndents {
  int First = 0;  // [pt] first line, from the margin
  int Left = 0;   // [pt] other lines, relative to First
  int Right = 0;  // [pt]
};

// A paragraph's indents (twips, as stored) on the ruler, and back.
RulerIndents IndentsOfParagraph(const ReportParagraph& p);
void SetParagraphIndents(ReportParagraph& p, const RulerIndents& indents);

// Left edges of the four marks [px].
struct RulerMarkPlaces {
  int First = 0;
  int Left = 0;
  int Right = 0;
  int Tab = 0;
  bool HasTab = false;
};

// Points to ruler pixels: Trunc(points * 4 / 3).
int RulerPixels(int points);
// The marks for `indents` and the tab stops `tabs` [pt] on a ruler
// `ruler_width` pixels wide; the tab mark shows the last stop.
RulerMarkPlaces PlaceRulerMarks(const RulerIndents& indents,
                                const std::vector<int>& tabs,
                                int ruler_width);

// What a released mark sets; `drag_ofs` is half the mark's width.
int FirstIndentFromMark(int mark_left, int drag_ofs);
int LeftIndentFromMark(int mark_left, int drag_ofs, int first_indent);
int RightIndentFromMark(int mark_left, int drag_ofs, int ruler_width);
int TabStopFromMark(int mark_left);

// The status bar's first panel for 1-based `line` and `col`.
std::string LineColText(int line, int col);

}  // namespace kyv
