// FormattedPage.cpp - the page pass of the Formatted Equations window:
// include lines, routines and blocks, the main program, the uncompiled $IF
// lines, item boxes, bookmarks and the unit-check view.
#include "typeset/FormattedPage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/report/ErrorReporter.h"

namespace kyv {

namespace {

constexpr RGBColour kFormattedPageBlack{0, 0, 0};
constexpr RGBColour kGreen{0, 128, 0};
constexpr RGBColour kSilver{192, 192, 192};
// Left and top lie beyond right and bottom, so this is an empty box; Reset stores it as the state
// before a comment has been placed.
constexpr Rect32 kNoCommentBox{9999, 9999, 0, 0};

// Vertical extent of an item [page pixels].
std::pair<int, int> Extent(const DisplayItem& d) {
  const Rect32& b = d.Box;
  switch (d.Kind) {
    case DisplayItemKind::Dot:
      // A dot keeps its radius in Box.Right, not an edge: Top 100 and Right 3 give an extent of 96
      // to 104.
      return {b.Top - b.Right - 1, b.Top + b.Right + 1};
    case DisplayItemKind::Text:
      // A glyph may reach above and below its line's box.
      return {b.Top - std::max(d.FontPx, 0), b.Bottom + std::max(d.FontPx, 0)};
    default:
      // The two ends may come in either order, so they are sorted before half-open assumptions can
      // creep in, and the pen width is added on both sides.
      return {std::min(b.Top, b.Bottom) - d.PenWidth,
              std::max(b.Top, b.Bottom) + d.PenWidth};
  }
}

// What a chain draws over: its head's box and every item's. The head of a
// procedural statement need not span the items below it.
Rect32 ChainExtent(const SItemRec* chain) {
  Rect32 r = chain->Box;
  for (const SItemRec* p = chain->next.get(); p; p = p->next.get()) {
    const Rect32& b = p->Box;
    // An item with an empty box would drag the union to wherever its unset corner lies, such as
    // 0,0. A box that is flat in one direction only, such as a thin bar, still counts.
    if (b.Left == b.Right && b.Top == b.Bottom) continue;
    r.Left = std::min(r.Left, b.Left);
    r.Top = std::min(r.Top, b.Top);
    r.Right = std::max(r.Right, b.Right);
    r.Bottom = std::max(r.Bottom, b.Bottom);
  }
  return r;
}

// Where two inverted boxes of selected items overlap the inversions
// cancel: each overlap is inverted once more, so the pair shows as one.
void KeepOverlapsInverted(std::vector<DisplayItem>& items) {
  // The boxes are copied first because the loop below appends to `items`: references into that
  // vector could dangle, and the added overlaps must not be paired again.
  std::vector<Rect32> boxes;
  for (const DisplayItem& d : items)
    if (d.Kind == DisplayItemKind::Invert) boxes.push_back(d.Box);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Rect32& a = boxes[i];
      const Rect32& b = boxes[j];
      const Rect32 both{std::max(a.Left, b.Left), std::max(a.Top, b.Top),
                        std::min(a.Right, b.Right),
                        std::min(a.Bottom, b.Bottom)};
      // Boxes that merely touch share no pixels. Rows 0 to 20 and 18 to 40 give an extra inversion
      // for 18 to 20, while 0 to 20 and 20 to 40 give none.
      if (both.Left >= both.Right || both.Top >= both.Bottom) continue;
      DisplayItem again;
      again.Kind = DisplayItemKind::Invert;
      again.Box = both;
      items.push_back(std::move(again));
    }
}

}  // namespace

// Page text and equations are measured through the same metrics object. It is held by reference,
// so it must outlive the page.
FormattedPage::FormattedPage(const TypesetMetrics& metrics)
    : metrics_(metrics), ts_(metrics) {}

// Limits a source position to 0 up to and including the text size, since an end position may lie
// just behind the last character. The 64-bit argument lets callers pass a sum without overflow.
std::int32_t FormattedPage::Clamp(std::int64_t pos) const {
  const auto size = static_cast<std::int64_t>(Source.Text.size());
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pos, 0, size));
}

