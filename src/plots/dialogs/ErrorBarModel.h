// ErrorBarModel.h - the error-bar dialog without its widgets: for one axis
// of one plot line, the upper and lower bars as an absolute value, a value
// relative to each point or the cells of a table column, and whether the
// lower bars are the upper ones. OK fills the line's per-point error
// arrays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Real.h"
#include "plots/dialogs/PlotSetupModel.h"

namespace kyv {

struct PlotInfoRec;

inline constexpr int kErrorBarHelpContext = 425;
// The dialog's width at 96 pixels per inch with one group and with both.
inline constexpr std::int32_t kErrorBarNarrowWidth = 274;  // [px]
inline constexpr std::int32_t kErrorBarWideWidth = 548;    // [px]

// How a side's bars are sized: ErrorBarButtonNo's codes.
enum class ErrorBarKind : std::int32_t { Absolute = 1, Relative = 2, Table = 3 };

// The edit OK refused: it takes the focus with its text selected.
enum class ErrorBarField { None, UpperAbs, UpperRel, LowerAbs, LowerRel };

// The controls of one group box; the upper group has tag 1, the lower 2.
struct ErrorBarGroup {
  SetupControl Box;
  SetupCheck AbsoluteRB{{"Absolute uncertainty ="}};
  SetupEdit AbsEdit;
  SetupCheck RelativeRB{{"Relative uncertainty ="}};
  SetupEdit RelEdit;
  SetupCheck TableRB{{"Set uncertainty to values in table"}};
  SetupList WhichTableBox;  // entries carry the table kind
  SetupList TableIDBox;     // the tab captions of that kind
  SetupList ColumnList;     // entries carry 1 for a column of strings

  ErrorBarKind Checked() const;
  // The kind of the chosen table-kind entry, 0 when none.
  std::int32_t TableKind() const { return WhichTableBox.ChosenCode(0); }
};

class ErrorBarModel {
 public:
  ErrorBarModel();

  // Set by the caller before the dialog shows.
  std::int32_t NPts = 0;
  std::int32_t Axis = 1;  // 1 X, 2 Y
  PlotInfoRec* aPlotInfoPtr = nullptr;

  // Fills the controls from the line and the table windows that exist.
  // `pixels_per_inch` scales the width.
  void FormActivate(std::int32_t pixels_per_inch = 96);
  // Shows or hides the lower group, halving or doubling the width.
  void IdenticalCBClick();
  // A radio button of group `tag` (1 upper, 2 lower) was clicked.
  void KindClick(std::int32_t tag, ErrorBarKind kind);
  // The table-kind list of group `tag` changed.
  void WhichTableBoxChange(std::int32_t tag);
  // The table list of group `tag` changed: the kind's window shows that
  // tab, and the column list is filled again.
  void TableIDBoxChange(std::int32_t tag);
  // Reads and checks every field, asks message 713 when the upper table
  // is shorter than the line, and only then writes the line. False keeps
  // the dialog open with the line untouched.
  bool OKBtnClick();

  ErrorBarGroup& Group(std::int32_t tag) { return tag == 2 ? Lower : Upper; }

  std::string Caption = "Specify Error Bar Information for ";
  int HelpContext = kErrorBarHelpContext;
  ErrorBarGroup Upper;
  ErrorBarGroup Lower;
  SetupCheck IdenticalCB{{"Identical upper and lower values"}, true};
  std::int32_t Width = kErrorBarNarrowWidth;  // [px]
  int ModalResult = 0;
  ErrorBarField RejectedField = ErrorBarField::None;

 private:
  struct SideValues;
  void ShowKind(std::int32_t tag, std::int32_t kind_no, Real value);
  void FillTableKinds(ErrorBarGroup& g);
  void FillTableList(std::int32_t tag, bool activating, std::int32_t tab);
  void FillColumnList(std::int32_t tag);
  std::int32_t ChosenTableID(const ErrorBarGroup& g) const;
  bool ReadSide(std::int32_t tag, SideValues& side);
  bool ReadTableSide(std::int32_t tag, SideValues& side);
  std::vector<std::int32_t> PointRows() const;
  std::int32_t OwnAxisColumn() const;
  void WriteSide(std::int32_t tag, const SideValues& side);
};

}  // namespace kyv
