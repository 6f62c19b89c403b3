// DiagramMouse.cpp - presses, moves and releases on a Diagram window.
#include "diagram/DiagramMouse.h"

#include <algorithm>

#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramButtons.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramDrag.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHotAreas.h"
#include "diagram/DiagramWindow.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

using Kind = PlotObjecttype;

// Sorts two corners given in any order: a drag from (50, 80) back to (10, 20) gives left 10, top
// 20, right 50, bottom 80.
Rect32 DiagramMouseNormalised(Point32 a, Point32 b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
          std::max(a.Y, b.Y)};
}

// All four edges count as inside, unlike in InvisibleButtonAt, which leaves out the right and
// bottom edges.
bool Inside(const Rect32& r, Point32 p) {
  return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// The rectangle must lie wholly in the band; shared edges are accepted, a partly covered item is
// not.
bool Within(const Rect32& band, const Rect32& r) {
  return r.Left >= band.Left && r.Top >= band.Top && r.Right <= band.Right &&
         r.Bottom <= band.Bottom;
}

const VariableRec* DiagramMouseMainVar(std::int32_t n) {
  const BlockRec* main = G().MainBlock;
  return main ? VariableAt(*main, n) : nullptr;
}

// A text item's place, its bound left and top taken from their variables.
Rect32 TextPlace(const DiagramTextRec& t) {
  Rect32 r = SmallRectToRect(t.theRect);
  const auto bound = [](std::int32_t n) -> std::optional<std::int32_t> {
    const VariableRec* v = DiagramMouseMainVar(n);
    return v ? RoundToInt32(v->Value) : std::nullopt;
  };
  // The width is kept: an item stored at 10 to 60 whose variable is 100 stands at 100 to 150.
  // Right is set first because it is worked out from the old Left. Without a variable, or with a
  // value that gives no integer, the stored edge stays.
  if (const auto left = bound(t.VarNo_Left)) {
    r.Right = *left + (r.Right - r.Left);
    r.Left = *left;
  }
  if (const auto top = bound(t.VarNo_Top)) {
    r.Bottom = *top + (r.Bottom - r.Top);
    r.Top = *top;
  }
  return r;
}

// The part of a variable's name before `word` (any letter case); empty
// when the name holds no such word.
std::string NameBefore(std::int32_t var_no, const char* word) {
  const VariableRec* v = DiagramMouseMainVar(var_no);
  if (v == nullptr) return {};
  // The search runs on an upper-cased copy, so `word` must be in capitals. The cut is made in the
  // original, so "Pump.Left" with ".LEFT" gives "Pump" in its own letter case.
  const std::size_t at = UpperAscii(v->Name).find(word);
  return at == std::string::npos ? std::string() : v->Name.substr(0, at);
}

std::string GroupText(const DiagramObjectRec& group) {
  return " Group " + NameBefore(group.HideVarNo, ".HIDE");
}

const char* ObjectKindText(const DiagramObjectRec& o) {
  switch (o.ObjectType) {
    case Kind::PLine: return " Line";
    case Kind::PBox: return " Rectangle";
    case Kind::PCircle: return " Circle";
    case Kind::PRTF: return " Paragraph";
    case Kind::PCheckBox: return " Checkbox";
    case Kind::PRadioGroup: return " Radiogroup";
    // An open polyline is drawn with its arrow flag, a closed one filled.
    case Kind::PPolyLine: return o.SingleArrow ? " Polyline" : " Polygon";
    case Kind::PPolyBox: return " Polygon";
    case Kind::TextSeparator: return " ";
    case Kind::PMeta:
      // The first match names the object, so a group that also carries text or a metafile is still
      // called a group.
      if (o.GroupList || o.Figure) return " Group";
      if (!o.RichText.empty()) return " Formatted text";
      if (!o.aMeta.empty()) return " Picture (metafile)";
      return " Imported object";
    default: return "";
  }
}

// A press this close to a radio group's bottom-right corner, both ways,
// resizes it.
constexpr std::int32_t kResizeCorner = 4;  // [px]

// With the left edge at 100 and a width of 80, x from 176 on counts. Points beyond the corner pass
// as well, so callers first make sure that `p` is on the radio group.
bool AtResizeCorner(const DiagramControlRec& c, Point32 p) {
  return c.HoldLeft + c.Bounds.Width - p.X <= kResizeCorner &&
         c.HoldTop + c.Bounds.Height - p.Y <= kResizeCorner;
}

// The control is still in its list (its dialog may have deleted it).
bool LiveControl(const DiagramControlRec* c) {
  // Addresses are compared and `c` is not dereferenced, so a pointer to a deleted control may be
  // passed. Move asks this before it lets MoveControl read control_.
  const DiagramFormRec& form = DiagramFormState();
  const auto same = [c](const auto& x) { return x.get() == c; };
  return std::ranges::any_of(form.CheckButtonList, same) ||
         std::ranges::any_of(form.RadioGroupList, same);
}

// The status label of a check box or radio group.
std::string ControlText(const DiagramControlRec& c, const char* kind) {
  if (c.inGroup != nullptr) return GroupText(*c.inGroup);
  return kind + NameBefore(c.VarNo[1], ".LEFT");
}

// The first button of window `window_no` under `p` with the invisible
// button's glyph style: it has no face of its own to take a press.
TPlotButton* InvisibleButtonAt(std::int32_t window_no, Point32 p) {
  // Where such buttons overlap, the one earlier in ButtonList is taken. The right and bottom edges
  // are excluded, so two buttons side by side do not share a pixel column.
  for (const auto& item : DiagramFormState().ButtonList) {
    TPlotButton& b = *item;
    const ControlBounds& r = b.Bounds;
    if (b.WindowNo == window_no && b.GlyphInd == kTransparentGlyph &&
        p.X >= r.Left && p.Y >= r.Top && p.X < r.Left + r.Width &&
        p.Y < r.Top + r.Height)
      return &b;
  }
  return nullptr;
}

}  // namespace