std::int32_t FormattedPage::LineOf(std::int64_t pos) const {
  if (pos < 0) return -1;
  // Very large positions stand for "no limit" and map to a line number above any real one; the
  // test also keeps the cast below in range.
  if (pos > 999998) return 999999;
  const auto at = std::lower_bound(line_ends_.begin(), line_ends_.end(),
                                   static_cast<std::int32_t>(pos));
  return static_cast<std::int32_t>(at - line_ends_.begin()) + 1;
}

// On paper this can begin a new page and leave pos_.Y smaller than before. WalkOne and DrawPieces
// recognise a page break by exactly that, so they compare Y before and after.
void FormattedPage::Advance(int amount) { AdvancePrintY(amount, pos_); }

// Clears what one pass collects. The print position is left alone, because DrawFormatEqns and
// Print set it up before they call Pass.
void FormattedPage::Reset() {
  items_.clear();
  recs_.clear();
  boxes_.clear();
  line_ends_.clear();
  for (std::size_t i = 0; i < Source.Text.size(); ++i)
    if (Source.Text[i] == '\n') line_ends_.push_back(static_cast<std::int32_t>(i));
  layout_failed_ = false;
  max_x_ = 0;
  next_comment_ = 0;
  comment_indent_ = 0;
  pending_break_ = false;
  comment_on_row_ = false;
  last_comment_box_ = kNoCommentBox;
  prev_ = nullptr;
  placed_ = nullptr;
  have_prev_box_ = false;
  prev_box_ = {};
  row_top_ = row_bottom_ = 0;
  last_in_block_ = nullptr;
  // Bookmarks are placed in line order.
  const auto& marks = WindowLinks().BookmarkList;
  // Indices are sorted instead of the list itself, so the bookmark list keeps its own order, and
  // marks on the same line keep their relative order.
  bookmark_order_.resize(marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) bookmark_order_[i] = i;
  std::stable_sort(bookmark_order_.begin(), bookmark_order_.end(),
                   [&](std::size_t a, std::size_t b) {
                     return marks[a].LineNo < marks[b].LineNo;
                   });
  // -1 means not placed in this pass; BookmarkPosition ignores such marks.
  for (BookMarkRec& mark : WindowLinks().BookmarkList) mark.VPos = -1;
  next_bookmark_ = 0;
  rec_marks_.clear();
  // Nesting left over from an earlier pass, for instance one that stopped at an error inside an
  // IF, would otherwise indent this one.
  ts_.IfLevel = 0;
  ts_.DuplicateLevel = 0;
  ts_.PendingElseLabel = 0;
  ts_.PendingLoopLabel = 0;
  ts_.ShowConstantUnits = Options.UnitsForConstants;
  ts_.ShowVariableUnits = Options.UnitsForVariables;
}

// Lays the page out for the screen at scale 1, as one long page with no page callback.
void FormattedPage::DrawFormatEqns() {
  paper_ = nullptr;
  pos_ = PrintPosition{};
  ts_.ScaleX = ts_.ScaleY = 1;
  ts_.FontSize = std::clamp(FontSize, kSmallestFontSize, kLargestFontSize);
  ts_.FontHeight = metrics_.TextHeight(ts_.FontSize, kItemStylePlain);
  // The line pitch is three quarters of the font height plus one pixel: a height of 16 gives 13.
  ts_.PrintLinePitch = ts_.FontHeight * 3 / 4 + 1;
  ts_.IndentIf = 3 * AvgCharWidth;
  pos_.Pitch = ts_.PrintLinePitch;
  pos_.Y = 5;
  pos_.PageHeight = 32000;
  page_left_x_ = 10;
  Pass();
}

