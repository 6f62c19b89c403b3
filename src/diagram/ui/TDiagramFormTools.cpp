// TDiagramFormTools.cpp - the Diagram window's drawing tools and object
// dialogs: the tool buttons, the pointer handed to the drawing tool while
// it draws, its rubber line or outline, and the dialog of an object
// double-clicked or of the tool's kind when one is selected, the check box
// and radio group dialogs of a control double-clicked, and the menus of
// the right button in development mode.
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QAbstractScrollArea>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "diagram/DiagramArrange.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramDrawingTools.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramObjectDialogs.h"
#include "diagram/DiagramUndo.h"
#include "diagram/DiagramWindow.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "diagram/ui/TAllignDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

namespace {

// Turns the Diagram window's buttons, pointer events, keys and menu choices into calls on the
// diagram model. A drawing tool button opens the dialog of a selected object whose type fits the
// tool, or else starts tool_; ToolEvent and ToolKey then feed it until it leaves Waiting and
// Drawing, when the buttons are let up and the cursor goes back to an arrow. Group, Ungroup and
// Align make a backup before they change the model, then call InvalidateHits and repaint. Dialogs
// and the menu run nested event loops, so several methods check afterwards that the window or
// control is still there before they use it.
bool ToolFits(DiagramToolKind kind, const PlotObjectRec& o) {
  switch (kind) {
    case DiagramToolKind::Line: return o.ObjectType == PlotObjecttype::PLine;
    case DiagramToolKind::Box: return o.ObjectType == PlotObjecttype::PBox;
    case DiagramToolKind::Ellipse: return o.ObjectType == PlotObjecttype::PCircle;
    case DiagramToolKind::PolyLine:
    case DiagramToolKind::Polygon:
      return o.ObjectType == PlotObjecttype::PPolyLine ||
             o.ObjectType == PlotObjecttype::PPolyBox;
  }
  return false;
}

// The types that share TPlotBoxDlg. OpenObjectDialog also passes this test as the filter of that
// dialog's DeleteSelected, so a type added here changes both which dialog opens and what its
// delete removes.
bool IsShape(const PlotObjectRec& o) {
  return o.ObjectType == PlotObjecttype::PBox ||
         o.ObjectType == PlotObjecttype::PCircle ||
         o.ObjectType == PlotObjecttype::PMeta ||
         o.ObjectType == PlotObjecttype::PRTF;
}

// Chooses TPolyLineDlg in OpenObjectDialog and filters what its DeleteSelected removes. ToolFits
// accepts the same two types for both the polyline and the polygon tool.
bool IsFigure(const PlotObjectRec& o) {
  return o.ObjectType == PlotObjecttype::PPolyLine ||
         o.ObjectType == PlotObjecttype::PPolyBox;
}

}  // namespace

// The object name decides what a button does; a name not listed here gets no connection. The
// drawing tools are the buttons made checkable here, and ToolButtonClick, ToolEvent and ToolKey
// let a tool up by unchecking every checkable button in the bar, so another checkable button added
// to the bar would be cleared with them.
void TDiagramForm::ConnectToolButton(QToolButton* b) {
  static const std::pair<const char*, DiagramToolKind> kTools[] = {
      {"lineButton", DiagramToolKind::Line},
      {"BoxButton", DiagramToolKind::Box},
      {"CircleButton", DiagramToolKind::Ellipse},
      {"PolylineButton", DiagramToolKind::PolyLine},
      {"polygonButton", DiagramToolKind::Polygon}};
  if (b->objectName() == QLatin1String("GroupBtn"))
    connect(b, &QToolButton::clicked, this, [this] { GroupBtnClick(); });
  if (b->objectName() == QLatin1String("AlignButton"))
    connect(b, &QToolButton::clicked, this, [this] { AlignButtonClick(); });
  if (b->objectName() == QLatin1String("PaletteButton"))
    connect(b, &QToolButton::clicked, this, [this] { PaletteButtonClick(); });
  if (b->objectName() == QLatin1String("UnGroupBtn"))
    connect(b, &QToolButton::clicked, this, [this] { UnGroupBtnClick(); });
  if (b->objectName() == QLatin1String("AddCheckBox"))
    connect(b, &QToolButton::clicked, this, [this] { AddControlClick(false); });
  if (b->objectName() == QLatin1String("AddRadioGroup"))
    connect(b, &QToolButton::clicked, this, [this] { AddControlClick(true); });
  for (const auto& [name, kind] : kTools) {
    if (b->objectName() != QLatin1String(name)) continue;
    b->setCheckable(true);
    // A structured binding cannot be named in a lambda's capture list before C++20, so the kind is
    // copied to a plain local first.
    const DiagramToolKind k = kind;
    connect(b, &QToolButton::clicked, this, [this, k] { ToolButtonClick(k); });
  }
}