DiagramCursor CursorFor(TObjectID id) {
  switch (id) {
    case TObjectID::Corner1:
    case TObjectID::Corner2:
    case TObjectID::PolyLinePt: return DiagramCursor::SizeAll;
    case TObjectID::Box1:
    case TObjectID::Box5: return DiagramCursor::SizeNWSE;
    case TObjectID::Box2:
    case TObjectID::Box6: return DiagramCursor::SizeNS;
    case TObjectID::Box3:
    case TObjectID::Box7: return DiagramCursor::SizeNESW;
    case TObjectID::Box4:
    case TObjectID::Box8: return DiagramCursor::SizeWE;
    default: return DiagramCursor::Drag;
  }
}

bool DiagramMouse::RunMode() const {
  return InRunMode(DiagramWindowOf(sel_.window_no));
}

// The topmost text item under `p` a press takes: in run mode only the
// inputs the painting draws, so a hidden item lets the press through.
DiagramTextRec* DiagramMouse::TextUnder(Point32 p, bool run_mode) const {
  auto& items = DiagramFormState().TextList;
  // Walked from the end, so where items overlap the later one in TextList is taken.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    DiagramTextRec& t = **it;
    if (t.WindowNo != sel_.window_no) continue;
    if (run_mode) {
      if (t.theRect.Right == kUnsizedItem || t.theRect.Bottom == kUnsizedItem ||
          TextItemHidden(t, /*run_mode=*/true) ||
          t.TextType != DiagTextType::inputvar)
        continue;
    }
    if (Inside(TextPlace(t), p)) return &t;
  }
  return nullptr;
}

void DiagramMouse::PressText(DiagramTextRec& t, const DiagramMouseEvent& e,
                             DiagramMouseOutcome& out) {
  DiagramFormRec& form = DiagramFormState();
  // -1 stands for no first item yet. The index has a meaning only together with FirstSelectedType,
  // which tells the list it counts in.
  if (sel_.FirstSelected == -1) {
    const auto at = std::ranges::find_if(
        form.TextList, [&t](const auto& item) { return item.get() == &t; });
    sel_.FirstSelected = static_cast<std::int32_t>(at - form.TextList.begin());
    sel_.FirstSelectedType = PSelectType::PText;
  }
  drag_ = Drag::Texts;
  sel_.SelectedText = &t;
  // Ctrl toggles this item and leaves the others. A plain press on an unselected item makes it the
  // sole selection, while one on a selected item keeps the selection, so several items can be
  // dragged together.
  if (e.ctrl) {
    t.Selected = !t.Selected;
  } else if (!t.Selected && !e.shift) {
    UnselectAll(sel_);
    // Set again after UnselectAll, because until here FirstSelected may have named an item of the
    // selection just dropped.
    sel_.FirstSelected = static_cast<std::int32_t>(
        std::ranges::find_if(form.TextList,
                             [&t](const auto& i) { return i.get() == &t; }) -
        form.TextList.begin());
    sel_.FirstSelectedType = PSelectType::PText;
    t.Selected = true;
  }
  SetFirstSelectedText(sel_);
  out.cursor = DiagramCursor::Drag;
  out.repaint = true;
}

