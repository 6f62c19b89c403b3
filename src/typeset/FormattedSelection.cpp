// FormattedSelection.cpp - selecting, dragging and copying the items of
// the formatted page: hit tests of the item boxes and comments at their
// drag offsets, the press, move and release of the left button, Select
// All, the text of a selected item and the pieces of a picture copy.
#include "typeset/FormattedPage.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/dialogs/WindowClicks.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/report/ErrorReporter.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// The selection flag and drag offsets of the item a box stands for.
struct ItemRefs {
  bool* Selected = nullptr;
  std::int32_t* OffsetX = nullptr;
  std::int32_t* OffsetY = nullptr;
};

// The size and margins of a copied equation's picture [pixels].
constexpr int kCopyFontSize = 13;
constexpr int kPictureMargin = 5;
constexpr int kPictureExtraWidth = 20;
constexpr int kPictureExtraHeight = 10;

}  // namespace

static FuncProcRec* RoutineOf(std::int32_t func_no) {
  auto& table = G().FuncProcTable;
  const auto n = static_cast<std::size_t>(std::abs(func_no));
  if (n == 0 || n >= table.size()) return nullptr;
  return table[n].get();
}

static BlockRec* BlockOfTag(std::int32_t tag) {
  for (const auto& b : G().BlockList)
    if (b && b->Tag == tag) return b.get();
  return nullptr;
}

// Equations first: their records carry the routine and block they are in.
static ItemRefs RefsOf(const FormattedPage& page, const FormatRec& r) {
  if (EquationRec* e = r.theEqn)
    return {&e->FormatEqnSelected, &e->OffsetX, &e->OffsetY};
  if (r.FuncNo != 0) {
    if (!RoutineOf(r.FuncNo)) return {};
    FormattedMark& mark = page.RoutineMark(r.FuncNo);
    return {&mark.Selected, &mark.OffsetX, &mark.OffsetY};
  }
  if (r.BlockNo == 0) return {};
  BlockRec* b = BlockOfTag(std::abs(r.BlockNo));
  if (!b) return {};
  if (r.BlockNo > 0)
    return {&b->FormatHeaderSelected, &b->HeaderOffsetX, &b->HeaderOffsetY};
  return {&b->FormatFooterSelected, &b->FooterOffsetX, &b->FooterOffsetY};
}

static bool Holds(const Rect32& r, Point32 p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

static Rect32 Moved(Rect32 r, std::int32_t dx, std::int32_t dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

static Rect32 ItemRect(const FormattedPage& page, const FormatRec& r) {
  const ItemRefs refs = RefsOf(page, r);
  if (!refs.Selected) return r.theBox;
  return Moved(r.theBox, *refs.OffsetX, *refs.OffsetY);
}

static Rect32 CommentRect(const CommentInfoRec& c) {
  return Moved({c.Box.Left, c.Box.Top, c.Box.Right, c.Box.Bottom}, c.OffsetX,
               c.OffsetY);
}

// Offsets stay within the 16-bit range documents store, held at its ends
// as the records' rectangles are.
static void AddOffset(std::int32_t& offset, std::int32_t d) {
  offset = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{offset} + d, std::numeric_limits<std::int16_t>::min(),
      std::numeric_limits<std::int16_t>::max()));
}

int FormattedPage::ItemAt(Point32 p) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (Holds(ItemRect(*this, boxes_[i].Rec), p)) return static_cast<int>(i);
  return -1;
}

EquationRec* FormattedPage::EquationAt(Point32 p) const {
  for (const FormattedPageBox& b : boxes_)
    if (b.Rec.theEqn && Holds(ItemRect(*this, b.Rec), p)) return b.Rec.theEqn;
  return nullptr;
}

bool FormattedPage::FormMouseDown(Point32 p, std::uint32_t activate_time) {
  if (!ClickCountsAfterActivation(activate_time)) return false;
  drag_ = FormattedDrag{};
  drag_.HitCommentPt = drag_.LastCommentPt = p;
  if (const int i = ItemAt(p); i >= 0) {
    drag_.MovingEquation = true;
    drag_.HitFormatHndl = boxes_[static_cast<std::size_t>(i)].Rec;
    return true;
  }
  // A comment keeps the box of the last pass that drew it.
  const std::vector<CommentInfoRec>& chain = G().CommentChain;
  for (std::size_t i = 0; Options.DisplayComments && i < chain.size(); ++i) {
    if (!chain[i].ShowinFormat || !Holds(CommentRect(chain[i]), p)) continue;
    drag_.MovingComment = true;
    drag_.HitCommentLink = i;
    return true;
  }
  UnselectAll();
  return true;
}

