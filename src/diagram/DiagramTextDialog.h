// DiagramTextDialog.h - the text item dialog without its window: set-up
// with a deep copy of the text list, the fields it shows, OK for one item
// or for several selected ones, Apply/New, Delete and Cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

// The fields of the dialog as typed.
struct DiagTextDlgFields {
  DiagTextType Kind = DiagTextType::justtext;
  std::string Text;
  std::string Size;
  std::string Left;
  std::string Top;
  std::string Name;
  std::int32_t FontNo = 0;
  std::int32_t TextColor = 0;
  std::int32_t FillColor = 0;
  bool Opaque = false;
  bool Box = false;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Vertical = false;
  bool Hide = false;
};

// The field a refused OK leaves the focus in.
enum class DiagTextField { None, Text, Size, Left, Top, Name };

// Sizes a text item can take.
inline constexpr std::int32_t kSmallestTextSize = 6;
inline constexpr std::int32_t kLargestTextSize = 99;

// A plain text's accent words turned into their codes, the first of each
// word only (in any letter case).
std::string AccentWordsToCodes(const std::string& text, bool& remeasure);

class DiagTextDlgModel {
 public:
  // Set-up for `item` of window `window_no` (nil: a new plain item, or
  // the window's first selected text when several are selected).
  DiagTextDlgModel(DiagramTextRec* item, std::int32_t window_no,
                   DiagramSelection& selection);

  DiagramTextRec* Item() const { return item_; }
  bool IsNew() const { return is_new_; }
  bool MultiSelected() const { return multi_; }
  DiagTextDlgFields& Fields() { return fields_; }

  // Leaving the size field: 6..99 becomes the item's size; false (with
  // the error sound) for anything else, the size kept.
  bool ReadSize();

  // OK: stores the fields; the field that refused (its message shown,
  // the dialog to stay) or None.
  DiagTextField Ok();
  // OK that keeps the dialog; a new item starts the next one 25 pixels
  // lower. Stops at a refused field.
  DiagTextField Apply();
  // Removes the item.
  void Delete();
  // Puts back the text list as it was at set-up.
  void Cancel();

 private:
  void Load();
  DiagTextField Refuse(DiagTextField field, const char* label);
  DiagTextField OkSeveral();
  bool BindName();

  std::int32_t window_no_ = 0;
  DiagramSelection& selection_;
  DiagramTextRec* item_ = nullptr;
  DiagramTextRec* first_new_ = nullptr;
  DiagramTextRec backup_;
  std::vector<std::unique_ptr<DiagramTextRec>> backup_list_;
  DiagTextDlgFields fields_;
  bool is_new_ = false;
  bool multi_ = false;
};

}  // namespace kyv
