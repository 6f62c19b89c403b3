// FormattedPage.h - the Formatted Equations window's page without the
// window: one pass lays out the $INCLUDE lines, the routines and blocks in
// compiled order with their headers and footers, the main program with the
// comments of the text beside and between its equations, and the lines of
// uncompiled $IF sections into one display list with the item boxes, the
// page's extent and the bookmarks' positions; the unit-check view of one
// equation; the page on paper with long equations broken into pieces; the
// selection of its items, their dragging, and what a copy takes of them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/PageSource.h"
#include "core/model/BookMarkRec.h"
#include "typeset/FormattedDrawing.h"
#include "typeset/FormattedLayout.h"

namespace kyv {

struct BlockRec;
struct CommentInfoRec;
struct EquationRec;

// The display settings of the popup menu.
struct FormattedPageOptions {
  bool DisplayComments = true;
  bool UnitsForConstants = true;
  bool UnitsForVariables = false;
  bool operator==(const FormattedPageOptions&) const = default;
};

// The heading of the uncompiled $IF lines.
inline constexpr std::string_view kUncompiledHeading =
    "Uncompiled equations within $IF conditional statements";

// A box of the page with the bookmark that starts at it (none: -1, else
// an index into the bookmark list).
struct FormattedPageBox {
  FormatRec Rec;
  std::int32_t BookMark = -1;
};

// A left press that may become a drag of an item or a comment.
struct FormattedDrag {
  bool MovingEquation = false;  // an item of a box: equation, header, footer
  bool MovingComment = false;
  FormatRec HitFormatHndl;             // the item's box
  std::size_t HitCommentLink = 0;      // index into the comment chain
  Point32 HitCommentPt;                // where the press was [page pixels]
  Point32 LastCommentPt;               // where the pointer is
};

// One piece of a copy, in page order: an equation's picture (a display
// list drawn from 0, 0 on a white image of Width by Height pixels at 96
// dpi) or the text of a header or footer (1252, with its line ends).
struct FormattedCopyPiece {
  std::vector<DisplayItem> Picture;
  int Width = 0;
  int Height = 0;
  std::string Text;
  bool IsPicture() const { return Width > 0; }
};

// The paper a pass prints on, in the pixels the page is laid out in.
struct FormattedPaper {
  int Width = 0;  // page width
  int LeftMargin = 0;
  int RightMargin = 0;
  int ScaleX = 1;  // device pixels per screen pixel
  int ScaleY = 1;
  int PageHeight = 0;
  int StartY = 0;  // the job's print position
  // Ends a page: takes (paints and empties) the items drawn on it and
  // gives the header lines the next page begins with.
  std::function<int(std::vector<DisplayItem>& items)> NewPage;
};

class FormattedPage {
 public:
  explicit FormattedPage(const TypesetMetrics& metrics);

  FormattedPageSource Source;
  FormattedPageOptions Options;
  int ClientWidth = 600;    // comments wrap within it [pixels]
  int AvgCharWidth = 7;     // of the program's text font [pixels]
  int FontSize = 13;        // base size of equations [pixels]
  bool Colour = true;       // doColor: off while Shift is held
  bool Copying = false;     // the pass takes only selected items

  // Lays the whole page out on the screen from the top.
  void DrawFormatEqns();
  // Lays the page out on paper; the items of the last page stay in
  // Items(). Gives the print position after the page.
  int Print(const FormattedPaper& paper);

  // What the last pass made, in page pixels.
  const std::vector<DisplayItem>& Items() const { return items_; }
  const std::vector<FormattedPageBox>& Boxes() const { return boxes_; }
  int MaxXPos() const { return max_x_; }
  int EndPosition() const { return end_y_; }
  int PageLeftX() const { return page_left_x_; }
  int PrintLinePitch() const { return ts_.PrintLinePitch; }
  // A layout error ended the last pass (it was reported).
  bool LayoutFailed() const { return layout_failed_; }
  // The items of the last pass that may show in the band of rows
  // `top`..`bottom` [page pixels], in drawing order.
  std::vector<const DisplayItem*> ItemsBetween(int top, int bottom) const;
  // Scroll position that shows the last main-program equation starting
  // before text position `caret` (0 when none) (doJumptoFMTEquation).
  int JumpPosition(std::int32_t caret) const;
  // Scroll position of the bookmark of 1-based line `line`; none when the
  // last pass placed no such bookmark.
  std::optional<int> BookmarkPosition(std::int32_t line) const;