bool DiagramMouse::PressControl(const DiagramMouseEvent& e,
                                DiagramMouseOutcome& out) {
  // Check boxes are tried before radio groups. With neither under the point nothing is changed,
  // and Press goes on to the text items.
  DiagramFormRec& form = DiagramFormState();
  DiagramControlRec* c = nullptr;
  bool* selected = nullptr;
  TmyRadioGroup* radio = nullptr;
  std::int32_t index = 0;
  PSelectType type = PSelectType::PCB;
  if (TmyCheckBox* box = CheckBoxAt(sel_.window_no, e.p)) {
    c = box;
    selected = &box->Selected;
    index = static_cast<std::int32_t>(
        std::ranges::find_if(form.CheckButtonList,
                             [box](const auto& x) { return x.get() == box; }) -
        form.CheckButtonList.begin());
  } else if ((radio = RadioGroupAt(sel_.window_no, e.p)) != nullptr) {
    c = radio;
    selected = &radio->Selected;
    type = PSelectType::PRG;
    index = static_cast<std::int32_t>(
        std::ranges::find_if(form.RadioGroupList,
                             [radio](const auto& x) { return x.get() == radio; }) -
        form.RadioGroupList.begin());
  } else {
    return false;
  }
  bool fresh = false;
  // Ctrl toggles, Shift adds, and a press on a selected control keeps the rest of the selection
  // for a common drag. Otherwise the control becomes the sole selection.
  if (e.ctrl) {
    *selected = !*selected;
  } else if (e.shift || *selected) {
    *selected = true;
  } else {
    UnselectAll(sel_);
    *selected = true;
    // A Ctrl or Shift press on a grouped check box leaves this false, so the box is changed
    // without its group.
    fresh = true;
  }
  // A group keeps its members together; a radio group always brings it.
  if (c->inGroup != nullptr && (radio != nullptr || fresh))
    SelectGroup(sel_, c->inGroup);
  // The flag is tested because Ctrl may just have switched the control off, and an unselected
  // control must not become the first selected.
  if (sel_.FirstSelected == -1 && *selected) {
    sel_.FirstSelected = index;
    sel_.FirstSelectedType = type;
  }
  control_ = c;
  // Decided once at the press and kept until Release, so the drag does not switch between resizing
  // and moving as the pointer leaves the corner.
  resize_ = radio != nullptr && AtResizeCorner(*c, e.p);
  drag_ = Drag::Control;
  out.cursor = resize_ ? DiagramCursor::SizeNWSE : DiagramCursor::Arrow;
  out.repaint = true;
  return true;
}

DiagramMouseOutcome DiagramMouse::MoveControl(const DiagramMouseEvent& e) {
  DiagramMouseOutcome out;
  // control_ points to the common base record, so membership in RadioGroupList tells which kind of
  // control it is.
  const bool radio = std::ranges::any_of(
      DiagramFormState().RadioGroupList,
      [this](const auto& g) { return g.get() == control_; });
  out.activity =
      ControlText(*control_, radio ? " Radio button group " : " Check box ");
  out.cursor = resize_ ? DiagramCursor::SizeNWSE : DiagramCursor::Arrow;
  // A locked control or an unmoved pointer still gives the label and cursor, but the document is
  // not marked as changed.
  if (control_->Locked || e.p == down_) return out;
  const std::int32_t dx = e.p.X - down_.X;
  const std::int32_t dy = e.p.Y - down_.Y;
  if (resize_) {
    // At least one pixel stays: a width of 10 dragged by -25 becomes 1, not -15.
    control_->Bounds.Width = std::max(1, control_->Bounds.Width + dx);
    control_->Bounds.Height = std::max(1, control_->Bounds.Height + dy);
  } else {
    MoveControlBy(*control_, dx, dy);
  }
  const DragStep step{down_, e.p, false};
  DragTexts(sel_.window_no, step);
  DragSelectedObjects(sel_.window_no, step);
  DragControls(sel_.window_no, step, control_);
  // The reference point moves on, so the next step counts from here: a press at x 100 followed by
  // moves to 103 and 107 shifts by 3, then by 4.
  down_ = e.p;
  MarkChanged(StatusReason::DiagramEdited);
  out.repaint = true;
  return out;
}

