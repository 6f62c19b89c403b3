// TPlotFormMouse.cpp - the Plot window's mouse editing: Qt's mouse events
// handed to the engine's PlotMouse in content pixels, its overlays painted
// over the plot, its cursor, the drawing tool bar's ten buttons and the
// object pop-up menu, the zoom question, and the cross-hair read-out on
// the status bar.
#include "plots/ui/TPlotForm.h"

#include <QBoxLayout>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>

#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/document/DocumentStatus.h"
#include "core/ui/TYesNoChkDlg.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "platform/ui/QtText.h"
#include "plots/edit/PlotArrange.h"
#include "plots/edit/PlotDrawingTools.h"
#include "plots/edit/PlotMouse.h"
#include "plots/edit/PlotSelection.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/PlotWindow.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/TPlotForm3D.h"

namespace kyv {

namespace {

// Connects the Plot window's widgets to the PlotMouse engine. AddMouseTools creates the engine and
// the tool buttons, and must run before the handlers here, because they use mouse_ without testing
// it. A press or release first refreshes the engine's Facts, then passes a PlotMouseEvent on, and
// ApplyMouseResult turns the answer into widget moves, refreshes and repaints. Drawing tools go
// from BeforeTool through an engine click to AfterTool, which opens whatever the returned step
// asks for. ShowMouseState copies the engine's state back to buttons, status bar and cursor, so
// the engine, not the widgets, holds the truth.
constexpr int kMsgZoomQuestion = 781;
constexpr int kMsgZoomCaption = 782;
constexpr int kPlotFormMouseMsgDoNotShowAgain = 783;

Qt::CursorShape PlotFormMouseShapeOf(PlotCursor c) {
  switch (c) {
    case PlotCursor::Arrow: return Qt::ArrowCursor;
    case PlotCursor::Drag: return Qt::ClosedHandCursor;
    case PlotCursor::SizeAll: return Qt::SizeAllCursor;
    // Qt's FDiag cursor is the one for the top-left and bottom-right corners, so it pairs with
    // NWSE, and BDiag with NESW.
    case PlotCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case PlotCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case PlotCursor::SizeWE: return Qt::SizeHorCursor;
    case PlotCursor::SizeNS: return Qt::SizeVerCursor;
    case PlotCursor::Cross: return Qt::CrossCursor;
  }
  // Reached only by a value outside the listed cursors. The switch has no default, so a compiler
  // can warn when a new PlotCursor is left out.
  return Qt::ArrowCursor;
}

PlotMouseEvent EventOf(const QMouseEvent& event) {
  PlotMouseEvent e;
  const QPoint at = event.position().toPoint();
  e.At = {at.x(), at.y()};
  e.Shift = (event.modifiers() & Qt::ShiftModifier) != 0;
  e.Ctrl = (event.modifiers() & Qt::ControlModifier) != 0;
  // button() is the button that caused the event. Qt reports no button for a move, so Right is
  // false there even while the right button is held.
  e.Right = event.button() == Qt::RightButton;
  e.TimeMs = static_cast<std::int64_t>(event.timestamp());
  return e;
}

// Right and bottom are exclusive edges. QRect::right() is one less than left plus width, so the
// edges are added up here: left 10 and width 100 give 110, not 109.
Rect32 RectOf(const QWidget& w) {
  const QRect g = w.geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

QToolButton* ToolButton(QWidget* parent, const char* name, const char* text,
                        const char* hint, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromLatin1(text));
  b->setToolTip(QString::fromLatin1(hint));
  b->setCheckable(checkable);
  return b;
}

}  // namespace

}  // namespace kyv