void TDiagramForm::GroupBtnClick() {
  const QSize client = Canvas()->viewport()->size();
  // The backup has to come before GroupSelected, or it would hold the diagram as already grouped.
  // With nothing selected none is made.
  if (AnyDiagramSelection(window_no_))
    MakeBackup(window_no_, {client.width(), client.height()});
  (void)GroupSelected(mouse_.Selection());
  mouse_.InvalidateHits();
  UpdateToolbarButtons();
  InvalidateAllWindows();
}

void TDiagramForm::UnGroupBtnClick() {
  const QSize client = Canvas()->viewport()->size();
  MakeBackup(window_no_, {client.width(), client.height()});
  (void)UngroupSelected(mouse_.Selection());
  mouse_.InvalidateHits();
  UpdateToolbarButtons();
  InvalidateAllWindows();
}

// Works in a fixed order: count, backup, dialog, alignment, then the selection is dropped. The
// horizontal and vertical codes are read from the dialog after it closes, while it still exists on
// the stack.
void TDiagramForm::AlignButtonClick() {
  DiagramSelection& sel = mouse_.Selection();
  const std::int32_t n = AlignableCount(window_no_);
  // One object has nothing to align with, so a count of 0 or 1 ends here, before a backup is made
  // or the dialog is built.
  if (n <= 1) return;
  const QSize client = Canvas()->viewport()->size();
  MakeBackup(window_no_, {client.width(), client.height()});
  TAllignDlg dialog(this);
  dialog.isDiagramWindow = true;
  dialog.NSelected = n;
  dialog.FormActivate();
  // exec runs its own event loop, in which this window can be destroyed. The guard then reads
  // null, and neither a member nor sel, which refers into mouse_, may be touched.
  QPointer<TDiagramForm> guard(this);
  const int result = dialog.exec();
  if (!guard) return;
  if (result == QDialog::Accepted)
    AlignDiagram(sel, dialog.HorzCode(), dialog.VertCode());
  // Runs after a cancelled dialog too: the selection goes whichever way the dialog closed, and the
  // button states are worked out from what is left.
  UnselectAll(sel);
  mouse_.InvalidateHits();
  UpdateToolbarButtons();
  InvalidateAllWindows();
}

// Asks the model for the three states afresh, so it has to be called after a change of selection
// or grouping. A name with no button in the bar is passed over.
void TDiagramForm::UpdateToolbarButtons() {
  const DiagramArrangeButtons on = ArrangeButtonStates(window_no_);
  const std::pair<const char*, bool> states[] = {
      {"AlignButton", on.align}, {"GroupBtn", on.group}, {"UnGroupBtn", on.ungroup}};
  for (const auto& [name, enabled] : states)
    if (auto* b = tool_bar_->findChild<QToolButton*>(QLatin1String(name)))
      b->setEnabled(enabled);
}

// Waiting counts as active along with Drawing, so the tool already takes pointer events and keys
// while PaintToolOverlay has nothing to draw yet.
bool TDiagramForm::ToolActive() const {
  return tool_.State() == ToolState::Waiting ||
         tool_.State() == ToolState::Drawing;
}