// The first taker gets a left press: tool bar, controls, text items, a new hot area, an existing
// one, an invisible button, objects, the background picture, and last the rubber band. A press
// that starts a drag sets drag_, which Move and Release then follow. In run mode the tool bar is
// the one thing that can be dragged.
DiagramMouseOutcome DiagramMouse::Press(const DiagramMouseEvent& e) {
  DiagramMouseOutcome out;
  made_backup_ = false;
  drag_ = Drag::None;
  // Three points with different lives: pressed_ stays at the press for the whole drag, down_ is
  // moved on after each applied step, and pointer_ follows the mouse for the frames.
  down_ = pressed_ = pointer_ = e.p;
  down_time_ = e.time_ms;
  const bool run_mode = RunMode();
  const HitKeys keys{e.shift, e.ctrl};
  if (e.button == DiagramMouseButton::Right) {
    if (!run_mode) out.menu = PressRight(e, out);
    return out;
  }
  // The tool bar stands in client pixels, the press in document pixels.
  const PlotPoint scroll = DiagramWindowOf(sel_.window_no).Scroll;
  // With a vertical scroll of 460, a press at document y 500 is compared with the tool bar at y
  // 40.
  if (e.tool_bar && Inside(*e.tool_bar, {e.p.X - scroll.X, e.p.Y - scroll.Y})) {
    UnselectAll(sel_);
    drag_ = Drag::ToolBar;
    out.cursor = DiagramCursor::Drag;
    out.repaint = true;
    return out;
  }
  if (run_mode) {
    if (DiagramTextRec* t = TextUnder(e.p, /*run_mode=*/true)) {
      out.input = t;
      return out;
    }
  } else if (PressControl(e, out)) {
    return out;
  } else if (DiagramTextRec* t = TextUnder(e.p, /*run_mode=*/false)) {
    PressText(*t, e, out);
    if (t->inGroup != nullptr) {
      // Selecting the whole group here makes the following drag move its other members too.
      SelectGroup(sel_, t->inGroup);
      drag_ = Drag::Texts;
      return out;
    }
    return out;
  }
  // Placed before the InHotArea test, so a new area can be started on top of an existing one.
  // Controls and text items have had their turn already and use Ctrl and Shift for selecting.
  if (!run_mode && e.ctrl && e.shift) {
    drag_ = Drag::HotArea;
    return out;
  }
  const std::int32_t area = InHotArea(sel_, e.p, keys, /*printing=*/false);
  if (area > 0) {
    OpenChildWindow(area, sel_.window_no);
    out.open_child = area;
    return out;
  }
  // Stands before the run mode return, so the button answers in both modes, and it is reported at
  // the press, without waiting for the release.
  if (TPlotButton* b = InvisibleButtonAt(sel_.window_no, e.p)) {
    out.released = b;
    return out;
  }
  // Everything below selects or drags, which belongs to development mode.
  if (run_mode) return out;
  auto& objects = DiagramFormState().ObjectList.Objects;
  const std::int32_t hit =
      OnObject(sel_, e.p, /*do_clear=*/true, keys, false, hits_);
  if (hit >= 0 && hit < static_cast<std::int32_t>(objects.size())) {
    DiagramObjectRec& o = *objects[static_cast<std::size_t>(hit)];
    if (sel_.FirstSelected == -1) {
      sel_.FirstSelected = hit;
      sel_.FirstSelectedType = PSelectType::PObject;
    }
    if (o.ObjectType == Kind::PGroup) SelectGroup(sel_, &o);
    o.Selected = e.ctrl ? !o.Selected : true;
    // Ctrl may have switched off the last selected object. Then no drag starts and FirstSelected
    // goes back to -1, so it does not name an unselected object.
    const bool any = std::ranges::any_of(objects, [this](const auto& x) {
      return x->WindowNo == sel_.window_no && x->Selected;
    });
    out.repaint = true;
    if (!any) {
      sel_.FirstSelected = -1;
      return out;
    }
    drag_ = Drag::Objects;
    out.cursor = CursorFor(sel_.ObjectID);
    return out;
  }
  UnselectAll(sel_);
  out.repaint = true;
  const std::optional<Rect32> picture =
      BackgroundPictureRect(DiagramWindowOf(sel_.window_no));
  // Shift skips the picture, so a rubber band can be started on top of it. A picture of zero width
  // is ignored as well.
  if (!e.shift && picture && picture->Right != picture->Left &&
      Inside(*picture, e.p)) {
    picture_ = *picture;
    drag_ = Drag::Picture;
    return out;
  }
  drag_ = Drag::Band;
  return out;
}

