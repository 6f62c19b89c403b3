// TReportEdit.h - the Report's editor: the rich-text control over the
// Report's model with live variable references. It puts its edits into
// the model before the engine reads it (save, purge, update) and shows
// the model again after the engine changed it, keeping the caret.
#pragma once

#include <QString>

#include <cstdint>

#include "reports/ReportDocument.h"
#include "reports/ReportReferences.h"
#include "reports/ui/TOLEEdit.h"

namespace kyv {

class TReportEdit : public TOLEEdit {
  Q_OBJECT

 public:
  explicit TReportEdit(QWidget* parent = nullptr);
  ~TReportEdit() override;

  // Model <-> view; Commit does nothing while the view is unmodified.
  void Commit();
  void Reload();

  // A reference at the caret, two unprotected blanks after it when
  // `add_blanks`.
  bool InsertVarRef(std::int32_t type, std::int32_t var_no, bool add_blanks);
  // A link to the plot on tab `plot_no` at the caret.
  bool InsertPlotLink(std::int32_t plot_no);
  void UpdateReport();

  // The selection lowered or raised (or back to the line).
  void ToggleSubscript();
  void ToggleSuperscript();
  // The selection becomes hidden text; strike-out stays what it is.
  void MarkSelectionHidden();
  // "Show hidden text": markers and hidden text shown struck through;
  // returns whether the button is now down.
  bool ToggleHiddenText();

  // The status text for the reference under the caret.
  QString VarRefHint() const;

 signals:
  // A click on a link's text, the text selected.
  void OnURLClick(const QString& url);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool do_allow_ = false;  // raised around programmatic changes
};

// True for text a click treats as a link: addresses with a scheme or
// "www.", "\\" paths, and the program's own "\\KYV_" links.
bool IsReportLinkText(const QString& word);

}  // namespace kyv