// Needs tool_bar_ and the scroll area's content widget to exist already. The engine is created
// first because the button handlers below call it.
void kyv::TPlotForm::AddMouseTools(QBoxLayout& tools) {
  mouse_ = std::make_unique<PlotMouse>(plots_);
  mouse_->Hooks.ConfirmZoom = [this](bool& dont_ask) {
    TYesNoChkDlg ask(this);
    ask.MessageNo = kMsgZoomQuestion;
    ask.CaptionNo = kMsgZoomCaption;
    ask.CBNo = kPlotFormMouseMsgDoNotShowAgain;
    const bool yes = ask.exec() == QDialog::Accepted;
    // The check box is passed back whatever the answer was, so a No can also carry "do not ask
    // again".
    dont_ask = ask.Chked;
    return yes;
  };
  // Without tracking Qt sends moves only while a button is held, and neither the hover cursor nor
  // the cross hairs could follow the mouse.
  scroll_->widget()->setMouseTracking(true);
  cross_hairs_btn_ =
      ToolButton(tool_bar_, "CrossHairsButton", "+", "Crosshairs", true);
  move_plot_btn_ =
      ToolButton(tool_bar_, "MovePlotButton", "M", "Move Plot", true);
  zoom_btn_ = ToolButton(tool_bar_, "ZoomBtn", "Z", "Zoom Selection", true);
  auto* text = ToolButton(tool_bar_, "TextButton", "A", "Add text", false);
  auto* line = ToolButton(tool_bar_, "lineButton", "/", "Add line", false);
  auto* box = ToolButton(tool_bar_, "BoxButton", "[]", "Add rectangle ", false);
  auto* ellipse = ToolButton(tool_bar_, "CircleButton", "O", "Add ellipse", false);
  auto* polyline = ToolButton(tool_bar_, "PolylineButton", "^",
                              "Add polyline.  Terminate with a double-click",
                              false);
  auto* polygon = ToolButton(tool_bar_, "polygonButton", "<>",
                             "Add polygon.  Terminate by clicking on the first point",
                             false);
  align_btn_ = ToolButton(tool_bar_, "AlignButton", "=", "Align", false);
  for (QToolButton* b : {text, line, box, ellipse, polyline, polygon,
                         align_btn_, cross_hairs_btn_, move_plot_btn_,
                         zoom_btn_})
    tools.addWidget(b);
  connect(cross_hairs_btn_, &QToolButton::toggled, this, [this](bool down) {
    // Nothing to do when the button only catches up with the engine.
    if (down == mouse_->CrossHairsDown()) return;
    PlotFormRec& form = plots_;
    // The caption is stored before the engine switches the cross hairs on. MouseRelease later
    // tests SaveCaption to see whether a caption has to be rebuilt.
    if (down) form.SaveCaption = FromQString(windowTitle());
    mouse_->CrossHairsButtonClick(down);
    ShowMouseState();
    scroll_->widget()->update();
  });
  connect(move_plot_btn_, &QToolButton::toggled, this, [this](bool down) {
    mouse_->MovePlotButtonClick(down);
    ShowMouseState();
  });
  // Uses clicked, not toggled, so only a user's click starts a zoom. ShowMouseState then replaces
  // the button's own toggled state with the engine's.
  connect(zoom_btn_, &QToolButton::clicked, this, [this] {
    mouse_->ZoomBtnClick();
    ShowMouseState();
    scroll_->widget()->update();
  });
  connect(align_btn_, &QToolButton::clicked, this, [this] { AlignButtonClick(); });
  connect(text, &QToolButton::clicked, this, [this] { TextButtonClick(); });
  connect(line, &QToolButton::clicked, this,
          [this] { ShapeButtonClick(PlotObjecttype::PLine); });
  connect(box, &QToolButton::clicked, this,
          [this] { ShapeButtonClick(PlotObjecttype::PBox); });
  connect(ellipse, &QToolButton::clicked, this,
          [this] { ShapeButtonClick(PlotObjecttype::PCircle); });
  connect(polyline, &QToolButton::clicked, this,
          [this] { PolyButtonClick(/*isPolyLine=*/true); });
  connect(polygon, &QToolButton::clicked, this,
          [this] { PolyButtonClick(/*isPolyLine=*/false); });
  BuildObjectMenu();
}