void FormattedPage::FormMouseMove(Point32 p) {
  if (drag_.MovingEquation || drag_.MovingComment) drag_.LastCommentPt = p;
}

// Whether the dragged box is still one of the page's: a pass since the
// press may have dropped its item.
static bool StillBoxed(const std::vector<FormattedPageBox>& boxes,
                       const FormatRec& r) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const FormattedPageBox& b) {
    return b.Rec.theEqn == r.theEqn && b.Rec.FuncNo == r.FuncNo &&
           b.Rec.BlockNo == r.BlockNo;
  });
}

bool FormattedPage::FormMouseUp(Point32 p) {
  const FormattedDrag drag = std::exchange(drag_, FormattedDrag{});
  if (!drag.MovingEquation && !drag.MovingComment) return false;
  const std::int32_t dx = p.X - drag.HitCommentPt.X;
  const std::int32_t dy = p.Y - drag.HitCommentPt.Y;
  const bool moved = std::abs(dx) > 1 || std::abs(dy) > 1;
  if (drag.MovingComment) {
    std::vector<CommentInfoRec>& chain = G().CommentChain;
    if (drag.HitCommentLink >= chain.size()) return true;
    CommentInfoRec& c = chain[drag.HitCommentLink];
    AddOffset(c.OffsetX, dx);
    AddOffset(c.OffsetY, dy);
    if (!moved) c.FormatSelected = !c.FormatSelected;
    return true;
  }
  if (!StillBoxed(boxes_, drag.HitFormatHndl)) return true;
  const ItemRefs refs = RefsOf(*this, drag.HitFormatHndl);
  if (!refs.Selected) return true;
  if (!moved) {
    *refs.Selected = !*refs.Selected;
    return true;
  }
  AddOffset(*refs.OffsetX, dx);
  AddOffset(*refs.OffsetY, dy);
  return true;
}

std::optional<Rect32> FormattedPage::DragFrame() const {
  const std::int32_t dx = drag_.LastCommentPt.X - drag_.HitCommentPt.X;
  const std::int32_t dy = drag_.LastCommentPt.Y - drag_.HitCommentPt.Y;
  if (drag_.MovingEquation && StillBoxed(boxes_, drag_.HitFormatHndl))
    return Moved(ItemRect(*this, drag_.HitFormatHndl), dx, dy);
  const std::vector<CommentInfoRec>& chain = G().CommentChain;
  if (drag_.MovingComment && drag_.HitCommentLink < chain.size())
    return Moved(CommentRect(chain[drag_.HitCommentLink]), dx, dy);
  return std::nullopt;
}

// Every equation record of the document: the blocks' and the routines'.
template <typename Visit>
static void ForEachEquation(Visit visit) {
  Globals& g = G();
  for (const auto& b : g.BlockList)
    if (b)
      for (EquationRec* e = b->FirstEqnHndl; e; e = e->NextEqn) visit(*e);
  for (const auto& f : g.FuncProcTable)
    if (f)
      for (EquationRec* e = f->FirstEqnHndl; e; e = e->NextEqn) visit(*e);
}

void FormattedPage::SelectAll() {
  UnselectAll();
  for (const FormattedPageBox& b : boxes_)
    if (const ItemRefs refs = RefsOf(*this, b.Rec); refs.Selected)
      *refs.Selected = true;
}

// The live records, not the boxes: those of a pass before a compile name
// equations that are gone.
void FormattedPage::UnselectAll() {
  Globals& g = G();
  ForEachEquation([](EquationRec& e) { e.FormatEqnSelected = false; });
  for (auto& [func_no, mark] : routine_marks_) mark.Selected = false;
  for (const auto& b : g.BlockList)
    if (b) b->FormatHeaderSelected = b->FormatFooterSelected = false;
  for (CommentInfoRec& c : g.CommentChain) c.FormatSelected = false;
}

bool FormattedPage::IsSelected(bool onlyEqns) const {
  Globals& g = G();
  bool found = false;
  ForEachEquation([&](EquationRec& e) { found = found || e.FormatEqnSelected; });
  for (const auto& [func_no, mark] : routine_marks_)
    if (mark.Selected && RoutineOf(func_no)) found = true;
  for (const auto& b : g.BlockList)
    if (b && (b->FormatHeaderSelected || b->FormatFooterSelected)) found = true;
  if (found || onlyEqns) return found;
  return std::any_of(g.CommentChain.begin(), g.CommentChain.end(),
                     [](const CommentInfoRec& c) {
                       return c.ShowinFormat && c.FormatSelected;
                     });
}

// Text cut before its first double quote and then before its first left
// brace: the comments of a statement stay behind.
static std::string CutComments(std::string_view text) {
  text = text.substr(0, text.find('"'));
  text = text.substr(0, text.find('{'));
  return std::string(text);
}