// First ends a running tool, then either opens the dialog of the selected object or starts the
// tool. Qt has toggled a checkable button before it emits clicked, so the button is already down
// here and has to be let up on the paths where no tool starts.
void TDiagramForm::ToolButtonClick(DiagramToolKind kind) {
  if (ToolActive()) (void)tool_.Escape();
  DiagramSelection& sel = mouse_.Selection();
  DiagramObjectRec* o = sel.SelectedObjectPtr;
  const auto release = [this] {
    for (QToolButton* b : tool_bar_->findChildren<QToolButton*>())
      if (b->isCheckable()) b->setChecked(false);
  };
  // The pointer alone is not enough: the object must still be marked selected, the selection must
  // have begun with an object, and its type must fit the tool. With a PPolyBox selected, for
  // example, the polyline button opens its dialog, while the box button goes on to start a new
  // box.
  if (o != nullptr && o->Selected && sel.FirstSelectedType == PSelectType::PObject &&
      ToolFits(kind, *o)) {
    release();
    OpenObjectDialog(*o);
    // The dialog may have deleted the object, so o is not read from here on; the selection is
    // fetched again through mouse_.
    UnselectAll(mouse_.Selection());
    InvalidateAllWindows();
    return;
  }
  UnselectAll(sel);
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  const QWidget* port = Canvas()->viewport();
  // The visible part of the diagram in diagram coordinates. With the scroll at (100, 50) and a
  // viewport of 800 by 600 this is {100, 50, 900, 650}.
  const Rect32 client{w.Scroll.X, w.Scroll.Y, w.Scroll.X + port->width(),
                      w.Scroll.Y + port->height()};
  // The tool bar lies above the drawing, outside its client area.
  if (!tool_.Start(kind, window_no_, client, Rect32{0, 0, 0, 0},
                   /*printing=*/false))
    release();
  Canvas()->viewport()->setCursor(Qt::CrossCursor);
  InvalidateAllWindows();
}

// Returns false when no tool is active, leaving the event to the caller. While one is active the
// event counts as used, even if this very step ends the tool.
bool TDiagramForm::ToolEvent(const QMouseEvent& event, MouseStep step) {
  if (!ToolActive()) return false;
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  const QPoint at = event.position().toPoint();
  ToolPointer e;
  // Adds the scroll offset so that the point is in the same coordinates as the client area given
  // to Start: a press at (20, 30) with the scroll at (100, 50) becomes (120, 80).
  e.at = {at.x() + w.Scroll.X, at.y() + w.Scroll.Y};
  e.shift = (event.modifiers() & Qt::ShiftModifier) != 0;
  // Qt reports no button for a move event, so this is true for a press or release of the right
  // button and false for moves.
  e.right = event.button() == Qt::RightButton;
  e.time_ms = G().clock->TickCount();
  switch (step) {
    case MouseStep::Press: (void)tool_.Press(e); break;
    case MouseStep::Move: (void)tool_.Move(e); break;
    case MouseStep::Release: (void)tool_.Release(e); break;
  }
  if (tool_.TakeBeep()) BeepThrottled();
  // The step just taken may have finished or dropped the object. The buttons and cursor are then
  // reset and all windows repainted; otherwise the rubber line alone has moved and this viewport's
  // repaint is enough.
  if (!ToolActive()) {
    for (QToolButton* b : tool_bar_->findChildren<QToolButton*>())
      if (b->isCheckable()) b->setChecked(false);
    Canvas()->viewport()->setCursor(Qt::ArrowCursor);
    InvalidateAllWindows();
  } else {
    Canvas()->viewport()->update();
  }
  return true;
}

// Uses Escape and both Enter keys, the main one and the keypad's. Other keys return false even
// while a tool is active, so the caller can still act on them.
bool TDiagramForm::ToolKey(int key) {
  if (!ToolActive()) return false;
  if (key == Qt::Key_Escape) {
    (void)tool_.Escape();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    (void)tool_.Enter();
  } else {
    return false;
  }
  // Asked again after the key, because a tool that is still active must keep its button down and
  // its cross cursor.
  if (!ToolActive()) {
    for (QToolButton* b : tool_bar_->findChildren<QToolButton*>())
      if (b->isCheckable()) b->setChecked(false);
    Canvas()->viewport()->setCursor(Qt::ArrowCursor);
  }
  InvalidateAllWindows();
  return true;
}