// Runs the same pass for paper and returns the Y where it ended, so a caller can go on below it.
// `paper` has to stay valid during the call only.
int FormattedPage::Print(const FormattedPaper& paper) {
  paper_ = &paper;
  ts_.ScaleX = std::max(paper.ScaleX, 1);
  ts_.ScaleY = std::max(paper.ScaleY, 1);
  ts_.FontSize = std::clamp(FontSize, kSmallestFontSize, kLargestFontSize);
  ts_.FontHeight = metrics_.TextHeight(ts_.FontSize, kItemStylePlain);
  ts_.PrintLinePitch = ts_.FontHeight * 3 / 4 + 1;
  ts_.IndentIf = 30 * ts_.ScaleX;
  pos_ = PrintPosition{};
  pos_.Printing = true;
  pos_.Y = paper.StartY;
  pos_.PageHeight = paper.PageHeight;
  pos_.Pitch = ts_.PrintLinePitch;
  // The callback receives the items gathered so far, at the moment the position runs over the
  // page.
  if (paper.NewPage) pos_.NewPage = [this, &paper] { return paper.NewPage(items_); };
  page_left_x_ = paper.LeftMargin;
  Pass();
  paper_ = nullptr;
  // The callback captured a reference to the caller's `paper`, so it must not survive this call.
  pos_.NewPage = nullptr;
  return pos_.Y;
}

// One full layout run: state is reset, rows are placed from top to bottom, and the results are
// indexed for drawing. In the unit-check view a single equation replaces the whole page. Otherwise
// include lines, routines, the main program and the uncompiled lines follow in that order, and a
// layout error in one part keeps the later ones from being set.
void FormattedPage::Pass() {
  Reset();
  Globals& g = G();
  ts_.Block = nullptr;
  ClearError();
  Advance(ts_.PrintLinePitch);
  if (unit_check_.Active && unit_check_.Eqn) {
    ts_.Block = unit_check_.Block;
    WalkOne(*unit_check_.Eqn, unit_check_.FuncNo, false);
  } else {
    IncludeLines();
    BlockList();
    if (!layout_failed_ && g.MainBlock) {
      ts_.Block = g.MainBlock;
      // Comments behind the last equation have no following statement to trigger them, so they are
      // placed here with an open upper limit.
      if (WalkEquations(g.MainBlock->FirstEqnHndl, 0, false) && prev_)
        PlaceComments(999999, prev_->SelEnd);
    }
    if (!layout_failed_ && !Copying) UncompiledSection();
  }
  ts_.Block = nullptr;
  if (!pos_.Printing) KeepOverlapsInverted(items_);
  end_y_ = pos_.Y;
  for (const FormatRec& r : recs_) boxes_.push_back({r, -1});
  // boxes_ was just filled parallel to recs_, so a record index is valid in both. If several
  // bookmarks fall on one record, the last one stays.
  for (const auto& [rec, mark] : rec_marks_) boxes_[rec].BookMark = mark;
  // Index for picking the items of one screen.
  by_top_.clear();
  // Items are sorted by their top edge, with the item index as tie-breaker. The tallest extent is
  // kept because ItemsBetween needs it to know how far above the window to begin.
  by_top_.reserve(items_.size());
  tallest_ = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto [top, bottom] = Extent(items_[i]);
    by_top_.emplace_back(top, static_cast<std::uint32_t>(i));
    tallest_ = std::max(tallest_, bottom - top);
  }
  std::sort(by_top_.begin(), by_top_.end());
}

void FormattedPage::PlainText(std::string_view text, int x, int y,
                              RGBColour colour, bool underline) {
  if (text.empty()) return;
  DisplayItem d;
  d.Kind = DisplayItemKind::Text;
  const int w = metrics_.TextWidth(text, ts_.FontSize, kItemStylePlain);
  d.Box = {x, y, x + w, y + ts_.FontHeight};
  d.Text = std::string(text);
  d.FontPx = ts_.FontSize;
  // With colours switched off all page text becomes black.
  d.Colour = Colour ? colour : kFormattedPageBlack;
  d.Underline = underline;
  items_.push_back(std::move(d));
  max_x_ = std::max(max_x_, x + w);
}

