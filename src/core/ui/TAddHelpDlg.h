// TAddHelpDlg.h - one dialog in two roles: the Warnings list (a view of the
// warnings model: gray lines that did not recur, the Equations range of
// the line under the mouse) and the help viewer (help comments, listings
// and text files; pages, PDFs and web pages open outside it). Text is
// read-only; web and mail addresses in it are links.
#pragma once

#include <QTextBrowser>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/HelpViewer.h"
#include "core/ui/TDlgForm.h"

class QCheckBox;
class QPushButton;
class QUrl;

namespace kyv {

// The read-only text with links: it reports the mouse position as it moves.
class TRichEditURL : public QTextBrowser {
 public:
  explicit TRichEditURL(QWidget* parent = nullptr);

  // The warning line whose equation was last scrolled to, -1 none.
  std::int32_t LastLineNo = -1;
  std::function<void(const QPoint& pos)> OnMouseMoved;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
};

class TAddHelpDlg : public TDlgForm {
 public:
  explicit TAddHelpDlg(QWidget* parent = nullptr);

  // Warnings mode: shows the warnings model's lines.
  void SetupForWarnings();
  // Help mode for `Request`, which the caller fills first; the caller then
  // shows the dialog unless isWindowsHLP is set.
  void SetupWindow();

  HelpRequestRec Request;
  bool isWindowsHLP = false;

  // Asked to show the Equations text from `start` to `end` (0-based); the
  // Equations window applies it where it exists.
  std::function<void(std::int32_t start, std::int32_t end)> OnScrollToEquation;
  // Opens an address or a document; the desktop's handler by default.
  std::function<void(const QUrl& url)> OnOpenUrl;

  TRichEditURL* HelpMemo = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QCheckBox* AlwaysShowBox = nullptr;    // "Always display warnings"
  QCheckBox* ScrollToLineBox = nullptr;  // "Scroll to line in Equations window"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowLines(const std::vector<std::string>& lines);
  void GrayOldWarnings();
  void MouseMoved(const QPoint& pos);
  void RichEditURLClick(const QUrl& url);
  void CopyClick();

  bool warnings_mode_ = false;
  // Kept for the run; on at start.
  bool scroll_to_line_ = true;
  std::int32_t found_line_ = -1;  // a listing's line to show at the top
};

}  // namespace kyv