// Runs before each drawing tool's engine call, so the tool starts with no half-drawn figure and
// with current window geometry.
void kyv::TPlotForm::BeforeTool() {
  // A press on the tool bar abandons a figure being drawn.
  if (mouse_->Tool() != PlotTool::None) (void)mouse_->Escape();
  ReportMouseFacts();
}

// Carries out what a tool click or the menu's Properties asked for. The dialogs run modally inside
// the switch, so the repaint at the end already shows their changes.
void kyv::TPlotForm::AfterTool(PlotToolStep step) {
  PlotFormRec& form = plots_;
  ShowMouseState();  // the cross hairs may have gone up
  switch (step) {
    case PlotToolStep::NewText:
      if (NewText) NewText();
      break;
    case PlotToolStep::EditTexts:
      // The text to edit is read from the selection, so the selection may only be cleared
      // afterwards.
      if (EditText) EditText(form.Shown.FirstSelectedText);
      UnselectAll(form);
      break;
    case PlotToolStep::LineProperties:
    case PlotToolStep::BoxProperties:
    case PlotToolStep::PolyLineProperties:
      OpenObjectDialog(step);
      UnselectAll(form);
      break;
    case PlotToolStep::AlignDialog:
      if (AskAlignment) {
        // An empty answer means no alignment was chosen. DoAlign is then skipped, but the
        // selection is still cleared below.
        if (const auto codes = AskAlignment(AlignDialogPreselect(form)))
          DoAlign(form, codes->first, codes->second);
      }
      UnselectAll(form);
      break;
    // The figure is still to be drawn with the mouse, so no dialog opens and the selection is left
    // alone.
    case PlotToolStep::Drawing:
    case PlotToolStep::None:
      break;
  }
  scroll_->widget()->update();
  if (Is3DShown()) pane3d_->Changed();
}

// Opens the dialog for one object and hands it the other selected ones in place.others. The
// pointers refer to objects held by the plot's own list; nothing here owns them.
void kyv::TPlotForm::OpenObjectDialog(PlotToolStep step) {
  PlotFormRec& form = plots_;
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  const auto fits = [step](const PlotObjectRec& o) {
    switch (step) {
      case PlotToolStep::LineProperties:
        return o.ObjectType == PlotObjecttype::PLine;
      case PlotToolStep::PolyLineProperties:
        return o.ObjectType == PlotObjecttype::PPolyLine;
      // Box properties serve boxes, ellipses and metafile pictures alike.
      default:
        return o.ObjectType == PlotObjecttype::PBox ||
               o.ObjectType == PlotObjecttype::PCircle ||
               o.ObjectType == PlotObjecttype::PMeta;
    }
  };
  PlotObjectRec* edited = nullptr;
  ObjectDlgPlace place;
  place.diagram = false;
  place.n_selected = NObjectItemsSelected(form);
  place.animated = form.Shown.PlotWInfo.Animate != 0;
  // A widget may have no screen, and then 1400 by 900 pixels stand in for the size.
  const QSize screen = this->screen() != nullptr ? this->screen()->size()
                                                 : QSize(1400, 900);
  place.screen_width = screen.width();
  place.screen_height = screen.height();
  for (const auto& o : plot->PlotObjectList) {
    if (!o->Selected) continue;
    // The first selected object of the fitting kind is edited and the rest become others, whatever
    // their kind. With a box and two lines selected, LineProperties edits the first line, and the
    // box and the second line go to others.
    if (edited == nullptr && fits(*o)) {
      edited = o.get();
    } else {
      place.others.push_back(o.get());
    }
  }
  // A polyline's Properties clears the selection first: the one clicked.
  if (edited == nullptr && form.SelectedObjectNo >= 0) {
    PlotObjectRec* o = SelectedObjectPtr(form);
    if (o != nullptr && fits(*o)) edited = o;
  }
  if (edited == nullptr) return;
  // The dialog's changes are one undo step.
  ClearUndo(form);
  // Recorded before the dialog opens, so that undo returns to the state before any of its changes.
  MakeUndo(form, kUPlotObjects);
  // Deletes only objects that are both selected and of this dialog's kind: a selected box survives
  // a delete from the line dialog. The captures are copies because the dialog calls this later.
  const auto remove_selected = [plot, fits] {
    auto& list = plot->PlotObjectList;
    std::erase_if(list, [&](const auto& o) { return o->Selected && fits(*o); });
  };
  int result = QDialog::Rejected;
  if (step == PlotToolStep::LineProperties) {
    // place is moved from, which is fine because exactly one of the three branches runs.
    TPlotLineDlg dialog(this, *edited, std::move(place));
    dialog.DeleteSelected = remove_selected;
    result = dialog.exec();
  } else if (step == PlotToolStep::PolyLineProperties) {
    TPolyLineDlg dialog(this, *edited, std::move(place));
    dialog.DeleteSelected = remove_selected;
    result = dialog.exec();
  } else {
    TPlotBoxDlg dialog(this, *edited, std::move(place));
    dialog.DeleteSelected = remove_selected;
    result = dialog.exec();
  }
  // From here on only the result code is read, since a delete may have erased the object that
  // edited points to. The selected index is reset for the same reason.
  if (result == kObjectDlgDeleted) {
    form.SelectedObjectNo = -1;
    kyv::MarkChanged(StatusReason::PlotsEdited);
  }
  // This is the form's own hook, which hides the free function of the same name, hence the kyv::
  // qualifier above. After a delete both run.
  if (result != QDialog::Rejected && MarkChanged) MarkChanged();
}

