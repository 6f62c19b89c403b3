// TReportForm.h - the Report window: the Report's editor under a tool bar
// (files, clipboard, variables and plots, fonts, colours, styles,
// alignment), a ruler with the current paragraph's indents and last tab
// stop, and a status bar (line and column, insert mode, the reference
// under the caret). Links in the text run the program's commands or open
// outside it by the link rule; the text prints on the Print dialog's job
// or on its own job, and is imported and exported as RTF or text.
#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/DocumentWindow.h"
#include "reports/ReportLinks.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPagedPaintDevice;
class QTextCharFormat;
class QToolBar;
class QToolButton;

namespace kyv {

struct PrintJobState;
class TReportEdit;

class TReportForm : public DocumentWindow {
 public:
  explicit TReportForm(QMdiArea* area);
  ~TReportForm() override;

  // What the main window gives: the document windows that exist (by
  // slot), showing one, its Calculator and calculation commands, the
  // plots' tab captions, and opening an address outside the program.
  std::function<std::array<bool, 16>()> DescribeWindows;
  std::function<void(int slot)> ShowWindowSlot;
  std::function<void()> CalculatorCommand;
  std::function<void(ReportLinkKind)> RunCommand;
  std::function<std::vector<std::string>()> PlotCaptions;
  std::function<void(const QUrl&)> OpenUrl;

  TReportEdit* Editor = nullptr;
  QToolBar* ToolBar = nullptr;
  QComboBox* FontName = nullptr;
  QLineEdit* FontSize = nullptr;
  QComboBox* ColorBox = nullptr;
  QToolButton* BoldButton = nullptr;
  QToolButton* ItalicButton = nullptr;
  QToolButton* UnderlineButton = nullptr;
  QToolButton* SubscriptButton = nullptr;
  QToolButton* SuperscriptButton = nullptr;
  QToolButton* HiddenButton = nullptr;
  std::array<QToolButton*, 3> AlignButtons{};  // by tag: left, right, centre
  QWidget* Ruler = nullptr;
  enum RulerMark { kFirstInd, kLeftInd, kRightInd, kTabInd };
  std::array<QLabel*, 4> Marks{};
  std::array<QLabel*, 4> Panels{};
  QMenu* PopupMenu = nullptr;

  // Activation: read-only in a distributable program, references updated.
  void FormActivate();
  void SelectionChange();
  void StatusKeys();

  void BoldButtonClick();
  void ItalicButtonClick();
  void UnderlineButtonClick();
  void FontNameChange(int index);
  void FontSizeChange();
  void ColorBoxChange(int index);
  void AlignButtonClick(int tag);
  void HiliteClick();

  // Ruler: a mark moved to `left` (its left edge) and released there.
  void DropRulerMark(RulerMark mark, int left);

  void FileNew();
  void FileOpen();
  void FileExport();
  void FilePrint();
  // Inserts `file`'s text at the caret; false after its message.
  bool ImportFile(const std::filesystem::path& file);
  // Writes the report to `file`; false after its message.
  bool ExportFile(const std::filesystem::path& file);
  // The print item's routine: the text on the open job.
  void Print(PrintJobState& job);
  // The text on `device`'s pages, a page break between them (direct
  // print and PDF).
  void PrintOn(QPagedPaintDevice& device);

  void EditPaste();
  void InsertKYVVarBtnClick();
  void AddPlotBtnClick();
  void EditTabStops();
  void UrlClick(const QString& link);

  // DocumentWindow
  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  void doHilite(std::int32_t colour) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildToolBar();
  void BuildRuler();
  void PlaceMarks();
  void ReleaseMark(RulerMark mark);
  void ApplyCharFormat(const QTextCharFormat& change);
  bool OpenAllowed(const std::string& address);

  bool updating_ = false;  // the tool bar follows the selection
  int drag_ofs_ = 0;
  int dragging_ = -1;      // the mark being dragged
  int tab_tag_ = 1;        // the tab mark's stop (1-based)
  bool active_ = false;
};

}  // namespace kyv
