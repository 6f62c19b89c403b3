// FormattedDrawing.h - typeset equations put into a display list: the
// items of a layout chain drawn by their kind (text with the name format's
// subscripts, superscripts, Greek letters, blue units and accents; fraction
// bars, radicals, drawn parentheses and brackets, bars, signs), and the
// print position that equations advance in half line pitches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/DisplayList.h"
#include "core/style/TextMetrics.h"
#include "typeset/FormattedLayout.h"

namespace kyv {

struct BlockRec;
struct EquationRec;

// One statement, header or footer on the formatted page: its box, the
// equation (none for a header or footer), the user routine it belongs to
// (for a routine's header its number, for its footer the number negated)
// and the block (for a MODULE or SUBPROGRAM header its Tag, for its
// footer the Tag negated).
struct FormatRec {
  Rect32 theBox;
  EquationRec* theEqn = nullptr;
  std::int32_t FuncNo = 0;
  std::int32_t BlockNo = 0;
};

// Where the user dragged a header or footer to [pixels] and whether it
// is selected.
struct FormattedMark {
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  bool Selected = false;
};

// The print position equations advance. On the screen it grows by what is
// asked; while printing by half pitches, with a new page when it reaches
// the page height less one and a half pitches.
struct PrintPosition {
  bool Printing = false;
  int Y = 0;           // [pixels]
  int PageHeight = 0;  // [pixels]
  int Pitch = 13;      // PrintLinePitch [pixels]
  // Starts a new page; gives the header lines the page begins with.
  std::function<int()> NewPage;
};
void AdvancePrintY(int amount, PrintPosition& pos);

// The display slot a typesetter style is drawn in.
int SlotOfTypesetStyle(int style);

// Appends a text item, joined to the last item instead when it continues
// that text on the same line in the same look.
void AppendJoinedText(std::vector<DisplayItem>& items, DisplayItem text);

// Draws layout chains into a display list.
class FormattedDrawing {
 public:
  FormattedDrawing(const TypesetMetrics& metrics,
                   std::vector<DisplayItem>& out);

  // Draws a chain with its origin moved by the offsets (and, when `eqn` is
  // given, its drag offsets); `ParenNo` counts drawn parenthesis levels.
  // The first item's box becomes the drawn extent widened by 3 and 1.
  void DrawFormattedEqn(SItemRec* chain, int HOffset, EquationRec* eqn,
                        int& ParenNo, int VOffset);

  // Draws a name-format text at the pen.
  void DrawUnderScoreString(std::string_view S, int Size,
                            bool OperatorisSubscript, bool isGreek2,
                            bool isGreek1, bool InFuncHeader, int SpecialChar,
                            int theStyle);

  // Header (`doHeader`) or "End" footer of user routine `theFuncNo` on the
  // line at the pen's y, from `StartXPos`: its kind, its name in bold, its
  // inputs and outputs, moved by its drag offsets, inverted when selected;
  // records a FormatRec (its box without the offsets).
  void DrawFuncHeader(bool doHeader, int StartXPos, std::int32_t theFuncNo,
                      const FormattedMark& mark = {});
  // The same for a MODULE or SUBPROGRAM block at `YPos`.
  void DrawBlockHeader(bool doHeader, int StartXPos, int YPos,
                       const BlockRec& block);

  // The page's records, which headers and footers are added to.
  std::vector<FormatRec>* FormatRecs = nullptr;

  int ScaleX = 1;
  int ScaleY = 1;
  int FontSize = 13;
  int FontHeight = 16;
  int Zoom = 1;  // device resolution / 96
  int XPos = 0;
  int YPos = 0;
  int MaxXPos = 0;
  bool UsedVerticalBar = false;
  int AvailableWidth = 600;  // of long statements [pixels]
  bool Printing = false;     // selections do not show on paper

 private:
  void MoveTOSK(int x, int y);
  void MoveSK(int dx, int dy);
  void LineToSK(int dx, int dy);
  void DrawString(std::string_view text);
  void Select(int size, int style);
  void Item(const SItemRec& item, int& ParenNo);
  void LongText(const SItemRec& item);
  void Accent(char code, int start_x, bool capital_first);
  void DrawParameters(const std::vector<std::string>& ins,
                      const std::vector<std::string>& outs,
                      std::string_view between);
  void AddHeaderRecord(Rect32 box, std::int32_t func_no,
                       std::int32_t block_no);
  void PlaceHeader(std::size_t first, Rect32 box, int dx, int dy,
                   bool selected);

  const TypesetMetrics& metrics_;
  std::vector<DisplayItem>& out_;
  int size_ = 13;
  int style_ = kItemStylePlain;
  RGBColour colour_{0, 0, 0};
};

}  // namespace kyv