static std::string_view TextRange(std::string_view text, std::int64_t start,
                                  std::int64_t length) {
  const auto size = static_cast<std::int64_t>(text.size());
  start = std::clamp<std::int64_t>(start, 0, size);
  length = std::clamp<std::int64_t>(length, 0, size - start);
  return text.substr(static_cast<std::size_t>(start),
                     static_cast<std::size_t>(length));
}

// A routine's head statement as written. Its recorded start may lie
// within the keyword (a function's is one past it); the keyword is taken
// whole. Ends are exclusive, so the statement keeps its last character.
static std::string RoutineHeadText(std::string_view text,
                                   const FuncProcRec& f) {
  const auto size = static_cast<std::int64_t>(text.size());
  std::int64_t start = std::clamp<std::int64_t>(f.HeadStart, 0, size);
  auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  while (start > 0 && letter(text[static_cast<std::size_t>(start - 1)]))
    --start;
  return CutComments(TextRange(text, start, std::int64_t{f.HeadEnd} - start));
}

// A block's first line, its line end included.
static std::string BlockHeadText(std::string_view text, const BlockRec& b) {
  const std::string_view from = TextRange(text, b.StartPos, 1LL << 40);
  const std::size_t end = from.find_first_of(std::string_view("\0\r\n", 3));
  return CutComments(
      from.substr(0, end == std::string_view::npos ? end : end + 1));
}

// Whether a "[" at `open` follows a number (blanks between allowed), as the
// units of a constant do; after the digits of a name ("T1[2]") it is an
// index.
static bool OpensConstantUnits(std::string_view s, std::size_t open) {
  std::size_t i = open;
  while (i > 0 && s[i - 1] == ' ') --i;
  if (i == 0 || s[i - 1] < '0' || s[i - 1] > '9') return false;
  auto word_char = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z') || c == '_' || c == '.';
  };
  while (i > 0 && word_char(s[i - 1])) --i;
  return (s[i] >= '0' && s[i] <= '9') || s[i] == '.';
}

static std::string WithoutConstantUnits(std::string s) {
  std::size_t at = 0;
  while ((at = s.find('[', at)) != std::string::npos) {
    const std::size_t close = s.find(']', at);
    if (close == std::string::npos) break;
    if (OpensConstantUnits(s, at)) {
      s.erase(at, close - at + 1);
      continue;
    }
    ++at;
  }
  return s;
}

// Markers the translator leaves where it rewrote a construct.
static bool HoldsRewriteMarker(std::string_view text) {
  return text.find_first_of(std::string_view("\xFE@\xC7")) !=
         std::string_view::npos;
}

// The pieces a one-line IF was translated into (its THEN and ELSE parts,
// and where they jump) are its own text: their selection goes with it.
static void UnselectIfParts(const EquationRec& e) {
  auto unselect = [&](EquationRec* part) {
    for (; part && part->SelBeg == e.SelBeg && part != &e;
         part = part->NextEqn) {
      part->FormatEqnSelected = false;
      if (part->GoToHndl && part->GoToHndl->SelBeg == e.SelBeg)
        part->GoToHndl->FormatEqnSelected = false;
    }
  };
  unselect(e.TestHndl->ThenEqnHndl);
  unselect(e.TestHndl->ElseEqnHndl);
}

std::string FormattedPage::GetSelectedText(const FormatRec& FormatHndl,
                                           bool& UsedSelStart) {
  const ItemRefs refs = RefsOf(*this, FormatHndl);
  if (!refs.Selected || !*refs.Selected) return {};
  *refs.Selected = false;
  const std::string_view text = Source.Text;
  if (!FormatHndl.theEqn) {
    if (FormatHndl.FuncNo < 0 || FormatHndl.BlockNo < 0) return "End \r\n\r\n";
    UsedSelStart = true;
    if (FormatHndl.FuncNo > 0)
      return RoutineHeadText(text, *RoutineOf(FormatHndl.FuncNo));
    return BlockHeadText(text, *BlockOfTag(FormatHndl.BlockNo));
  }
  EquationRec* e = FormatHndl.theEqn;
  const LoopEqnRec* loop = e->IsLoopEqn ? e->LoopEqnInfo.get() : nullptr;
  std::string s = e->PEqn;
  if (loop) {
    if (loop->LoopEqnHndl) {
      e = loop->LoopEqnHndl;
      s = e->PEqn;
    } else {
      s = loop->TemplateText;  // the statement as written in the loop
    }
  }
  if (s.size() > 5 && s[0] == '3' && s[5] == ':') return {};
  // The first element's equation stands for the whole assignment, which
  // the page shows as written: k[1..3] = [0.5, 1.2, 0.3], not k[1]=0.5.
  if (e->isArrayAssignment != 0 && !e->ArrayAssignmentEqn.empty())
    return e->ArrayAssignmentEqn;
  if (HoldsRewriteMarker(s)) {
    s = CutComments(TrimBlanksAndControls(
        TextRange(text, e->SelBeg, std::int64_t{e->SelEnd} - e->SelBeg)));
    UsedSelStart = true;
    if (e->TestHndl && UpperAscii(s).find(" THEN ") != std::string::npos)
      UnselectIfParts(*e);
  }
  if (s.starts_with('~')) s.erase(0, 1);
  if (loop)
    for (const LoopIndexRec* i = loop->LoopIndexInfo.get(); i;
         i = i->next.get())
      s += "    for " + i->LoopVar + "=" + i->LowLoopS + " to " + i->HighLoopS;
  if (!Options.UnitsForConstants) s = WithoutConstantUnits(std::move(s));
  return s;
}