void FormattedPage::IncludeLines() {
  for (const std::string& line : Source.IncludeLines) {
    PlainText(line, page_left_x_, pos_.Y, kGreen, false);
    Advance(ts_.PrintLinePitch);
  }
}

// Sets routines and blocks in source order. An entry is a word, a blank and a number; a first
// letter F or f selects the function table, anything else the block with that tag. "F 3" leads to
// FunctionBlock(3).
void FormattedPage::BlockList() {
  Globals& g = G();
  for (const std::string& entry : Source.BlockOrder) {
    if (layout_failed_) return;
    const std::size_t blank = entry.find(' ');
    if (blank == std::string::npos) continue;
    std::int32_t n = 0;
    try {
      n = std::stoi(entry.substr(blank + 1));
    } catch (...) {
      // An entry without a readable number is passed over; the rest of the list is still set.
      continue;
    }
    if (!entry.empty() && (entry[0] == 'F' || entry[0] == 'f')) {
      FunctionBlock(n);
      continue;
    }
    // The main block is excluded because Pass walks it itself after this list.
    for (const auto& b : g.BlockList)
      if (b && b->Tag == n && b.get() != g.MainBlock) {
        ModuleBlock(*b);
        break;
      }
  }
}

// Sets one function or procedure: comments, header, indented equations, footer. Entry 0, numbers
// outside the table and empty slots show nothing.
void FormattedPage::FunctionBlock(std::int32_t n) {
  const auto& table = G().FuncProcTable;
  if (n <= 0 || n >= static_cast<std::int32_t>(table.size()) ||
      !table[static_cast<std::size_t>(n)])
    return;
  FuncProcRec& r = *table[static_cast<std::size_t>(n)];
  PlaceComments(r.HeadStart, -1);
  FormattedDrawing draw(metrics_, items_);
  // The drawing settings are copied again for the footer, since max_x_ and the position have moved
  // on while the equations were set.
  auto header = [&](bool head) {
    draw.FormatRecs = &recs_;
    draw.ScaleX = ts_.ScaleX;
    draw.ScaleY = ts_.ScaleY;
    draw.FontSize = ts_.FontSize;
    draw.FontHeight = ts_.FontHeight;
    draw.Printing = pos_.Printing;
    draw.MaxXPos = max_x_;
    // The advance comes before the drawing so that a page break happens first; the header then
    // goes one pitch above the new position, on the page where it has room.
    Advance(ts_.PrintLinePitch);
    draw.YPos = pos_.Y - ts_.PrintLinePitch;
    draw.DrawFuncHeader(head, page_left_x_, n, RoutineMark(head ? n : -n));
    max_x_ = std::max(max_x_, draw.MaxXPos);
  };
  header(true);
  ts_.IfLevel = 0;
  ts_.DuplicateLevel = 0;
  pending_break_ = false;
  Advance(ts_.PrintLinePitch);
  // After a layout error the routine gets no footer, and the pass stops setting further parts.
  if (!WalkEquations(r.FirstEqnHndl, n, true)) return;
  header(false);
  Advance(2 * ts_.PrintLinePitch);
  AfterFooter();
}

void FormattedPage::ModuleBlock(BlockRec& block) {
  block.orderB = true;
  FormattedDrawing draw(metrics_, items_);
  auto header = [&](bool head) {
    draw.FormatRecs = &recs_;
    draw.ScaleX = ts_.ScaleX;
    draw.ScaleY = ts_.ScaleY;
    draw.FontSize = ts_.FontSize;
    draw.FontHeight = ts_.FontHeight;
    draw.Printing = pos_.Printing;
    draw.MaxXPos = max_x_;
    draw.DrawBlockHeader(head, page_left_x_, pos_.Y - ts_.PrintLinePitch,
                         block);
    max_x_ = std::max(max_x_, draw.MaxXPos);
  };
  Advance(ts_.PrintLinePitch);
  if (block.FirstEqnHndl)
    PlaceComments(block.FirstEqnHndl->SelBeg, prev_ ? prev_->SelEnd : 32766);
  header(true);
  Advance(ts_.PrintLinePitch);
  pending_break_ = false;
  last_in_block_ = nullptr;
  const BlockRec* const outer = ts_.Block;
  // Variable numbers in these equations refer to this block, so the typesetter must know it during
  // the walk; the former block is restored afterwards.
  ts_.Block = &block;
  const bool ok = WalkEquations(block.FirstEqnHndl, 0, true);
  if (!ok) return;
  ts_.Block = outer;
  Advance(ts_.PrintLinePitch);
  // Stays null when every equation of the block was skipped, and then there is no position to
  // place closing comments at.
  if (last_in_block_)
    PlaceComments(last_in_block_->SelEnd, last_in_block_->SelEnd);
  header(false);
  Advance(2 * ts_.PrintLinePitch);
  AfterFooter();
  last_in_block_ = nullptr;
}