// Draws on top of the finished painting and stores nothing in the model. The save and restore pair
// keeps the pen and brush from leaking into whatever the caller paints next.
void TDiagramForm::PaintToolOverlay(QPainter& painter) const {
  if (tool_.State() != ToolState::Drawing) return;
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  const QPoint from(tool_.From().X, tool_.From().Y);
  const QPoint to(tool_.To().X, tool_.To().Y);
  switch (tool_.Kind()) {
    case DiagramToolKind::Box: painter.drawRect(QRect(from, to)); break;
    case DiagramToolKind::Ellipse: painter.drawEllipse(QRect(from, to)); break;
    // Line, polyline and polygon share this branch, so for the last two the current segment from
    // From to To is drawn here, not the points set earlier.
    default: painter.drawLine(from, to); break;
  }
  painter.restore();
}

// Looks for a check box at the point first and a radio group second, and returns false when
// neither is there, so that the caller can try something else. A control that belongs to a group
// opens the dialog of the group, not its own.
bool TDiagramForm::DoubleClickControl(Point32 p) {
  // A member of a group opens the group's dialog.
  DiagramControlRec* member = CheckBoxAt(window_no_, p);
  if (member == nullptr) member = RadioGroupAt(window_no_, p);
  if (member != nullptr && member->inGroup != nullptr) {
    TDiagGroupDlg dialog(this, *member->inGroup);
    (void)dialog.exec();
  } else if (TmyCheckBox* box = CheckBoxAt(window_no_, p)) {
    TCheckBoxDlg dialog(this, box);
    const int result = dialog.exec();
    // The box may have gone while the dialog was open.
    if (CheckBoxAt(window_no_, p) != box) return true;
    if (result == QDialog::Accepted) {
      *box = dialog.Result();
      // The new content may need another size, so the box is measured again after the dialog's
      // result has replaced the whole record.
      SizeCheckBoxHere(*box);
    }
    if (result == kObjectDlgDeleted) (void)DeleteControl(box);
  } else if (TmyRadioGroup* group = RadioGroupAt(window_no_, p)) {
    TRadioDlg dialog(this, group);
    const int result = dialog.exec();
    // Compares addresses without reading through group, which may point to a freed control by now.
    // A different group found at the point ends here as well.
    if (RadioGroupAt(window_no_, p) != group) return true;
    if (result == QDialog::Accepted) {
      *group = dialog.Result();
      // The position edited in the dialog is in HoldLeft and HoldTop, so the corner of Bounds must
      // be brought into line. Unlike a check box, the group is not measured here.
      group->Bounds.Left = group->HoldLeft;
      group->Bounds.Top = group->HoldTop;
    }
    if (result == kObjectDlgDeleted) (void)DeleteControl(group);
  } else {
    return false;
  }
  InvalidateAllWindows();
  return true;
}

void TDiagramForm::SizeCheckBoxHere(TmyCheckBox& box) const {
  QWidget* viewport = Canvas()->viewport();
  const QtPlotTextMetrics metrics(viewport);
  const int dpi = viewport->logicalDpiY();
  // A viewport that reports no vertical resolution is measured as if at 96 dots per inch, so
  // SizeCheckBox is not handed a zero or negative value.
  SizeCheckBox(box, metrics, dpi > 0 ? dpi : 96);
}