void kyv::TPlotForm::TextButtonClick() {
  BeforeTool();
  AfterTool(kyv::TextToolClick(plots_, *mouse_));
}

void kyv::TPlotForm::ShapeButtonClick(PlotObjecttype type) {
  BeforeTool();
  AfterTool(kyv::ShapeToolClick(plots_, *mouse_, type));
}

void kyv::TPlotForm::PolyButtonClick(bool isPolyLine) {
  BeforeTool();
  AfterTool(kyv::PolylineButtonClick(plots_, *mouse_, isPolyLine));
}

void kyv::TPlotForm::AlignButtonClick() {
  BeforeTool();
  // Without kyv:: the name would find this member function instead of the engine's free function.
  AfterTool(kyv::AlignButtonClick(plots_));
}

// The actions work on the selection in plots_ at the time they are triggered, so the menu is built
// once and keeps no object pointer.
void kyv::TPlotForm::BuildObjectMenu() {
  object_menu_ = new QMenu(this);
  object_menu_->setObjectName(QStringLiteral("PopupmyMenu"));
  const auto add = [this](const char* name, const char* caption, auto run) {
    QAction* a = object_menu_->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  add("Properties1", "Properties",
      [this] { AfterTool(kyv::PropertiesClick(plots_)); });
  add("Cut1", "Cut", [this] { Delete1Click(); });
  add("Copy1", "Copy", [this] {
    (void)CopyToClip(0, std::string(), kDefaultJpegQuality, -1, -1);
  });
  object_menu_->addSeparator();
  const auto stack = [this](StackMove how) {
    // how is captured by value because the returned handler runs long after stack has returned.
    return [this, how] {
      (void)MoveInStack(plots_, how);
      Edited();
    };
  };
  add("MoveForward1", "Move Forward", stack(StackMove::Forward));
  add("MovetoFront1", "Move to Front", stack(StackMove::ToFront));
  add("MoveBackward1", "Move Backward", stack(StackMove::Backward));
  add("MovetoBack1", "Move to Back", stack(StackMove::ToBack));
  object_menu_->addSeparator();
  add_point_ = add("AddPoint1", "Add Point", [this] {
    // Edited runs only when a point was really added; Delete Point follows the same rule.
    if (AddPolyLinePoint(plots_)) Edited();
  });
  delete_point_ = add("Deletepoint1", "Delete Point", [this] {
    if (DeletePolyLinePoint(plots_)) Edited();
  });
}

// No menu opens when the index yields no target. The two point commands are enabled for polylines
// only.
void kyv::TPlotForm::ObjectMenuAt(std::int32_t index, QPoint global) {
  const PlotObjectRec* o = ObjectMenuTarget(plots_, index);
  if (o == nullptr) return;
  const bool points = o->ObjectType == PlotObjecttype::PPolyLine;
  add_point_->setEnabled(points);
  delete_point_->setEnabled(points);
  scroll_->widget()->update();
  // popup returns at once, so the chosen action runs later from the event loop, after this method
  // has ended.
  object_menu_->popup(global);
}

// Gives the engine a snapshot of the window's geometry. It goes stale when the user scrolls or
// moves a bar, so it is taken again before presses, releases and tool clicks.
void kyv::TPlotForm::ReportMouseFacts() {
  PlotMouseFacts& f = mouse_->Facts;
  f.IsPrinting = WindowLinks().PrintingActive;
  // isHidden tells whether the bar itself was hidden; isVisible would also be false while a parent
  // window is not shown.
  f.ToolBarVisible = !tool_bar_->isHidden();
  f.ToolBar = RectOf(*tool_bar_);
  f.AnimatePanelVisible = !animate_panel_->isHidden();
  f.AnimatePanel = RectOf(*animate_panel_);
  const QWidget* port = scroll_->viewport();
  // Expresses the visible area in content pixels, like the mouse events. With the plot scrolled
  // down by 200, a 600 by 400 viewport gives left 0, top 200, right 600, bottom 600.
  const QPoint at = scroll_->widget()->mapFrom(port, QPoint(0, 0));
  f.Client = {at.x(), at.y(), at.x() + port->width(), at.y() + port->height()};
}

// The window in its normal state grows by twice the bar's height while the
// bar shows, and gives it back when it goes.
void kyv::TPlotForm::ShowStatusBar(bool shown) {
  // A floating, maximized or minimized window keeps its size, as does a form without a sub-window.
  QWidget* frame = SubWindow();
  const bool normal = frame != nullptr && !IsFloating() &&
                      !frame->isMaximized() && !frame->isMinimized();
  if (shown) status_bar_->setVisible(true);
  const int grow = 2 * status_bar_->sizeHint().height();
  if (normal)
    frame->resize(frame->width(), frame->height() + (shown ? grow : -grow));
  if (!shown) status_bar_->setVisible(false);
}

void kyv::TPlotForm::ShowMouseState() {
  // setChecked would emit toggled and run the button handlers again, so signals are blocked until
  // this method returns.
  const QSignalBlocker b1(cross_hairs_btn_);
  const QSignalBlocker b2(move_plot_btn_);
  const QSignalBlocker b3(zoom_btn_);
  cross_hairs_btn_->setChecked(mouse_->CrossHairsDown());
  move_plot_btn_->setChecked(mouse_->MovePlotDown());
  zoom_btn_->setChecked(mouse_->ZoomDown());
  const bool shown = mouse_->StatusBarShown();
  // ShowStatusBar is called only on a change, because each call resizes the frame: repeated calls
  // would keep growing it.
  if (shown != status_bar_->isVisible()) ShowStatusBar(shown);
  if (shown) {
    status_bar_->showMessage(ToQString(mouse_->ReadOut()));
  } else {
    status_bar_->clearMessage();
  }
  scroll_->widget()->setCursor(PlotFormMouseShapeOf(mouse_->Cursor()));
}

// Widgets are moved first, then the tabs refreshed and the change reported, and the buttons,
// cursor and plot come last, so they show the final state.
void kyv::TPlotForm::ApplyMouseResult(const PlotMouseResult& r) {
  PlotFormRec& form = plots_;
  if (r.ToolBarMoved) {
    tool_bar_->move(r.ToolBarAt.X, r.ToolBarAt.Y);
    form.Shown.PlotWInfo.ToolBar_Left = r.ToolBarAt.X;
    form.Shown.PlotWInfo.ToolBar_Top = r.ToolBarAt.Y;
    ReportLiveFacts();
  }
  if (r.PanelMoved) {
    // The engine has already stored the panel's new place in PlotWInfo, whereas the tool bar's
    // place comes in the result and is stored here.
    const PlotWInfoRec& w = form.Shown.PlotWInfo;
    animate_panel_->move(w.AnimatePanelLeft, w.AnimatePanelTop);
    ReportLiveFacts();
  }
  if (r.TabsChanged) Refresh();
  if ((r.Repaint || r.TabsChanged) && MarkChanged) MarkChanged();
  ShowMouseState();
  scroll_->widget()->update();
}

void kyv::TPlotForm::MousePress(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton && event.button() != Qt::RightButton)
    return;
  ReportMouseFacts();
  const PlotMouseResult r = mouse_->Press(EventOf(event));
  // The press was a request for properties, so it is handed on as a double-click and the result is
  // not applied.
  if (r.OpenProperties) {
    DoubleClickAt(event.position().toPoint());
    return;
  }
  ApplyMouseResult(r);
}

