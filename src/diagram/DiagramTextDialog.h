// DiagramTextDialog.h - the text item dialog without its window: set-up
// with a deep copy of the text list, the fields it shows, OK for one item
// or for several selected ones, Apply/New, Delete and Cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramRecs.h"
#include "reports/ReportDocument.h"

namespace kyv {

struct VariableRec;

// Sizes a text item can take; a slider's width.
inline constexpr std::int32_t kSmallestTextSize = 6;
inline constexpr std::int32_t kLargestTextSize = 99;
inline constexpr std::int32_t kDefaultSliderWidth = 100;  // [px]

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
  // Input and output items.
  std::int32_t ListIndex = -1;  // the chosen entry of the variable list
  bool HideArrays = false;
  bool ShowVarName = true;
  bool ShowUnits = true;  // "Use string list" for a string input
  bool FormatDisplay = false;
  bool Browse = false;
  std::int32_t TabPlace = 0;
  bool Slider = false;
  std::string SliderMin;
  std::string SliderMax;
  std::int32_t SliderWidth = kDefaultSliderWidth;
  bool SliderShowValue = true;
  bool SliderIntegers = false;
  // "Formatted text": the new item becomes a rich-text object on OK.
  bool Formatted = false;
};

// The field a refused OK leaves the focus in.
enum class DiagTextField {
  None, Text, Size, Left, Top, Name, Variable, SliderMin, SliderMax
};

// One entry of the variable list: a main-block variable, or the entry that
// asks for a new string variable.
struct DiagVarEntry {
  std::string Name;
  std::int32_t VarNo = 0;
};
inline constexpr std::int32_t kNewStringVarEntry = -999;
inline constexpr const char* kNewStringVarText = "*** New String Variable ***";

// Which of the variable controls the kind and the variable call for.
struct DiagTextDlgShown {
  bool Variables = false;
  bool Units = false;
  bool StringList = false;  // the units box reads "Use string list"
  bool EditStrings = false;
  bool FormatDisplay = false;
  bool Browse = false;
  bool Slider = false;
  bool SliderBox = false;
  bool Tab = false;
};

// The strings dialog's content: the allowed strings one a line, or the
// file they are read from.
struct DiagramStringsRequest {
  std::string Caption;
  std::vector<std::string> Lines;
  bool FromFile = false;
  std::string FileName;
};
// Shows the strings dialog; true on OK with the request as edited.
using DiagramStringsDialog = std::function<bool(DiagramStringsRequest&)>;

// The allowed strings the dialog's lines give: empty lines dropped, one
// pair of enclosing single quotes removed.
std::vector<std::string> AllowedStrings(const std::vector<std::string>& lines);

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

  // Leaving the size field: 6..99 becomes the item's size; false for
  // anything else, the size kept (the view sounds the error).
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
  // The dialog's end: items of the window placed left of or above it
  // come back to 5 pixels inside.
  void Finish();

  // The kind buttons: the item's kind changes at once; the input kind
  // refills the list (and asks for a new string variable when that is
  // all it offers).
  void SetKind(DiagTextType kind);
  // The main block's variables in alphabetical order, for the kind.
  void FillList();
  const std::vector<DiagVarEntry>& List() const { return list_; }
  bool HideArraysEnabled() const { return hide_arrays_enabled_; }
  void SetHideArrays(bool hide);
  // A click on entry `index`: the item's variable; the new-string entry
  // asks for a name and adds that variable.
  void SelectEntry(std::int32_t index);
  DiagTextDlgShown Shown() const;
  // The slider box opened or closed, its bounds shown from the variable.
  void SetSlider(bool on);
  // The tab place range of the item's window (1..count), 0 when none.
  std::int32_t TabCount() const { return tab_count_; }
  // The item's allowed strings through the strings dialog. False when
  // the file of the strings was not found (message shown).
  bool EditStrings();
  DiagramStringsDialog RunStringsDialog;

  // "Formatted text", offered for a new item only.
  bool FormattedAllowed() const { return is_new_ && !multi_; }
  void SetFormatted();
  // OK with "Formatted text": a rich-text object of `doc` in the window
  // (of the given client size) takes the item's place.
  void OkFormatted(const ReportDocument& doc, std::int32_t client_width,
                   std::int32_t client_height);

 private:
  void Load();
  DiagTextField Refuse(DiagTextField field, const char* label);
  DiagTextField OkSeveral();
  bool BindName();
  DiagTextField CheckInput();
  DiagTextField StoreVariable();
  const VariableRec* SelectedVariable() const;
  void ShowTabPlace();

  std::int32_t window_no_ = 0;
  DiagramSelection& selection_;
  DiagramTextRec* item_ = nullptr;
  DiagramTextRec* first_new_ = nullptr;
  DiagramTextRec backup_;
  std::vector<std::unique_ptr<DiagramTextRec>> backup_list_;
  DiagTextDlgFields fields_;
  bool is_new_ = false;
  bool multi_ = false;
  std::vector<DiagVarEntry> list_;
  bool hide_arrays_enabled_ = true;
  std::int32_t hold_tab_ = -1;
  std::int32_t tab_count_ = 0;
};

}  // namespace kyv