// Nothing after a footer shares a row with the routine's equations.
void FormattedPage::AfterFooter() {
  pending_break_ = false;
  comment_indent_ = 0;
  placed_ = nullptr;
  have_prev_box_ = false;
}

void FormattedPage::UncompiledSection() {
  Advance(ts_.PrintLinePitch);
  if (Source.UncompiledLines.empty()) return;
  PlainText(kUncompiledHeading, page_left_x_, pos_.Y, kFormattedPageBlack,
            true);
  // Uncompiled lines stand one and a half pitches apart: a pitch of 13 gives 19.
  const int step = ts_.PrintLinePitch * 3 / 2;
  for (const std::string& line : Source.UncompiledLines) {
    Advance(step);
    PlainText(line, page_left_x_, pos_.Y, kSilver, false);
  }
  Advance(step);
}

// Tells which equations take no part in the page. While copying, unselected ones drop out first.
// In complex mode an imaginary part is left out unless it is marked ImagonLeft or carries loop
// information.
bool FormattedPage::Skipped(const EquationRec& e) const {
  if (Copying && !e.FormatEqnSelected) return true;
  if (e.EHide || e.isDiagramEqn || e.isArrayAssignment >= 2) return true;
  return SettingsState().FormatInfo.doComplex &&
         e.EType == RealImagType::imagPart && !e.ImagonLeft &&
         !e.LoopEqnInfo;
}

// Sets a list of equations in link order. False means that a layout error stopped it, and callers
// must then leave out what would follow, such as a footer.
bool FormattedPage::WalkEquations(EquationRec* first,
                                  std::int32_t open_function, bool in_block) {
  for (EquationRec* e = first; e; e = e->NextEqn)
    if (!WalkOne(*e, open_function, in_block)) return false;
  return true;
}

