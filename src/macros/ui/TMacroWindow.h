// TMacroWindow.h - the Macro window: the macro's text over
// MacroEditorModel, docked along the bottom of the main window, with Play,
// Pause and Stop (at most one down), Save, Lock and Help, the popup with
// Comment or Uncomment, and the recorder on while it is open, unlocked
// and not playing.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QToolButton>

#include "app/ui/DocumentWindow.h"
#include "core/dialogs/ReplaceModel.h"
#include "macros/MacroEditorModel.h"
#include "macros/MacroRun.h"

namespace kyv {

class MainWindow;

class TMacroWindow final : public DocumentWindow, public ReplaceTarget {
 public:
  // `main` plays the macro's runs; without one Play refuses.
  TMacroWindow(QMdiArea* area, MainWindow* main);
  ~TMacroWindow() override;

  MacroEditorModel& Model() { return model_; }
  // The editor with every recorded line shown.
  QPlainTextEdit* Editor() const {
    ShowRecorded();
    return editor_;
  }
  QToolButton* PlayButton() const { return play_; }
  QToolButton* PauseButton() const { return pause_; }
  QToolButton* StopButton() const { return stop_; }
  QToolButton* LockButton() const { return lock_; }

  // The file the window saves to; its caption names it.
  const std::string& MacroFile() const { return file_; }
  // Opens `file` (a new name gives an empty text), docks the window at
  // the bottom, shows it and switches recording on.
  void OpenMacroFile(const std::string& file);
  // Offers to save a modified text (Yes saves without header lines),
  // switches recording off and hides the window. False when a save failed.
  bool CloseMacro();

  // Plays the text; a second run is refused with a beep.
  MacroOutcome Play();
  void Save();
  void ToggleLock();
  // Selects the whole 0-based line `line`.
  void SelectLine(std::int32_t line);
  void CommentOrUncomment();
  // The text size of the screen size preference, comments coloured.
  void ApplyFontSize();

  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  ReplaceTarget* SearchTarget() override { return this; }

  // Find and Replace on the text; a search that finds nothing plays the
  // user's sound setting 4.
  std::int32_t SelStart() const override;
  std::int32_t SelLength() const override;
  void SetSelStart(std::int32_t pos) override;
  bool Find(const std::string& text, std::uint32_t options) override;
  void Replace(const ReplaceModel& dialog) override;
  void Repaint() override {
    ShowRecorded();
    editor_->viewport()->update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowModelText();
  // Appends the lines recorded since the last call to the editor, in one
  // edit: appending them one by one measures the whole text each time.
  void ShowRecorded() const;
  void ColourComments();
  // Before each statement: Pause holds the run until released; true once
  // Stop is down.
  bool HoldOrStop();
  void SetRunButton(QToolButton* down);

  MainWindow* main_ = nullptr;
  MacroEditorModel model_;
  std::string file_;
  QPlainTextEdit* editor_ = nullptr;
  QWidget* panel_ = nullptr;
  QToolButton* play_ = nullptr;
  QToolButton* pause_ = nullptr;
  QToolButton* stop_ = nullptr;
  QToolButton* save_ = nullptr;
  QToolButton* lock_ = nullptr;
  QToolButton* help_ = nullptr;
  QSyntaxHighlighter* highlighter_ = nullptr;
  mutable bool showing_ = false;  // the editor is being filled from the model
  // Recorded lines the model holds and the editor does not show yet.
  mutable QStringList recorded_;
};

// Makes the Macro window the maker of its kind and the dialog of File >
// Open or Create Macro File; the tool bar's Play Macro plays it; $INCLUDE
// of a macro file opens it.
void RegisterMacroWindow(MainWindow& main);

}  // namespace kyv