void kyv::TPlotForm::MouseMove(const QMouseEvent& event) {
  // Both states are read before Move, since the move itself may end them and the last step must
  // still be shown in full.
  const bool was_modal = mouse_->Modal();
  const bool cross = mouse_->CrossHairsDown();
  const PlotMouseResult r = mouse_->Move(EventOf(event));
  if (was_modal || cross || r.Repaint) {
    ApplyMouseResult(r);
    return;
  }
  // A hover only sets the cursor.
  scroll_->widget()->setCursor(PlotFormMouseShapeOf(mouse_->Cursor()));
}

void kyv::TPlotForm::MouseRelease(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  ReportMouseFacts();
  const PlotMouseResult r = mouse_->Release(EventOf(event));
  PlotFormRec& form = plots_;
  // SaveCaption serves only as a sign that the cross hairs replaced the caption. The text itself
  // is built afresh from the plot.
  if (!mouse_->CrossHairsDown() && !form.SaveCaption.empty() &&
      !r.TabsChanged)
    SetCaption(ToQString(PlotWindowCaption(form, form.Shown.UserCaption)));
  ApplyMouseResult(r);
}

// False means the engine did not take the press, and the caller is free to use it otherwise.
bool kyv::TPlotForm::MousePress3D(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  ReportMouseFacts();
  PlotMouseResult r;
  if (!mouse_->Press3D(EventOf(event), r)) return false;
  ApplyMouseResult(r);
  return true;
}

void kyv::TPlotForm::MouseRelease3D(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  ReportMouseFacts();
  ApplyMouseResult(mouse_->Release3D(EventOf(event)));
}

bool kyv::TPlotForm::MouseKey(const QKeyEvent& event) {
  const bool enter =
      event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  if (enter && mouse_->Modal()) {
    ApplyMouseResult(mouse_->Enter());
    return true;
  }
  // The order of the tests matters: Escape() acts on the engine, so it may be called only for the
  // Escape key. When it had nothing to cancel, the key is reported as unused.
  if (event.key() != Qt::Key_Escape || !mouse_->Escape()) return false;
  ShowMouseState();
  scroll_->widget()->update();
  return true;
}

// Must run after the plot is painted, so that the overlays lie on top. They are fetched anew at
// each paint.
void kyv::TPlotForm::PaintMouseOverlays(QPainter& painter) {
  const std::vector<DisplayItem> items = mouse_->Overlays();
  if (items.empty()) return;
  PlotPainter(painter, /*raster_target=*/true).Replay(items);
}