// Places one statement: decides its row, has the typesetter build the chain, reserves the height,
// moves the chain there, draws it and records its box. Skipped statements and those that show
// nothing also return true; false is kept for a layout error.
bool FormattedPage::WalkOne(EquationRec& e, std::int32_t open_function,
                            bool in_block) {
  if (Skipped(e)) return true;
  if (!unit_check_.Active)
    PlaceComments(e.SelBeg, prev_ ? prev_->SelEnd : 999999);
  const bool shared =
      placed_ && have_prev_box_ && e.LineNo == placed_->LineNo;
  // A statement that shows nothing (a jump of an IF) leaves the row as it
  // was.
  const PrintPosition pos_before = pos_;
  // These values are saved because the row decision below changes them before it is known whether
  // the statement shows anything.
  const bool pending_before = pending_break_;
  const bool comment_row_before = comment_on_row_;
  const int indent_before = comment_indent_;
  if (shared) {
    // A second statement from the same source line goes back to the top of the row and is set to
    // the right of the first.
    pos_.Y = row_top_;
  } else {
    // The row of the previous statement is closed here rather than when it was drawn, because only
    // now is it known that this statement does not share it.
    if (pending_break_) {
      comment_indent_ = 0;
      Advance(ts_.PrintLinePitch);
    } else if (!comment_on_row_) {
      comment_indent_ = 0;
    }
    row_top_ = pos_.Y;
    row_bottom_ = pos_.Y;
  }
  pending_break_ = false;
  comment_on_row_ = false;
  const int top_before = pos_.Y;
  SItemChain chain = ts_.doFormatEqn(&e, pos_.Y, open_function);
  if (HasError()) {
    // The number has to be read before ClearError wipes it. The range is clamped to the source
    // text, and its end is kept from lying before its start.
    std::int32_t error_no = ErrorNumber();
    ClearError();
    const std::int32_t beg = Clamp(e.SelBeg);
    ReportError(error_no, beg, std::max(beg, Clamp(e.SelEnd)), e.LineNo);
    layout_failed_ = true;
    return false;
  }
  // prev_ follows statements that show nothing as well, so comment placement continues behind
  // them; placed_ is set further down, for drawn ones only.
  prev_ = &e;
  if (in_block) last_in_block_ = &e;
  if (!chain) {
    // On paper a page begun for it stays begun; a statement sharing the
    // row moved the position back to the row's top, not to a new page.
    if (!pos_.Printing || shared || pos_.Y >= pos_before.Y)
      pos_.Y = pos_before.Y;
    pending_break_ = pending_before;
    comment_on_row_ = comment_row_before;
    comment_indent_ = indent_before;
    return true;
  }
  const Rect32 extent = ChainExtent(chain.get());
  const int height = extent.Bottom - extent.Top;
  // The height is reserved before drawing, since this is what may begin a new page.
  Advance(height);
  int top = top_before;
  // Y has become smaller, so a new page was begun and the equation belongs at its start. With top
  // 900, height 60 and Y now 110, the new top is 50.
  if (pos_.Printing && pos_.Y < top_before) top = pos_.Y - height;
  if (top != extent.Top)
    FormattedTypesetter::ShiftV(chain.get(), top - extent.Top);
  // The row ends at its lowest statement; a low one after a tall fraction must not pull the next
  // row up into the fraction.
  if (shared) pos_.Y = std::max(pos_.Y, row_bottom_);
  row_bottom_ = std::max(row_bottom_, pos_.Y);
  int start_x = page_left_x_ + comment_indent_;
  if (in_block)
    start_x += 15 * ts_.ScaleX + chain->IFIndent;
  // Replaces the indentation computed above: a sharing statement starts from the right edge of the
  // previous box plus a gap of 10 scaled pixels.
  if (shared && e.LineNo > 0)
    start_x = prev_box_.Right + page_left_x_ + 10 * ts_.ScaleX + comment_indent_;
  Rect32 box;
  if (pos_.Printing) {
    e.FormatEqnRect = {0, 0, 0, height};
    DrawPieces(chain.get(), e, start_x);
    box = chain->Box;
  } else {
    FormattedDrawing draw(metrics_, items_);
    draw.ScaleX = ts_.ScaleX;
    draw.ScaleY = ts_.ScaleY;
    draw.FontSize = ts_.FontSize;
    draw.FontHeight = ts_.FontHeight;
    int parens = 0;
    draw.DrawFormattedEqn(chain.get(), start_x, &e, parens, 0);
    max_x_ = std::max(max_x_, draw.MaxXPos);
    box = chain->Box;
    box.Left += start_x;
    box.Right += start_x;
    // The screen box reaches at least one pixel above and below the equation.
    box.Top = std::min(box.Top, top - 1);
    box.Bottom = std::max(box.Bottom, top + height + 1);
    if (shared) box.Bottom = std::max(box.Bottom, row_bottom_);
    if (!Copying) e.FormatEqnRect = {box.Left, box.Top, box.Right, box.Bottom};
  }
  max_x_ = std::max(max_x_, box.Right);
  // Ties the box to its equation, routine and block. Routine 0 stands for none, and tag 0 for no
  // block.
  recs_.push_back({box, &e, std::max(open_function, 0),
                   ts_.BlockShown() ? ts_.BlockShown()->Tag : 0});
  // Bookmarks up to this line show the row before.
  while (next_bookmark_ < bookmark_order_.size()) {
    BookMarkRec& mark =
        WindowLinks().BookmarkList[bookmark_order_[next_bookmark_]];
    // The marks are in line order, so the first one beyond this line ends the search, and
    // next_bookmark_ resumes there at the next statement.
    if (mark.LineNo > e.LineNo) break;
    // The record just added is the last, so the one before it is at size - 2. A mark on the first
    // record gets position 1.
    mark.VPos = recs_.size() >= 2 ? recs_[recs_.size() - 2].theBox.Top : 1;
    rec_marks_.emplace_back(recs_.size() - 1,
                            static_cast<std::int32_t>(bookmark_order_[next_bookmark_]));
    ++next_bookmark_;
  }
  prev_box_ = box;
  have_prev_box_ = true;
  placed_ = &e;
  // The line feed is only noted; the next statement carries it out unless it shares this row.
  pending_break_ = true;
  if (e.FormatEqnSelected && !pos_.Printing) {
    DisplayItem inv;
    inv.Kind = DisplayItemKind::Invert;
    inv.Box = {box.Left + e.OffsetX, box.Top + e.OffsetY,
               box.Right + e.OffsetX, box.Bottom + e.OffsetY};
    items_.push_back(std::move(inv));
  }
  return true;
}