  // Selection and dragging, on the boxes of the last pass; `p` in page
  // pixels. The item a box stands for is found by its record.
  //
  // Index of the first box that, moved by its item's drag offsets, holds
  // `p`; -1 when none.
  int ItemAt(Point32 p) const;
  // The equation of the first such box that holds an equation.
  EquationRec* EquationAt(Point32 p) const;
  // Left button press: starts a drag of the item or shown comment under
  // `p`, or clears every selection on the empty page. Presses within 100
  // ms of the window's activation at tick `activate_time` do nothing;
  // false then.
  bool FormMouseDown(Point32 p, std::uint32_t activate_time);
  void FormMouseMove(Point32 p);
  // Release: a move of more than one pixel either way moves the item by
  // it; less toggles its selection (a comment takes the small move too).
  // False when no drag was under way.
  bool FormMouseUp(Point32 p);
  const FormattedDrag& Drag() const { return drag_; }
  // The dragged item's rectangle at the pointer; none without a drag.
  std::optional<Rect32> DragFrame() const;
  // Selects the item of every box (comments stay unselected); the page
  // must have been laid out whole.
  void SelectAll();
  // Clears the selection of every equation, header, footer and comment.
  void UnselectAll();
  // Whether an equation, header or footer is selected; unless
  // `onlyEqns`, a selected comment counts too.
  bool IsSelected(bool onlyEqns) const;
  // The text of a selected item for the text copies; empty when it is
  // not selected. Clears its selection; `UsedSelStart` is set when the
  // text came from the Equations text.
  std::string GetSelectedText(const FormatRec& FormatHndl,
                              bool& UsedSelStart);
  // GetSelectedText of every box in page order, the empty ones left out.
  std::vector<std::string> TakeSelectedTexts();
  // The selected items as a copy takes them, in page order: each
  // equation laid out alone at size 13 as a picture, headers and footers
  // as text. Every selection is cleared afterwards.
  std::vector<FormattedCopyPiece> CopyPieces();
  // Drag offsets and selection of the header (`func_no` > 0) or footer
  // (< 0) of user routine |func_no|.
  FormattedMark& RoutineMark(std::int32_t func_no) const {
    return routine_marks_[func_no];
  }

  // The unit-check view: `eqn` (of routine `func_no`, or 0, in `block`)
  // alone, comments off, both unit displays on.
  void OpenUnitCheckView(EquationRec* eqn, std::int32_t func_no,
                         BlockRec* block);
  bool UnitCheckActive() const { return unit_check_.Active; }
  // Leaves the view: the current block and the three settings as they
  // were; false when it was not active.
  bool UndoUnitCheckEqns();

 private:
  struct UnitCheck {
    bool Active = false;
    EquationRec* Eqn = nullptr;
    std::int32_t FuncNo = 0;
    BlockRec* Block = nullptr;
    FormattedPageOptions SavedOptions;
  };

  void Pass();
  void Reset();
  void Advance(int amount);
  void IncludeLines();
  void BlockList();
  void FunctionBlock(std::int32_t n);
  void ModuleBlock(BlockRec& block);
  void UncompiledSection();
  void AfterFooter();
  // Walks a chain; false when a layout error ended the pass.
  bool WalkEquations(EquationRec* first, std::int32_t open_function,
                     bool in_block);
  bool WalkOne(EquationRec& e, std::int32_t open_function, bool in_block);
  bool Skipped(const EquationRec& e) const;
  void DrawPieces(SItemRec* chain, EquationRec& e, int start_x);
  void PlainText(std::string_view text, int x, int y, RGBColour colour,
                 bool underline);

  // Comments.
  void PlaceComments(std::int64_t p, std::int64_t e);
  void TakeLineBreak();
  std::string CommentText(const CommentInfoRec& c) const;
  // Draws a comment from (x, y); its box; lines it took.
  Rect32 DrawCommentText(CommentInfoRec& c, std::string text, int x, int y,
                         int& lines, bool& ended_with_break);
  std::int32_t LineOf(std::int64_t pos) const;
  std::int32_t Clamp(std::int64_t pos) const;

  const TypesetMetrics& metrics_;
  FormattedTypesetter ts_;
  std::vector<DisplayItem> items_;
  std::vector<FormatRec> recs_;  // FormattedDrawing's, moved to boxes_
  std::vector<FormattedPageBox> boxes_;
  std::vector<std::int32_t> line_ends_;  // positions of "\n"
  PrintPosition pos_;
  const FormattedPaper* paper_ = nullptr;
  int max_x_ = 0;
  int end_y_ = 0;
  int page_left_x_ = 10;
  bool layout_failed_ = false;
  // Pass state.
  std::size_t next_comment_ = 0;
  int comment_indent_ = 0;
  bool pending_break_ = false;
  bool comment_on_row_ = false;
  Rect32 last_comment_box_;
  EquationRec* prev_ = nullptr;    // previous walked equation
  EquationRec* placed_ = nullptr;  // previous one with a box
  int row_top_ = 0;
  int row_bottom_ = 0;
  Rect32 prev_box_;
  bool have_prev_box_ = false;
  std::size_t next_bookmark_ = 0;
  std::vector<std::size_t> bookmark_order_;
  std::vector<std::pair<std::size_t, std::int32_t>> rec_marks_;
  EquationRec* last_in_block_ = nullptr;
  // Index of the items by the top of their extent.
  std::vector<std::pair<int, std::uint32_t>> by_top_;
  int tallest_ = 0;
  UnitCheck unit_check_;
  FormattedDrag drag_;
  // By routine number, + header, - footer; filled as the hit tests and
  // passes ask.
  mutable std::map<std::int32_t, FormattedMark> routine_marks_;
};

// Text of a comment as it is drawn: inside brackets a letter followed by a
// digit (or "-" and a digit) is raised by an inserted "^" unless an upper
// case letter follows; with `units_for_variables` a leading "[...]" goes.
std::string PrepareCommentUnits(std::string_view text, char decimal,
                                bool units_for_variables);

}  // namespace kyv