// One grouped item among the selected ones of this window is enough. PressRight uses the answer to
// offer either grouping or ungrouping.
bool DiagramMouse::SelectionInGroup() const {
  const DiagramFormRec& form = DiagramFormState();
  const std::int32_t w = sel_.window_no;
  const auto grouped = [w](const auto& list) {
    return std::ranges::any_of(list, [w](const auto& c) {
      return c->WindowNo == w && c->Selected && c->inGroup != nullptr;
    });
  };
  return grouped(form.TextList) || grouped(form.ButtonList) ||
         grouped(form.CheckButtonList) || grouped(form.RadioGroupList) ||
         std::ranges::any_of(form.ObjectList.Objects, [w](const auto& o) {
           return o->WindowNo == w && o->Selected && o->InGroup != nullptr;
         });
}

// What a right press selects and which menu it opens with which items.
DiagramContextMenu DiagramMouse::PressRight(const DiagramMouseEvent& e,
                                            DiagramMouseOutcome& out) {
  DiagramContextMenu menu;
  menu.at = e.p;
  // A check box or radio group opens its dialog (a group member the
  // group's) without a menu.
  if (CheckBoxAt(sel_.window_no, e.p) != nullptr ||
      RadioGroupAt(sel_.window_no, e.p) != nullptr) {
    menu.kind = DiagramMenuKind::DoubleClick;
    return menu;
  }
  auto& objects = DiagramFormState().ObjectList.Objects;
  bool group_selected = false;
  DiagramObjectRec* object = nullptr;
  // A text item wins over an object beneath it; the object search runs only when no text is hit.
  DiagramTextRec* text = TextUnder(e.p, /*run_mode=*/false);
  if (text != nullptr) {
    PressText(*text, e, out);
    if (text->inGroup != nullptr) {
      SelectGroup(sel_, text->inGroup);
      group_selected = true;
    }
  } else {
    const std::int32_t hit = OnObject(sel_, e.p, /*do_clear=*/true,
                                      {e.shift, e.ctrl}, false, hits_);
    if (hit >= 0 && hit < static_cast<std::int32_t>(objects.size()))
      object = objects[static_cast<std::size_t>(hit)].get();
  }
  // PressText has set a text drag, but a right press opens a menu, so a following mouse move must
  // not shift the items.
  drag_ = Drag::None;
  out.repaint = true;
  // Counted after the selecting above, so a grouped text whose group brought in more items gives
  // more than 1 and goes to the general menu below. Buttons and controls are not in this number.
  const std::int32_t selected =
      NObjectItemsSelected(sel_) + NTextSelected(sel_);
  if (selected <= 1 && (text != nullptr || object != nullptr)) {
    if (object != nullptr) {
      DiagramObjectRec& o = *object;
      if (o.InGroup != nullptr) {
        SelectGroup(sel_, o.InGroup);
        group_selected = true;
      } else if (o.ObjectType == Kind::PGroup) {
        SelectGroup(sel_, &o);
        group_selected = true;
      }
      if (o.ObjectType == Kind::PMeta && (o.GroupList || o.Figure))
        menu.ungroup_object = true;
      o.Selected = true;
      // The menu's items act on it.
      if (!group_selected) sel_.SelectedObjectPtr = &o;
      // The point items need a picked point. Deleting is offered from three points up, so a line
      // of two points keeps both.
      if (o.ObjectType == Kind::PPolyLine && o.SelectedPt > 0) {
        menu.add_point = true;
        menu.delete_point = o.NPts > 2;
      }
      if (o.ObjectType == Kind::PMeta && o.DiagPlotWindowNo == 0) {
        menu.flip = true;
        menu.flip_horizontal_checked = o.FlipHoriz;
        menu.flip_vertical_checked = o.FlipVert;
      }
    }
    menu.kind = group_selected ? DiagramMenuKind::Group : DiagramMenuKind::Object;
    menu.ungroup = group_selected;
    return menu;
  }
  // Exactly one of the two is offered, and a grouped item in the selection decides for ungrouping.
  menu.group = !SelectionInGroup();
  menu.ungroup = !menu.group;
  // Here buttons and controls count too. With nothing selected the menu kind is the one used for a
  // double click.
  const bool any = selected > 0 || NButtonsSelected(sel_) > 0 ||
                   NCheckBoxesSelected(sel_) > 0 ||
                   NRadioGroupsSelected(sel_) > 0;
  menu.kind = any ? DiagramMenuKind::Group : DiagramMenuKind::DoubleClick;
  return menu;
}

