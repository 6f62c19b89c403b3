// DiagramControlDialogs.h - the check box and radio group dialogs without
// their windows: the fields they open with for a new or an existing
// control, the radio group's preview (buttons, columns, height, the
// statements of the button shown), and OK, which changes the control only
// when every field is accepted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/DiagramRecs.h"

namespace kyv {

// The field a refused OK leaves the focus in.
enum class ControlDlgField { None, Left, Top, Name };

// Style bits of a control's font byte.
inline constexpr std::uint8_t kControlBold = 1;
inline constexpr std::uint8_t kControlItalic = 2;

struct CheckBoxDlgFields {
  std::string caption;
  std::string left = "10";
  std::string top = "10";
  std::int32_t font_size = 12;  // 5..44
  std::int32_t font_colour = 0;
  bool bold = true;
  bool italic = false;
  std::string unchecked;  // the statements, one a line
  std::string checked;
  std::string name;
  bool hide = false;
  bool execute = false;
};

class CheckBoxDlgModel {
 public:
  // For `box`, or a new box when it is null.
  explicit CheckBoxDlgModel(const TmyCheckBox* box);
  bool IsNew() const { return is_new_; }
  CheckBoxDlgFields& Fields() { return fields_; }
  std::int32_t HelpContext() const { return 480; }
  // Writes the fields into `box`; a refused field (message shown with the
  // error sound) leaves `box` as it was.
  ControlDlgField Ok(TmyCheckBox& box);

 private:
  bool is_new_;
  CheckBoxDlgFields fields_;
};

struct RadioDlgFields {
  std::string caption;
  std::string left = "10";
  std::string top = "10";
  std::int32_t font_size = 10;  // 8..18
  std::int32_t font_colour = 0;
  std::int32_t back_colour = 0x00FFFFFF;
  bool bold = true;
  bool italic = false;
  std::string name;
  bool hide = false;
  bool execute = false;
};

class RadioDlgModel {
 public:
  static constexpr std::int32_t kMinButtons = 2;
  static constexpr std::int32_t kMaxButtons = 16;
  static constexpr std::int32_t kMaxPreviewHeight = 203;  // [px]

  // For `group`, or a new group when it is null; button 1 is shown.
  explicit RadioDlgModel(const TmyRadioGroup* group);
  bool IsNew() const { return is_new_; }
  RadioDlgFields& Fields() { return fields_; }
  std::int32_t HelpContext() const { return 481; }

  // The preview.
  const std::vector<RadioItem>& Buttons() const { return buttons_; }
  std::int32_t Columns() const { return columns_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  // Buttons added ("Button n") or taken from the end; the height follows.
  void SetButtonCount(std::int32_t n);
  void SetColumns(std::int32_t n);
  void SetFontSize(std::int32_t size);
  // A typed width or height; a text that is no whole number is ignored.
  void SetWidthText(const std::string& text);
  void SetHeightText(const std::string& text);

  // The button whose statements the memo shows (0-based), its caption and
  // the memo's text, which the view edits.
  std::int32_t Shown() const { return shown_; }
  std::string ShownGroupCaption() const;
  std::string& Memo() { return memo_; }
  void SetShownCaption(const std::string& caption);
  // Keeps the memo in the button shown, then shows button `index`.
  void ShowButton(std::int32_t index);

  ControlDlgField Ok(TmyRadioGroup& group);

 private:
  void FitHeight();
  bool is_new_;
  RadioDlgFields fields_;
  std::vector<RadioItem> buttons_;
  std::int32_t columns_ = 1;
  std::int32_t width_ = 457;
  std::int32_t height_ = 100;
  std::int32_t shown_ = -1;
  std::string memo_;
};

}  // namespace kyv
