// FormattedLayout.h - the typesetter of compiled equations: one equation's
// postfix code rebuilt as a chain of layout items (stacked fractions,
// raised exponents, drawn parentheses, radicals, names with subscripts and
// accents, units in blue, the procedural statements of routines), in
// integer pixels at 96 dots per inch over a measuring interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;

// Text styles of layout items.
inline constexpr std::int32_t kItemStylePlain = 0;
inline constexpr std::int32_t kItemStyleBold = 1;
inline constexpr std::int32_t kItemStyleItalic = 2;
inline constexpr std::int32_t kItemStyleUnderlined = 4;
inline constexpr std::int32_t kItemStyleGreek = 5;
inline constexpr std::int32_t kItemStyleBoldGreek = 55;

// Drawing kinds of layout items (SpecialChar).
inline constexpr std::int32_t kItemText = 0;
inline constexpr std::int32_t kItemFractionBar = 1;
inline constexpr std::int32_t kItemRadical = 2;
inline constexpr std::int32_t kItemOpenParen = 3;
inline constexpr std::int32_t kItemCloseParen = 4;
inline constexpr std::int32_t kItemAbsBar = 7;
inline constexpr std::int32_t kItemIntegral = 8;
inline constexpr std::int32_t kItemSum = 9;
inline constexpr std::int32_t kItemProduct = 10;
inline constexpr std::int32_t kItemPi = 13;
inline constexpr std::int32_t kItemFractionHead = 14;
inline constexpr std::int32_t kItemConvertBar = 15;
inline constexpr std::int32_t kItemENotation = 19;
inline constexpr std::int32_t kItemBreakable = 20;
inline constexpr std::int32_t kItemUnits = 24;
inline constexpr std::int32_t kItemLongText = 32;

// Operator marks of layout items.
inline constexpr std::int32_t kOpFractionBar = 1;
inline constexpr std::int32_t kOpSeparator = 4;
inline constexpr std::int32_t kOpPlus = 5;
inline constexpr std::int32_t kOpMinus = 6;
inline constexpr std::int32_t kOpEquals = 7;
inline constexpr std::int32_t kOpTimes = 8;
inline constexpr std::int32_t kOpInlineSlash = 11;
inline constexpr std::int32_t kOpExponent = 12;  // +12 first, -12 last item

// Control characters of the name format.
inline constexpr char kRaiseOn = '\x05';
inline constexpr char kRaiseOff = '\x06';
inline constexpr char kBracketSubOn = '\x0A';
inline constexpr char kBracketSubOff = '\x0B';
inline constexpr char kGreekOn = '\x10';
inline constexpr char kGreekOff = '\x11';
inline constexpr char kBlueOn = '\x18';
inline constexpr char kBlueOff = '\x19';
inline constexpr char kEnDash = '\x96';     // 150 in Windows-1252
inline constexpr char kMiddleDot = '\xB7';  // 183
inline constexpr char kDegreeSign = '\xB0';

// Label that hides a routine's end statement.
inline constexpr std::int32_t kHiddenLabel = 99999;

// One layout item; a chain is linked by `next` and owns what follows.
struct SItemRec {
  std::string S;  // at most 30 characters, name-format codes included
  std::int32_t Size = 0;  // font size [pixels]; -1 a group head
  std::int32_t Style = kItemStylePlain;
  std::int32_t Font = 1;
  bool IsGreek1 = false;  // first subscript part is a Greek letter name
  bool IsGreek2 = false;  // second subscript part likewise
  std::int32_t SpecialChar = kItemText;
  std::int32_t Operator = 0;
  Rect32 Box;              // layout pixels, relative to the equation
  std::int32_t Width = 0;  // advance [pixels]
  std::int32_t Height = 0;  // text height or stroke length [pixels]
  bool UnaryFunction = false;
  bool IsIForELSE = false;
  std::int32_t IFIndent = 0;  // [pixels]
  bool IsinDuplicate = false;
  bool OperatorisSubscript = false;
  const std::string* LongS = nullptr;  // not owned
  std::unique_ptr<SItemRec> next;

  SItemRec() = default;
  SItemRec(const SItemRec&) = delete;
  SItemRec& operator=(const SItemRec&) = delete;
  // Unlinks the rest of the chain one item at a time, so that a long
  // chain does not recurse.
  ~SItemRec();
};
using SItemChain = std::unique_ptr<SItemRec>;

// Measurements of the device the layout is made for. Sizes are pixels at
// 96 dots per inch; styles as above (5 and 55 the Symbol font).
class TypesetMetrics {
 public:
  virtual ~TypesetMetrics() = default;
  // Advance width of 1252 text [pixels].
  virtual int TextWidth(std::string_view text, int size, int style) const = 0;
  // Height of "Hg" [pixels].
  virtual int TextHeight(int size, int style) const = 0;
};