DiagramMouseOutcome DiagramMouse::Move(const DiagramMouseEvent& e) {
  DiagramMouseOutcome out;
  const bool run_mode = RunMode();
  pointer_ = e.p;
  // Dragged items change place, so hits remembered from before the step could name the wrong
  // object.
  if (drag_ != Drag::None) hits_.Invalidate();
  if (!run_mode)
    out.position =
        " Cursor: " + std::to_string(e.p.X) + ", " + std::to_string(e.p.Y);
  switch (drag_) {
    case Drag::ToolBar: {
      out.activity = " Moving Toolbar";
      out.cursor = DiagramCursor::Drag;
      ControlBounds& bar = DiagramWindowOf(sel_.window_no).ToolBar;
      // The bar cannot leave the window at the left or top: at left 5, a step of -12 gives 0.
      bar.Left = std::max(0, bar.Left + e.p.X - down_.X);
      bar.Top = std::max(0, bar.Top + e.p.Y - down_.Y);
      down_ = e.p;
      return out;
    }
    // Nothing is created before Release. The repaint shows the frame between pressed_ and
    // pointer_, which was updated above.
    case Drag::HotArea:
      out.activity = " Creating new child Diagram window";
      out.repaint = true;
      return out;
    case Drag::Band:
      out.repaint = true;
      return out;
    case Drag::Control:
      // Leaving the switch here falls back to the plain hover handling below.
      if (run_mode || !LiveControl(control_)) break;
      {
        DiagramMouseOutcome moved = MoveControl(e);
        // MoveControl starts a fresh outcome, so the cursor position text has to be carried over.
        moved.position = out.position;
        return moved;
      }
    case Drag::Picture:
      if (run_mode) break;
      out.activity = " Moving object";
      // Just the frame follows the mouse here; Release moves the diagram itself, by the whole way
      // from pressed_.
      picture_ = {picture_.Left + e.p.X - down_.X, picture_.Top + e.p.Y - down_.Y,
                  picture_.Right + e.p.X - down_.X,
                  picture_.Bottom + e.p.Y - down_.Y};
      down_ = e.p;
      MarkChanged(StatusReason::DiagramEdited);
      out.cursor = e.ctrl ? DiagramCursor::Drag : DiagramCursor::MultiDrag;
      out.repaint = true;
      return out;
    case Drag::Objects:
    case Drag::Texts:
      // A short click with a slight shake moves nothing. down_ is not advanced during the delay,
      // so the first step makes up for it: pressed at x 100, at 102 too early and at 108 after the
      // delay, the items move by 8.
      if (run_mode || e.time_ms - down_time_ <= kDragDelayMs) break;
      out.activity = " Moving selected items";
      if (!made_backup_) {
        // Undo puts the items back where the drag found them.
        MakeBackup(sel_.window_no, e.client);
        // One backup serves the whole drag; another at a later step would hold half-moved places.
        // Press clears the flag for the next drag.
        made_backup_ = true;
      }
      DragSelection(sel_, {down_, e.p, e.shift});
      down_ = e.p;
      MarkChanged(StatusReason::DiagramEdited);
      out.cursor = drag_ == Drag::Objects ? CursorFor(sel_.ObjectID)
                                          : DiagramCursor::Drag;
      out.repaint = true;
      return out;
    case Drag::None:
      break;
  }
  // Reached without a drag and by the cases that broke out above. A hot area hides the description
  // of whatever lies under it.
  const std::int32_t area =
      InHotArea(sel_, e.p, {e.shift, e.ctrl}, /*printing=*/false);
  if (area > 0) {
    out.cursor = DiagramCursor::HandPoint;
    if (!run_mode)
      out.activity = " Active area for child " +
                     DiagramFormState()
                         .HotAreaList[static_cast<std::size_t>(area - 1)]
                         ->Name;
    return out;
  }
  if (!run_mode) {
    out.activity = Describe(e.p);
    const TmyRadioGroup* g = RadioGroupAt(sel_.window_no, e.p);
    if (g != nullptr && AtResizeCorner(*g, e.p))
      out.cursor = DiagramCursor::SizeNWSE;
  }
  return out;
}