std::vector<std::string> FormattedPage::TakeSelectedTexts() {
  std::vector<std::string> texts;
  bool used_sel_start = false;
  for (const FormattedPageBox& b : boxes_) {
    std::string text = GetSelectedText(b.Rec, used_sel_start);
    if (!text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

std::vector<FormattedCopyPiece> FormattedPage::CopyPieces() {
  Globals& g = G();
  std::vector<FormattedCopyPiece> pieces;
  FormattedTypesetter ts(metrics_);
  ts.FontNo = 1;
  ts.FontSize = kCopyFontSize;
  ts.FontHeight = metrics_.TextHeight(kCopyFontSize, kItemStylePlain);
  ts.PrintLinePitch = ts.FontHeight * 3 / 4 + 1;
  ts.IndentIf = 3 * AvgCharWidth;
  ts.ShowConstantUnits = Options.UnitsForConstants;
  ts.ShowVariableUnits = Options.UnitsForVariables;
  for (const FormattedPageBox& b : boxes_) {
    if (HasError()) break;
    const FormatRec& r = b.Rec;
    const ItemRefs refs = RefsOf(*this, r);
    if (!refs.Selected || !*refs.Selected) continue;
    *refs.Selected = false;
    FormattedCopyPiece piece;
    if (r.theEqn) {
      BlockRec* block = r.BlockNo == 0 ? g.MainBlock : BlockOfTag(std::abs(r.BlockNo));
      ts.Block = block ? block : g.MainBlock;
      SItemChain chain = ts.doFormatEqn(r.theEqn, 0, std::abs(r.FuncNo));
      if (HasError()) {
        std::int32_t error_no = ErrorNumber();
        ReportError(error_no, r.theEqn->SelBeg, r.theEqn->SelEnd,
                    r.theEqn->LineNo);
        break;
      }
      if (!chain) continue;
      Rect32 extent = chain->Box;
      for (const SItemRec* p = chain.get(); p; p = p->next.get()) {
        extent.Left = std::min(extent.Left, p->Box.Left);
        extent.Top = std::min(extent.Top, p->Box.Top);
        extent.Right = std::max(extent.Right, p->Box.Right);
        extent.Bottom = std::max(extent.Bottom, p->Box.Bottom);
      }
      FormattedTypesetter::ShiftV(chain.get(), -extent.Top);
      FormattedDrawing draw(metrics_, piece.Picture);
      draw.FontSize = ts.FontSize;
      draw.FontHeight = ts.FontHeight;
      draw.Printing = true;
      int parens = 0;
      draw.DrawFormattedEqn(chain.get(), kPictureMargin - extent.Left,
                            nullptr, parens, kPictureMargin);
      piece.Width =
          std::max(extent.Right - extent.Left, 1) + kPictureExtraWidth;
      piece.Height = std::max(extent.Bottom - extent.Top, 1) +
                     kPictureExtraHeight;
    } else if (FuncProcRec* f = r.FuncNo ? RoutineOf(r.FuncNo) : nullptr) {
      piece.Text = r.FuncNo > 0 ? RoutineHeadText(Source.Text, *f) + "\r\n"
                                : "End " + f->Name + "\r\n\r\n";
    } else if (BlockRec* blk = BlockOfTag(std::abs(r.BlockNo))) {
      piece.Text = r.BlockNo > 0 ? BlockHeadText(Source.Text, *blk) + "\r\n"
                                 : "end " + blk->Name + "\r\n\r\n";
    }
    if (piece.IsPicture() || !piece.Text.empty())
      pieces.push_back(std::move(piece));
  }
  UnselectAll();
  return pieces;
}

}  // namespace kyv