// An equation on paper, cut before breakable items where it is wider than
// the line; the continuation lines start at 4/3 of the left margin.
void FormattedPage::DrawPieces(SItemRec* chain, EquationRec& e, int start_x) {
  FormattedDrawing draw(metrics_, items_);
  draw.ScaleX = ts_.ScaleX;
  draw.ScaleY = ts_.ScaleY;
  draw.FontSize = ts_.FontSize;
  draw.FontHeight = ts_.FontHeight;
  draw.Zoom = ts_.ScaleX;
  // Plain pointers for access by index; ownership stays with the `next` links.
  std::vector<SItemRec*> items;
  for (SItemRec* p = chain; p; p = p->next.get()) items.push_back(p);
  const int height = ChainExtent(chain).Bottom - ChainExtent(chain).Top;
  const int right_margin = paper_ ? paper_->RightMargin / 2 : 0;
  const int page_width = paper_ ? paper_->Width : 999999;
  auto fits = [&](int x0, int width) {
    return x0 + width <= page_width - right_margin;
  };
  // Cuts: before each breakable item and before the last item.
  std::vector<std::size_t> cuts;
  // Starts at 1, because a cut before the head would give an empty piece. The last item counts as
  // a cut so that a chain without breakable items can still be divided.
  for (std::size_t i = 1; i < items.size(); ++i)
    if (items[i]->SpecialChar == kItemBreakable || i + 1 == items.size())
      cuts.push_back(i);
  int total_right = chain->Box.Right;
  for (const SItemRec* p : items) total_right = std::max(total_right, p->Box.Right);
  std::size_t s = 0;
  int x = start_x;
  int y_shift = 0;
  const int base_left = chain->Box.Left;
  while (s < items.size()) {
    const int left = s == 0 ? base_left : items[s]->Box.Left;
    std::size_t end = items.size();
    // The whole remainder is tried first, and cuts are considered only if it is too wide.
    if (!fits(x, total_right - left)) {
      std::size_t best = 0;
      for (const std::size_t c : cuts) {
        if (c <= s) continue;
        // Takes the last cut that fits. With 600 pixels usable, x = 100, left = 0 and cuts at 300,
        // 480 and 700, the piece ends at 480, since 700 would reach 800. If even the first cut is
        // too far right it is used anyway, so each round makes progress.
        if (best == 0) best = c;  // the first when none fits
        if (fits(x, items[c]->Box.Left - left)) best = c;
        else break;
      }
      if (best != 0) end = best;
    }
    // Draw items s..end-1 as a chain of their own.
    SItemChain rest;
    // Drawing follows the links to the end of the chain, so the tail is detached for the moment.
    // It must be put back before the next round: `rest` owns the items that the pointers in
    // `items` still refer to.
    if (end < items.size()) rest = std::move(items[end - 1]->next);
    int parens = 0;
    draw.MaxXPos = max_x_;
    // Subtracting `left` brings the first item of the piece to x, wherever it stood in the
    // unbroken equation.
    draw.DrawFormattedEqn(items[s], x - left + (s == 0 ? 0 : 0), &e, parens,
                          y_shift);
    max_x_ = std::max(max_x_, draw.MaxXPos);
    if (rest) items[end - 1]->next = std::move(rest);
    if (end >= items.size()) break;
    // The next piece one line of 1.2 heights lower.
    const int before = pos_.Y;
    const int step = static_cast<int>(std::lround(1.2 * height));
    Advance(step);
    // After a page break the shift is worked out anew from the chain's original top, so the piece
    // starts one step above the new position. On the same page the shifts add up: a height of 50
    // gives 60, then 120.
    if (pos_.Y < before)
      y_shift = pos_.Y - step - chain->Box.Top;
    else
      y_shift += step;
    s = end;
    // A left margin of 90 puts continuation lines at 120.
    x = page_left_x_ * 4 / 3;
  }
  chain->Box.Left = start_x;
}

