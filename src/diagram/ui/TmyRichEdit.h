// TmyRichEdit.h - the control of a rich-text object of the Diagram
// window: the source editable in development mode, the display with its
// variables read-only in run mode, 5 pixels inside its object; and the
// window's pop-up menu over the control it opened on.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>

#include "diagram/DiagramRecs.h"
#include "reports/ui/TOLEEdit.h"

class QAbstractScrollArea;
class QAction;
class QMenu;

namespace kyv {

class RichTextControls;

class TmyRichEdit : public TOLEEdit {
 public:
  TmyRichEdit(QWidget* parent, DiagramObjectRec& owner,
              RichTextControls& controls);

  DiagramObjectRec* ownerObjectPtr;
  // Shows the source (development mode) or the display (run mode).
  void ShowFor(bool development);
  bool Development() const { return development_; }
  // Run mode: the display built again when a new solution or an edit
  // asks for it, and shown.
  void Refresh();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Edited();
  RichTextControls& controls_;
  bool development_ = true;
  bool showing_ = false;  // a document being shown is no edit
};

// The controls of one diagram window's rich-text objects and its menu.
class RichTextControls : public QObject {
 public:
  // `changed` runs after a click selected an object (a repaint).
  RichTextControls(QAbstractScrollArea& view, std::int32_t window_no);

  // Makes and drops controls as the window's objects ask, places them
  // under the scroll position and shows each as the mode asks.
  void Sync(bool development);
  TmyRichEdit* ControlOf(const DiagramObjectRec* o) const;

  // RichEdPopup for `edit` at `global`; its items' enabling as the
  // control's selection and undo say.
  void PreparePopup(TmyRichEdit& edit);
  void OpenPopup(TmyRichEdit& edit, QPoint global);
  QMenu* RichEdPopup = nullptr;
  DiagramObjectRec* SelectedRTF = nullptr;
  QAction* PropertiesRTF = nullptr;
  QAction* InsertVariableRTF = nullptr;
  QAction* CutRTF = nullptr;
  QAction* CopyRTF = nullptr;
  QAction* PasteRTF = nullptr;
  QAction* UndoRTF = nullptr;
  QMenu* FontRTF = nullptr;
  QMenu* StyleRTF = nullptr;
  QMenu* SizeRTF = nullptr;
  QMenu* ColorRTF = nullptr;
  QAction* Tabs1 = nullptr;

  // The handlers, on the control of SelectedRTF.
  void SetFace(const QString& face);  // "Default": the control's own
  void ToggleStyle(int tag);          // 1 bold, 2 italic, 3 underline
  void SetSize(int points);
  void StepSize(int by);
  void SetColour(const QColor& colour);
  void InsertVariableRTFClick();
  void Tabs1Click();
  // Called by a left click: the object selected, the window repainted.
  void Select(DiagramObjectRec& o);

 private:
  TmyRichEdit* Selected() const { return ControlOf(SelectedRTF); }
  void BuildPopup();
  QAbstractScrollArea& view_;
  std::int32_t window_no_;
  std::map<const DiagramObjectRec*, QPointer<TmyRichEdit>> controls_;
};

}  // namespace kyv
