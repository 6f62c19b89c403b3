// PlotTextDialog.h - the Format Text Item dialog without its widgets: a
// new text, one text or several selected texts of the shown plot; the
// edit text with its selection and the mark-up it inserts (style codes,
// font, colour and size codes around a part, scripts, new lines, the
// symbol grids), free, variable and integral texts, legends, point links,
// the preview's record, and OK, Apply, Cancel and Delete on the plot's
// text list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plots/model/PlotList.h"

namespace kyv {

// What a text shows: its own text, a variable's value, a line's integral.
enum class PlotTextKind : std::uint8_t { Text, Variable, Integral };

// The orientation radio buttons.
enum class PlotTextOrient : std::uint8_t { Horizontal, Vertical, Angle };

// The symbol grids: lowercase and uppercase Greek, useful symbols.
enum class SymbolGrid : std::int32_t { LowerGreek = 1, UpperGreek, Useful };
inline constexpr std::int32_t kSymbolGridColumns = 6;
inline constexpr std::int32_t kSymbolGridRows = 4;
inline constexpr std::int32_t kSymbolGridCells = 24;

// The font list, indexed by font number 0..7.
inline constexpr std::int32_t kPlotTextFonts = 8;
// The preview's size when the size box holds no integer or one below 5.
inline constexpr std::int32_t kPreviewFallbackSize = 12;
inline constexpr std::int32_t kPreviewMinSize = 5;

// The dialog's controls as plain state: what the view shows and hands
// back before an action.
struct PlotTextControls {
  std::string Caption = "Format Text Item";
  // The edit box and its selection (0-based; the caret stands at
  // SelStart when nothing is selected).
  std::string Text;
  std::int32_t SelStart = 0;
  std::int32_t SelLength = 0;
  bool TextEnabled = true;
  bool TextShown = true;  // the text group, with the kind buttons

  std::int32_t FontNo = 0;    // SFontBox
  std::string SizeText;       // SizeV
  std::string SizeLabel = "Size";  // "Inc Size" with several texts
  bool SizeUpDownShown = false;
  std::int32_t ColorNo = 0;       // 0..15
  std::int32_t LegendIndex = 0;   // 0 "None", n line n
  bool LegendShown = true;
  bool Opaque = false;
  bool Frame = false;
  // Several texts: "Bold", "Italic", "Underline".
  bool StyleBoxesShown = false;
  bool BoldCB = false;
  bool ItalicCB = false;
  bool UnderlineCB = false;
  bool StyleButtonsShown = true;
  bool ScriptButtonsEnabled = true;  // subscript, superscript, new line
  bool SymbolButtonsShown = true;

  PlotTextOrient Orientation = PlotTextOrient::Horizontal;
  std::string AngleText = "0";  // [deg]
  bool AngleEnabled = true;

  PlotTextKind Kind = PlotTextKind::Text;
  bool VarInfoShown = false;
  std::vector<std::string> VariableEntries;  // names or line descriptions
  std::int32_t VariableIndex = -1;           // -1 none chosen
  bool ShowName = false;
  bool ShowUnits = false;
  bool AutoUpdate = false;
  bool AutoUpdateShown = true;

  bool AnimationShown = false;  // "Time Series Display"
  std::int32_t AnimationFrame = 0;
  bool FrameAtLeast = true;  // ">=", else " ="

  bool PointLinkShown = true;  // "Link Text to Data Point in Plot"
  std::vector<std::string> PlotListEntries;  // "not linked", then lines
  std::int32_t PlotListIndex = 0;
  std::int32_t PointIndex = 0;  // SpinIndex
  std::int32_t PointIndexMax = 0;
  bool PointIndexEnabled = false;
  std::int32_t OffsetX = 0;  // [px] SpinX, SpinY
  std::int32_t OffsetY = 0;
  bool OffsetsEnabled = false;

  bool DeleteShown = false;
  bool ApplyShown = false;
};

enum class PlotTextEnd {
  Rejected,  // the size was refused: the dialog stays open, size focused
  Stays,     // Apply: the dialog stays open for the next text
  Closed,    // the dialog closes
};

class PlotTextDlgModel {
 public:
  // Opens on the shown plot: a new text (made now, hidden until OK) or
  // text `text_item_no` (0-based) with the texts selected beside it.
  // Nothing opens when no plot is shown or the text does not exist.
  PlotTextDlgModel(PlotFormRec& form, bool is_new, std::int32_t text_item_no,
                   bool is_3d_points_plot);
  bool Open() const { return text_ != nullptr; }

  PlotTextControls c;

