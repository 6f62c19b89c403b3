// TTextForms.h - the Solution window while it is a plain text view: it
// shows the solution text and answers the main window's menus through
// TGForm.
#pragma once

#include "app/ui/TGForm.h"

#include <cstdint>

class QPlainTextEdit;

namespace kyv {

class TSolutionTextForm : public TGForm {
 public:
  explicit TSolutionTextForm(QMdiArea* area);

  QPlainTextEdit* Text() const { return text_; }

  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace kyv
