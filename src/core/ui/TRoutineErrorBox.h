// TRoutineErrorBox.h - the "Error" box the message box uses for errors met
// inside user routines: the message ("||" breaks lines), OK, Help when there is
// a help context, Traceback (result 6: the Debug window's traceback) and a blue
// note when warnings were collected that will not show by themselves.
#pragma once

#include "core/ui/TDlgForm.h"

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kyv {

inline constexpr int kTracebackResult = 6;

class TRoutineErrorBox : public TDlgForm {
 public:
  explicit TRoutineErrorBox(QWidget* parent = nullptr);

  // The message (Windows-1252), as the memo holds it before activation.
  void SetMessage(const std::string& text);
  // Lays the message out one line per "||" piece, scrolled to the first,
  // and decides on the Warnings note and the Help button.
  void FormActivate();

  bool HasWarnings = false;     // warnings exist
  bool doShowWarnings = false;  // "Always display warnings" is on

  QPlainTextEdit* AlertMemo = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* TracebackBtn = nullptr;
  QLabel* Warnings = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kyv