// One button both edits and adds: with a control of its kind selected in this window it opens that
// control, otherwise it asks for a new one. The lists hold controls of more than one window, hence
// the WindowNo test and the number written into a new control.
void TDiagramForm::AddControlClick(bool radio) {
  DiagramFormRec& form = DiagramFormState();
  // A generic lambda because the two lists hold different types. It stops at the first match and
  // returns true however the dialog ended, so a cancelled edit does not go on to add a control.
  const auto open_selected = [this](const auto& list) {
    for (const auto& c : list)
      if (c->Selected && c->WindowNo == window_no_) {
        (void)DoubleClickControl({c->HoldLeft, c->HoldTop});
        return true;
      }
    return false;
  };
  if (radio) {
    if (open_selected(form.RadioGroupList)) return;
    TRadioDlg dialog(this, nullptr);
    if (dialog.exec() != QDialog::Accepted) return;
    // Built after the dialog is accepted, so Cancel leaves the list untouched. The list takes
    // ownership by the move below.
    auto group = std::make_unique<TmyRadioGroup>(dialog.Result());
    group->WindowNo = window_no_;
    group->Bounds.Left = group->HoldLeft;
    group->Bounds.Top = group->HoldTop;
    form.RadioGroupList.push_back(std::move(group));
  } else {
    if (open_selected(form.CheckButtonList)) return;
    TCheckBoxDlg dialog(this, nullptr);
    if (dialog.exec() != QDialog::Accepted) return;
    auto box = std::make_unique<TmyCheckBox>(dialog.Result());
    box->WindowNo = window_no_;
    SizeCheckBoxHere(*box);
    form.CheckButtonList.push_back(std::move(box));
  }
  // Reached when a control has been added; the edit and Cancel paths have returned above.
  UpdateDiagramLinks();
  MarkChanged(StatusReason::DiagramEdited);
  InvalidateAllWindows();
}

// Picks the dialog by object type and returns its result; a type with no dialog gives Rejected.
// After kObjectDlgDeleted the caller must not use o again.
int TDiagramForm::OpenObjectDialog(DiagramObjectRec& o) {
  DiagramSelection& sel = mouse_.Selection();
  QPointer<TDiagramForm> guard(this);
  if (o.ObjectType == PlotObjecttype::PGroup) {
    TDiagGroupDlg dialog(this, o);
    return dialog.exec();
  }
  ObjectDlgPlace place;
  place.diagram = true;
  // The object being opened counts even when nothing is selected: a count of 0 becomes 1, and a
  // count of 3 stays 3.
  place.n_selected = std::max(1, NObjectItemsSelected(sel));
  place.others = OtherSelectedObjects(window_no_, &o);
  const QScreen* screen = this->screen() != nullptr
                              ? this->screen()
                              : QGuiApplication::primaryScreen();
  // The fixed size serves when Qt reports no screen at all.
  const QSize size = screen != nullptr ? screen->size() : QSize(1400, 900);
  place.screen_width = size.width();
  place.screen_height = size.height();
  // Copied so that the delete callbacks capture a plain number and not this window.
  const std::int32_t window_no = window_no_;
  int result = QDialog::Rejected;
  if (o.ObjectType == PlotObjecttype::PLine) {
    TPlotLineDlg dialog(this, o, std::move(place));
    dialog.DeleteSelected = [window_no] {
      // Removes the selected lines and leaves other selected types in place. The figure and box
      // dialogs do the same with their own type tests.
      DeleteSelectedDiagramObjects(window_no, [](const PlotObjectRec& x) {
        return x.ObjectType == PlotObjecttype::PLine;
      });
    };
    result = dialog.exec();
  } else if (IsFigure(o)) {
    TPolyLineDlg dialog(this, o, std::move(place));
    dialog.DeleteSelected = [window_no] {
      DeleteSelectedDiagramObjects(window_no, IsFigure);
    };
    result = dialog.exec();
  } else if (IsShape(o)) {
    TPlotBoxDlg dialog(this, o, std::move(place), Canvas()->viewport()->width());
    dialog.DeleteSelected = [window_no] {
      DeleteSelectedDiagramObjects(window_no, IsShape);
    };
    result = dialog.exec();
  }
  // The selection would otherwise keep a pointer to the deleted object. The guard is tested first
  // because mouse_ goes with the window.
  if (guard && result == kObjectDlgDeleted) {
    mouse_.Selection().SelectedObjectPtr = nullptr;
    mouse_.Selection().SelectedObjectNo = -1;
  }
  return result;
}

// ------------------------------------------------- the right button

