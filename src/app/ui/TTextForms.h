// TTextForms.h - the Equations and Solution windows while they are plain
// text views: the Equations window edits the equation text (with its
// highlights, bookmarks and find and replace), the Solution window shows
// the solution text. Both answer the main window's menus through TGForm.
#pragma once

#include "app/ui/TGForm.h"
#include "core/dialogs/ReplaceModel.h"

#include <cstdint>

class QPlainTextEdit;

namespace kyv {

class TEquationsTextForm : public TGForm, private ReplaceTarget {
 public:
  explicit TEquationsTextForm(QMdiArea* area);

  QPlainTextEdit* Editor() const { return editor_; }
  // Paints the highlights of the equation text model.
  void PaintHighlights();
  // Whether the selection starts inside a highlight.
  bool SelectionHighlighted() const;

  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  ReplaceTarget* SearchTarget() override { return this; }
  void GoToBookmark(std::int32_t line) override;
  void doHilite(std::int32_t colour) override;

 private:
  std::int32_t SelStart() const override;
  void SetSelStart(std::int32_t pos) override;
  bool Find(const std::string& text, std::uint32_t options) override;
  void Replace(const ReplaceModel& dialog) override;
  void Repaint() override;

  QPlainTextEdit* editor_ = nullptr;
};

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