  std::int32_t TextItemNo() const { return text_item_no_; }
  // Texts edited at once: 0 a new text, else the selected ones.
  std::int32_t Count() const { return count_; }
  bool Several() const { return count_ > 1; }
  bool Is3DPointsPlot() const { return is_3d_points_; }
  const MultiplePlotRec* Plot() const { return plot_; }
  // The document changed (texts made, changed or deleted).
  bool Changed() const { return changed_; }
  // The text's base font, size and colour: what a code pair returns to.
  std::int32_t LastFontNo() const { return last_font_no_; }
  std::int32_t LastFontSize() const { return last_font_size_; }
  std::int32_t LastColorNo() const { return last_color_no_; }
  bool Applied() const { return applied_; }

  // The edit text changed (typed): orientation checked, Apply's pending
  // text counts as typed into.
  void TextEditChange();
  // Bold, italic and underline: codes around the selection (the whole
  // text when nothing is selected); whole-text style of other kinds.
  void BoldButtonClick();
  void ItalicButtonClick();
  void UnderlineButtonClick();
  void SubscriptBClick();
  void SuperscriptBClick();
  void NewLineBClick();
  // A new font, colour or size (the size box left) over part of the
  // text wraps it in codes; over all of it or nothing it is the base.
  void SFontBoxChange();
  void ColorBoxChange();
  void SizeVExit();
  // The arrows of several texts: the size increment.
  void SizeUpDownClick(std::int32_t position);
  // A legend line: a point label is untied.
  void LegendBoxChange();
  // Cell `cell` (1..24, row by row) of a symbol grid; false when the
  // accent needed a selection (message 498 shown, nothing changed).
  bool SymbolCellClick(SymbolGrid grid, std::int32_t cell);

  void TextRBClick();
  void KYVVarRBClick();
  void IntegralRBClick();
  void VariableBoxChange();
  void ShowVarNameCBClick();
  void ShowVarUnitsCBClick();
  void PlotListBoxChange();

  PlotTextEnd OKBtnClick();
  PlotTextEnd ApplyBtnClick();
  void CancelBtnClick();
  void DeleteBtnClick();

  // The record the preview draws, its corner at (x + 2, y + 2).
  PlotTextRec PreviewRec(std::int32_t x, std::int32_t y) const;
  // The preview's size: the size box's integer, 12 below 5 or for none.
  std::int32_t PreviewSize() const;

 private:
  PlotTextRec* GetNewTextPtr();
  void OpenOne();
  void OpenSeveral();
  void OpenKind();
  void OpenLink();
  void FillPlotListBox();
  void HandleTextVar();
  void CheckInclined();
  void StyleButton(const char* code, bool& whole_text_flag);
  // The selection is part of the text, not empty and not all of it.
  bool Partial() const;
  // Replaces the selection with `s`; the caret goes after it.
  void ReplaceSelection(const std::string& s);
  void InsertAtCaret(const std::string& s, std::int32_t caret_after);
  bool DoOK(PlotTextRec& t);
  void WriteOne(PlotTextRec& t);
  void WriteSeveral(const PlotTextRec& edited);
  void WriteLink(PlotTextRec& t);
  void MakeAppliedText();
  void Finish();
  std::vector<std::unique_ptr<PlotTextRec>>& Texts() {
    return plot_->PlotTextList;
  }

  PlotFormRec& form_;
  MultiplePlotRec* plot_ = nullptr;
  PlotTextRec* text_ = nullptr;  // theTextPtr
  PlotTextRec backup_;
  bool is_new_ = false;
  bool is_3d_points_ = false;
  std::int32_t text_item_no_ = -1;
  std::int32_t first_new_text_item_no_ = -1;
  std::int32_t count_ = 0;
  bool has_error_ = false;
  bool applied_ = false;
  bool changed_ = false;
  std::int32_t last_font_no_ = 0;
  std::int32_t last_font_size_ = 0;
  std::int32_t last_color_no_ = 0;
  std::int32_t chg_size_ = 0;
  bool bold_on_ = false;
  bool italic_on_ = false;
  bool underline_on_ = false;
};

// The character cell `cell` (1..24) of a symbol grid shows, in the Symbol
// font; 0 for the useful symbols' three accents (cells 22..24).
char SymbolGridChar(SymbolGrid grid, std::int32_t cell);

// A grid cell's side at `dpi` pixels per inch: 18 pixels at 96.
std::int32_t SymbolGridCellSize(std::int32_t dpi);
// The cell (1..24) under grid pixel (x, y) at `dpi`; 0 outside the grid.
std::int32_t SymbolGridCellAt(std::int32_t x, std::int32_t y, std::int32_t dpi);

}  // namespace kyv