void TDiagramForm::ShowContextMenu(const DiagramContextMenu& m, QPoint pos) {
  if (m.kind == DiagramMenuKind::None) return;
  if (m.kind == DiagramMenuKind::DoubleClick) {
    DoubleClickAt(pos, /*ctrl_shift=*/false);
    return;
  }
  DiagramSelection& sel = mouse_.Selection();
  QMenu menu(this);
  const auto item = [&menu](const char* name, const char* text,
                            bool enabled = true) {
    QAction* a = menu.addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromUtf8(name));
    a->setEnabled(enabled);
    return a;
  };
  // Each item acts when chosen; the window is repainted after any.
  std::vector<std::pair<QAction*, std::function<void()>>> acts;
  // The list pairs each menu item with its action, which runs after the menu has closed. The
  // lambdas may hold sel by reference because they are called before this method returns.
  acts.emplace_back(item("Properties1", "Properties"),
                    [this, pos] { DoubleClickAt(pos, false); });
  // Cut and Copy are the Edit menu's, on what the press selected.
  const bool group = m.kind == DiagramMenuKind::Group;
  // Both menus show the same captions for Cut and Copy; the object names are what differ.
  acts.emplace_back(item(group ? "MenuItem3" : "Cut1", "Cut"),
                    [this] { DoEditCommand(EditCommand::Cut); });
  acts.emplace_back(item(group ? "MenuItem4" : "Copy1", "Copy"),
                    [this] { DoEditCommand(EditCommand::Copy); });
  if (group) {
    menu.setObjectName(QStringLiteral("aPopup2"));
    acts.emplace_back(item("GroupMenuItem", "Group", m.group),
                      [this] { GroupBtnClick(); });
    acts.emplace_back(item("UngroupMenuItem", "Ungroup", m.ungroup),
                      [this] { UnGroupBtnClick(); });
  } else {
    menu.setObjectName(QStringLiteral("aPopUp1"));
    menu.addSeparator();
    const std::pair<const char*, const char*> names[] = {
        {"MoveForward1", "Move Forward"}, {"MovetoFront1", "Move to Front"},
        {"MoveBackward1", "Move Backward"}, {"MovetoBack1", "Move to Back"}};
    const StackingMove moves[] = {StackingMove::Forward, StackingMove::ToFront,
                                  StackingMove::Backward, StackingMove::ToBack};
    // names and moves run in parallel, so an entry added to one needs its partner at the same
    // index: k = 1 pairs Move to Front with ToFront.
    for (std::size_t k = 0; k < 4; ++k)
      acts.emplace_back(item(names[k].first, names[k].second),
                        [&sel, move = moves[k]] { (void)MoveInStack(sel, move); });
    acts.emplace_back(item("Ungroup1", "Ungroup", m.ungroup_object),
                      [this] { UnGroupBtnClick(); });
    menu.addSeparator();
    acts.emplace_back(item("Rotate1", "Rotate", m.flip),
                      [&sel] { (void)RotateDiagramPicture(sel); });
    QAction* flip_h = item("FlipHorizontal1", "Flip Horizontal", m.flip);
    flip_h->setCheckable(true);
    // The menu is built anew at each opening, so the check mark comes from the model's state and
    // not from an earlier click.
    flip_h->setChecked(m.flip_horizontal_checked);
    acts.emplace_back(flip_h, [&sel] { (void)FlipDiagramPicture(sel, true); });
    QAction* flip_v = item("FlipVertical1", "Flip Vertical", m.flip);
    flip_v->setCheckable(true);
    flip_v->setChecked(m.flip_vertical_checked);
    acts.emplace_back(flip_v, [&sel] { (void)FlipDiagramPicture(sel, false); });
    menu.addSeparator();
    acts.emplace_back(item("AddPoint1", "Add Point", m.add_point),
                      [&sel] { (void)AddDiagramPolyLinePoint(sel); });
    acts.emplace_back(item("Deletepoint1", "Delete Point", m.delete_point),
                      [&sel] { (void)DeleteDiagramPolyLinePoint(sel); });
  }
  QPointer<TDiagramForm> guard(this);
  QAction* chosen = menu.exec(Canvas()->viewport()->mapToGlobal(pos));
  // exec returns null when the menu is dismissed, and the window may have gone while it was open;
  // in both cases nothing is run.
  if (!guard || chosen == nullptr) return;
  for (auto& [action, act] : acts) {
    if (action != chosen) continue;
    act();
    mouse_.InvalidateHits();
    InvalidateAllWindows();
  }
}

}  // namespace kyv
