// TOwnerDrawMemo.h - the equation editor control: a plain-text QTextEdit
// over the engine's EquationEditorModel. Every change of the document goes
// to the model; the model's formats are painted by a syntax highlighter.
// The control adds the word breaks of equations, live links, undo
// snapshots in the window's ring (Qt's own undo is off), the status-bar
// texts, the context menu with its bookmark items, and a left margin that
// marks the continuation rows of wrapped lines.
#pragma once

#include <QPoint>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorPanels.h"
#include "editor/EquationEditor.h"
#include "editor/UndoRing.h"

class QMenu;
class QMimeData;
class QPainter;

namespace kyv {

class TOwnerDrawMemo : public QTextEdit {
 public:
  // `model` and `ring` outlive the control; the ring is shared by the
  // window's panes.
  TOwnerDrawMemo(EquationEditorModel& model, UndoRing& ring,
                 QWidget* parent = nullptr);

  EquationEditorModel& Model() { return model_; }

  // Makes this control a second view of `main`'s document (own caret and
  // scrolling); edits reach the model through `main` alone.
  void ViewDocumentOf(TOwnerDrawMemo& main);
  // Inserts typed or pasted text at the selection, refused with a beep
  // past the limit.
  void InsertText(const QString& text);

  // Shows the model's whole content: text, formats, selection and first
  // visible line (after a document was read or a snapshot restored).
  void LoadFromModel();
  // Repaints the characters whose formats the model changed.
  void RepaintFormats();
  // Follows the WordWrap preference.
  void ApplyWordWrap();

  std::int32_t LineFromChar(std::int32_t Char) const {
    return model_.LineFromChar(Char);
  }
  std::int32_t LineIndex(std::int32_t LineNo) const {
    return model_.LineIndex(LineNo);
  }
  // Scrolls the line of StartPos to the top and selects StartPos..StopPos;
  // nothing when LineNo < 0.
  void myScrollTo(std::int32_t StartPos, std::int32_t StopPos,
                  std::int32_t LineNo);
  void SetComment(std::int32_t Start, std::int32_t Stop,
                  std::int32_t CommentTypeNo);
  void SetNormalFont(std::int32_t Start, std::int32_t Stop);
  // Colours the text by a compile's Colour effects.
  void ApplyEditorEffects(const std::vector<EditorEffect>& effects);
  void MarkUnmatchedParen(std::int32_t line);
  void doClear();
  // Goes to the 1-based line of a bookmark item.
  void doBookmark(std::int32_t Tag);
  // 1-based column and line of the character under the mouse, and its
  // index.
  void GetPosition(std::int32_t& Char, std::int32_t& Line,
                   std::int32_t& R) const;
  // Space before and after the selected paragraphs, in twips.
  void SetLineSpacing(int lineSpacing);
  bool CheckUnhilite();
  void SetStatusBar();
  void ContinueMarks();
  bool CanMUndo() const { return ring_.UndoRingCanUndo(); }
  bool CanMRedo() const { return ring_.UndoRingCanRedo(); }
  // Takes an undo snapshot of the present content.
  void SaveSnapshot();
  void Undo();
  void Redo();
  void DoURLClick(const std::string& URL);
  // Fills the popup menu as it is about to open.
  void PrepareMenu();

  // Where the continuation marks of wrapped lines go, in margin
  // coordinates (top of the row).
  std::vector<QPoint> ContinueMarkPoints() const;

  // Called with the link text of a clicked link.
  std::function<void(TOwnerDrawMemo* Sender, const std::string& URL)>
      OnURLClick;
  // The Equations window's status bar, its HideSolution, and its context
  // menu (items 0 to 14 in form order).
  std::function<void(const EditorStatusRec&)> OnStatusBar;
  std::function<void()> OnHideSolution;
  // After every change of the text that reached the model.
  std::function<void()> OnChange;
  QMenu* PopupMenu = nullptr;
  bool StatusOn = true;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  // Plain text only.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  friend class ContinueMarkMargin;

  void OnContentsChange(int position, int removed, int added);
  void SyncView();
  void OnSelectionChange();
  bool WordKey(QKeyEvent* e);
  void SelectRange(std::int32_t start, std::int32_t stop);
  void ScrollToLine(std::int32_t line);
  void CheckLink(const QPoint& pos);
  void PaintMargin(QPainter& painter) const;

  EquationEditorModel& model_;
  UndoRing& ring_;
  TOwnerDrawMemo* owner_ = nullptr;  // the control whose document this views
  QWidget* margin_ = nullptr;
  bool loading_ = false;
  bool resync_pending_ = false;
};

}  // namespace kyv