void FormattedPage::OpenUnitCheckView(EquationRec* eqn, std::int32_t func_no,
                                      BlockRec* block) {
  // Options are saved on the first opening only. Opening another equation while the view is active
  // would otherwise save the forced settings as the user's own.
  if (!unit_check_.Active) unit_check_.SavedOptions = Options;
  unit_check_.Active = true;
  unit_check_.Eqn = eqn;
  unit_check_.FuncNo = func_no;
  unit_check_.Block = block;
  Options.DisplayComments = false;
  Options.UnitsForConstants = true;
  Options.UnitsForVariables = true;
}

// Puts the saved options back and returns false if the view was not open. Neither this nor opening
// the view lays out the page; a new pass is needed to show the change.
bool FormattedPage::UndoUnitCheckEqns() {
  if (!unit_check_.Active) return false;
  Options = unit_check_.SavedOptions;
  unit_check_ = UnitCheck{};
  return true;
}

// Picks the items that touch the rows from `top` to `bottom`. The pointers refer into items_ and
// become invalid with the next pass.
std::vector<const DisplayItem*> FormattedPage::ItemsBetween(int top,
                                                            int bottom) const {
  std::vector<const DisplayItem*> found;
  // An item starting higher than this cannot reach the window: with top 500 and a tallest item of
  // 80 the search begins at 420.
  const int from = top - tallest_;
  auto it = std::lower_bound(
      by_top_.begin(), by_top_.end(),
      std::pair<int, std::uint32_t>{from, 0});
  std::vector<std::uint32_t> picked;
  for (; it != by_top_.end() && it->first <= bottom; ++it) {
    const DisplayItem& d = items_[it->second];
    if (Extent(d).second >= top) picked.push_back(it->second);
  }
  // Back to the order in which the items were made, because later ones, such as inversions, have
  // to be drawn over earlier ones.
  std::sort(picked.begin(), picked.end());
  found.reserve(picked.size());
  for (const std::uint32_t i : picked) found.push_back(&items_[i]);
  return found;
}

// Gives the top of the last main-program equation that starts before the caret and has a box, or 0
// if there is none. Equations in routines are not searched.
int FormattedPage::JumpPosition(std::int32_t caret) const {
  const BlockRec* main = G().MainBlock;
  int at = 0;
  if (!main) return 0;
  for (const EquationRec* e = main->FirstEqnHndl; e; e = e->NextEqn)
    if (e->SelBeg < caret && e->FormatEqnRect.Bottom > 0)
      at = e->FormatEqnRect.Top;
  return at;
}

// No value means either that the line has no bookmark or that the last pass did not place it.
std::optional<int> FormattedPage::BookmarkPosition(std::int32_t line) const {
  for (const BookMarkRec& mark : WindowLinks().BookmarkList)
    if (mark.LineNo == line && mark.VPos >= 0) return mark.VPos;
  return std::nullopt;
}

}  // namespace kyv