// The first item under `p`: check boxes and radio groups, text items in
// list order, then the objects.
std::string DiagramMouse::Describe(Point32 p) {
  if (const TmyCheckBox* box = CheckBoxAt(sel_.window_no, p))
    return ControlText(*box, " Check box ");
  if (const TmyRadioGroup* g = RadioGroupAt(sel_.window_no, p))
    return ControlText(*g, " Radio button group ");
  for (auto& item : DiagramFormState().TextList) {
    DiagramTextRec& t = *item;
    if (t.WindowNo != sel_.window_no ||
        !Inside(SmallRectToRect(t.theRect), p))
      continue;
    if (t.inGroup != nullptr) return GroupText(*t.inGroup);
    // A number that finds no main-block variable is cleared in the item itself, so merely pointing
    // at the item can change its record.
    if (DiagramMouseMainVar(t.VarNo_Left) == nullptr) t.VarNo_Left = 0;
    const std::string item_name = NameBefore(t.VarNo_Left, ".LEFT");
    if (t.TextType == DiagTextType::inputvar ||
        t.TextType == DiagTextType::outputvar) {
      const VariableRec* v = DiagramMouseMainVar(t.VarNo);
      std::string s = t.TextType == DiagTextType::inputvar
                          ? " Text input for variable "
                          : " Text output for variable ";
      // For an input bound to Flow whose left variable is "Inlet.Left", the result is " Text input
      // for variable Flow   Name: Inlet". The question marks stand in when the variable is not
      // found.
      s += v ? v->Name : "????";
      if (!item_name.empty()) s += "   Name: " + item_name;
      return s;
    }
    std::string s = " Static text item";
    if (!item_name.empty()) s += " name: " + item_name;
    return s;
  }
  // OnObject may write to the selection it is given, as Press relies on for ObjectID. A copy keeps
  // pointing at an object from changing what is selected.
  DiagramSelection probe = sel_;
  const std::int32_t hit =
      OnObject(probe, p, /*do_clear=*/false, {}, false, hits_);
  auto& objects = DiagramFormState().ObjectList.Objects;
  if (hit < 0 || hit >= static_cast<std::int32_t>(objects.size())) return {};
  const DiagramObjectRec& o = *objects[static_cast<std::size_t>(hit)];
  // A member is described by its group, since a plain press acts on the group as a whole.
  if (o.InGroup != nullptr) return GroupText(*o.InGroup);
  if (o.ObjectType == Kind::PGroup) return GroupText(o);
  std::string s = ObjectKindText(o);
  const std::string name = NameBefore(o.VarNo[1], ".LEFT");
  if (!name.empty()) s += " name: " + name;
  return s;
}