// Sizes the fonts are limited to [pixels].
inline constexpr int kSmallestFontSize = 6;
inline constexpr int kLargestFontSize = 28;

class CallLayout;

// Outputs of one multi-output call the typesetter collects [entries].
inline constexpr std::size_t kMaxCallOutputs = 1000;

// The typesetter with its state of one page pass.
class FormattedTypesetter {
 public:
  explicit FormattedTypesetter(const TypesetMetrics& metrics);

  // The block whose equations are set (their variable numbers are its);
  // null: the block in hand.
  const BlockRec* Block = nullptr;
  // Block, else the block in hand, else the main program.
  const BlockRec* BlockShown() const;

  // Base font of `points` points; FontHeight, PrintLinePitch and IndentIf
  // follow (`avg_char_width` of the program's text font [pixels]).
  void SetupFonts(int points, int avg_char_width);

  // The chain of one equation whose top is at `vPos`; none when the
  // statement is not shown or an error is set. `OpenFunction` is the user
  // function or procedure being shown, 0 or less outside one.
  SItemChain doFormatEqn(EquationRec* EqnHndl, int vPos, int OpenFunction);

  // Measured item with the name-format rules of widths.
  SItemChain NewSItem(std::string_view text, int size, int style);

  static int GetWidth(const SItemRec* chain);
  static int GetHeight(const SItemRec* chain);
  static void ShiftV(SItemRec* chain, int amount);

  // Applies a call record's argument entry to an argument item: -1 empties
  // it, a positive entry shows that string-value entry (an array range)
  // as a name; 0 and other negative entries change nothing.
  void FixArrayDotDot(SItemRec* item, std::int32_t ArrayStrInd);

  // Device and fonts.
  int ScaleX = 1;
  int ScaleY = 1;
  int FontNo = 1;
  int FontSize = 13;
  int FontHeight = 16;
  int PrintLinePitch = 13;
  int IndentIf = 21;
  bool ShowConstantUnits = true;
  bool ShowVariableUnits = false;

  // Carried from one equation to the next within a pass.
  std::int32_t IfLevel = 0;
  std::int32_t DuplicateLevel = 0;
  std::int32_t PendingElseLabel = 0;
  std::int32_t PendingLoopLabel = 0;
  bool EqnBasedIntegral = false;
  bool doConvertBars = false;
  std::int32_t GlobalDuplicateInd = 0;
  bool DidInvalidate = false;
  // Outputs of a multi-output call by output number, collected from the
  // statements before the one that shows the call, and the call they
  // belong to.
  std::vector<SItemChain> BlockOuts;
  std::string BlockOutsCall;

 private:
  friend class CallLayout;
  struct Walk;
  const TypesetMetrics& metrics_;
  int vpos_ = 0;

  int MeasureWidth(std::string_view text, int size, int style) const;
  SItemChain Statement(std::string_view text, bool opens_block, int indent);
  SItemChain ProceduralStatement(EquationRec& eqn, int OpenFunction,
                                 bool& done);
  SItemChain LabelStatement(EquationRec& eqn, bool& done);
  void Indent(SItemRec* chain, bool opens_block) const;
  bool RunWalk(Walk& w);
  bool Operand(Walk& w, std::int32_t token);
  bool Operator(Walk& w, std::int32_t token);
  SItemChain NumberItem(Real value, std::int32_t units_no);
  SItemChain NameItem(std::string name, std::string_view units, bool greek_ok);
  SItemChain JoinUnits(SItemChain operand, std::string_view units_text,
                       bool of_constant);
  SItemChain Parenthesize(SItemChain chain);
  SItemChain Binary(Walk& w, std::int32_t token, SItemChain L, SItemChain R);
  SItemChain Fraction(SItemChain N, SItemChain D, bool inline_form);
  SItemChain Power(SItemChain B, SItemChain E);
  SItemChain Radical(SItemChain arg);
  SItemChain AbsoluteValue(SItemChain arg);
  SItemChain UnaryMinus(SItemChain arg);
  void AppendLoopSuffix(SItemChain& chain, const EquationRec& eqn);
  bool Condition(Walk& w);
  SItemChain IfFrame(Walk& w, SItemChain condition);
  void AlignTo(SItemRec* chain, const SItemRec* to) const;
  static bool IsSingleDigitChain(const SItemRec* chain);
  static bool PassesSumTestChain(const SItemRec* chain);
};

// Text of a number constant as the typesetter shows it (the shortest of 2
// to 8 significant digits that reads back exactly, else 4; over 1,000,000
// in floating style with 5 digits), with the exponent cleaned of zeros
// and "+".
std::string TypesetNumberText(Real value);

// Units text in the name format: brackets and blanks removed, the first
// "^" raising what follows up to the next blank, "*", "-", "/", "]" or
// middle dot at depth 0.
std::string TypesetUnitsText(std::string_view units);

}  // namespace kyv