// Adds to the selection without clearing it; Press has already done so before the band began.
void DiagramMouse::SelectInside(const Rect32& band) {
  DiagramFormRec& form = DiagramFormState();
  const std::int32_t w = sel_.window_no;
  // Keeps the first item found, so the order of the loops decides: with text 3 and object 0 in the
  // band, FirstSelected is 3 with the type for texts.
  const auto first = [this](std::int32_t index, PSelectType type) {
    if (sel_.FirstSelected != -1) return;
    sel_.FirstSelected = index;
    sel_.FirstSelectedType = type;
  };
  for (std::size_t k = 0; k < form.TextList.size(); ++k) {
    DiagramTextRec& t = *form.TextList[k];
    if (t.WindowNo != w || !Within(band, SmallRectToRect(t.theRect))) continue;
    t.Selected = true;
    first(static_cast<std::int32_t>(k), PSelectType::PText);
    // The group comes along even if its other members lie outside the band.
    if (t.inGroup) SelectGroup(sel_, t.inGroup);
  }
  for (std::size_t k = 0; k < form.ObjectList.Objects.size(); ++k) {
    DiagramObjectRec& o = *form.ObjectList.Objects[k];
    if (o.WindowNo != w || !Within(band, SmallRectToRect(o.theRect))) continue;
    o.Selected = true;
    first(static_cast<std::int32_t>(k), PSelectType::PObject);
    if (o.InGroup) SelectGroup(sel_, o.InGroup);
  }
  const auto controls = [&](auto& list, PSelectType type) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      auto& c = *list[k];
      // Controls store a width and height, so the far edges are worked out before the comparison
      // with the band.
      const Rect32 r{c.Bounds.Left, c.Bounds.Top, c.Bounds.Left + c.Bounds.Width,
                     c.Bounds.Top + c.Bounds.Height};
      if (c.WindowNo != w || !Within(band, r)) continue;
      c.Selected = true;
      first(static_cast<std::int32_t>(k), type);
    }
  };
  controls(form.ButtonList, PSelectType::PButton);
  controls(form.CheckButtonList, PSelectType::PCB);
  controls(form.RadioGroupList, PSelectType::PRG);
  SetFirstSelectedText(sel_);
}

DiagramMouseOutcome DiagramMouse::Release(const DiagramMouseEvent& e) {
  DiagramMouseOutcome out;
  pointer_ = e.p;
  // Copied and reset first, so whichever case runs, no drag is left active afterwards.
  const Drag drag = drag_;
  drag_ = Drag::None;
  switch (drag) {
    case Drag::HotArea:
      (void)MakeHotArea(sel_.window_no, DiagramMouseNormalised(pressed_, e.p));
      out.repaint = true;
      break;
    case Drag::Band:
      SelectInside(DiagramMouseNormalised(pressed_, e.p));
      out.repaint = true;
      break;
    // Move has already shifted the items step by step, so a last repaint is enough.
    case Drag::Objects:
    case Drag::Texts:
      out.repaint = true;
      break;
    case Drag::Control:
      // Dropped because the control's record may be deleted before the next press.
      control_ = nullptr;
      resize_ = false;
      out.repaint = true;
      break;
    case Drag::ToolBar:
      break;
    case Drag::Picture:
      // With Ctrl the picture moves alone.
      if (e.p == pressed_) break;
      // The total distance is applied in one go: pressed at (100, 100) and released at (130, 90),
      // the diagram moves by 30 and -10. Remembered hits are void after that.
      MoveWholeDiagram(sel_.window_no, e.p.X - pressed_.X, e.p.Y - pressed_.Y,
                       /*picture_only=*/e.ctrl);
      hits_.Invalidate();
      MarkChanged(StatusReason::DiagramEdited);
      out.repaint = true;
      break;
    case Drag::None:
      break;
  }
  return out;
}

// A band or a new hot area is no more than a frame until Release, so dropping it needs no undoing.
// Other drags stay active.
void DiagramMouse::Cancel() {
  if (drag_ == Drag::Band || drag_ == Drag::HotArea) drag_ = Drag::None;
}

// Empty unless a band is being drawn, so the painting can ask at any time.
std::optional<Rect32> DiagramMouse::Band() const {
  if (drag_ != Drag::Band) return std::nullopt;
  return DiagramMouseNormalised(pressed_, pointer_);
}

// Gives the rectangle that Move shifts along; the picture itself stays in its old place until
// Release.
std::optional<Rect32> DiagramMouse::PictureFrame() const {
  if (drag_ != Drag::Picture) return std::nullopt;
  return picture_;
}

std::optional<Rect32> DiagramMouse::HotAreaFrame() const {
  if (drag_ != Drag::HotArea) return std::nullopt;
  return DiagramMouseNormalised(pressed_, pointer_);
}

}  // namespace kyv
