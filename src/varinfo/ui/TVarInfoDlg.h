// TVarInfoDlg.h - the Variable Information dialog: a grid over the model of
// the listed block or routine, with the header panel (list box, Guess or
// Value, Units or display units, the array and string check boxes) and the
// buttons below.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/ui/TDlgForm.h"
#include "varinfo/VarInfoModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace kyv {

// The grid's table: a thin adapter over VarInfoModel.
class VarInfoTableModel : public QAbstractTableModel {
 public:
  // Whether the cell is the focused one (a time guess then shows as a
  // fixed number).
  static constexpr int kFocusedTextRole = Qt::UserRole + 1;

  explicit VarInfoTableModel(VarInfoModel& model, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The editor's text goes into the records.
  bool setData(const QModelIndex& index, const QVariant& value,
               int role) override;
  // Every cell may have changed.
  void Repaint();

  // The rows were rebuilt; `visible_rows` empty rows fill the window.
  void Reset(std::int32_t visible_rows);
  // Every cell may be selected while the dialog moves the selection.
  bool AllowCanSelect = false;
  // The fill drag's frame: column and rows, FillCol -1 when none.
  std::int32_t FillCol = -1;
  std::int32_t FillFirst = 0;
  std::int32_t FillLast = -1;

 private:
  VarInfoModel& model_;
  std::int32_t visible_rows_ = 0;
};

// Draws the cells by their insets, and the focused guess, bound or units
// cell as a framed white box with the fill handle in its corner.
class VarInfoDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // The editor the grid has open, null when none is: the only widget the
  // grid takes back through commitData and closeEditor.
  QWidget* OpenEditor() const;

 private:
  mutable QPointer<QWidget> editor_;
};

class TVarInfoDlg : public TDlgForm {
 public:
  // Opens the model at `caret` (the Equations editor's selection), in
  // units mode when `units` is given, on an optimisation's independent
  // variables when `min_max` is.
  explicit TVarInfoDlg(
      QWidget* parent = nullptr, const VarInfoCaret& caret = {},
      std::optional<VarInfoUnitsRequest> units = std::nullopt,
      std::optional<VarInfoMinMaxRequest> min_max = std::nullopt);
  ~TVarInfoDlg() override;

  VarInfoModel& Model() { return model_; }
  QTableView* Grid = nullptr;
  QComboBox* BlocksBox = nullptr;
  QComboBox* GuessValueBox = nullptr;
  QComboBox* UnitsBox = nullptr;
  QCheckBox* ShowArraysBox = nullptr;
  QCheckBox* ShowStringsBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* UpdateBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QToolButton* OpenVarInfoFile = nullptr;
  QToolButton* SaveVarInfoFile = nullptr;

  // The unit list editor for a right-button press on a units cell, shown
  // at `at` (the dialog's top-right corner, kept on the screen): the unit
  // chosen, or nullopt. By default a TSelUnitsDlg.
  std::function<std::optional<std::string>(const QPoint& at)> ChooseUnits;

  // Rebuilds the columns, their widths and the rows for the selected list.
  void SetSize();
  // The pop-up menu a press on columns 4 to 6 opened, null when none is.
  QMenu* OpenMenu() const { return menu_; }
  // Called after each OK and Apply that went through, with what the
  // windows around must do.
  std::function<void(const VarInfoOkResult&)> OnOk;
  // Print: runs OK, makes the block current at the press current again,
  // prints the table on the program's print device and closes the dialog
  // with OK.
  void PrintBtnClick();
  // What the last OK or Apply asked of the windows around.
  const VarInfoOkResult& LastOk() const { return last_ok_; }
  // The rows the fill handle's drag has reached so far (-1 when none).
  std::int32_t FillEndRow() const { return fill_end_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void done(int result) override;

 private:
  void BlocksBoxChange();
  void OkClick(bool apply);
  // OK or Apply without closing: false when it refused a cell.
  bool RunOk(bool apply);
  void CurrentMoved(const QModelIndex& current);
  void ReturnToNotedCell();
  bool GridMouseDown(QMouseEvent* event);
  void UnitListAt(const QModelIndex& index);
  std::optional<std::string> RunUnitList(const QPoint& at);
  void OpenMenuAt(const QModelIndex& index);
  void FillMove(const QPoint& at);
  void FillScroll();
  void ShowFillFrame();
  void FillRelease(const QPoint& at);
  bool GridKeyDown(QKeyEvent* event);
  void SetCurrent(int row, int col);
  QWidget* Editor() const;
  void EndEditing();
  void PlaceHeaders(const std::vector<std::int32_t>& widths);
  std::int32_t VisibleRows() const;
  std::int32_t Scale(std::int32_t px) const;

  VarInfoModel model_;
  VarInfoTableModel* table_ = nullptr;
  QWidget* top_panel_ = nullptr;
  QWidget* button_panel_ = nullptr;
  QLabel* variable_title_ = nullptr;
  QLabel* lower_title_ = nullptr;
  QLabel* upper_title_ = nullptr;
  QLabel* display_title_ = nullptr;
  QLabel* key_label_ = nullptr;
  QLabel* comment_title_ = nullptr;
  std::int32_t ppi_ = 96;
  std::int32_t hold_main_width_ = 0;
  bool building_ = false;
  QMenu* menu_ = nullptr;
  VarInfoOkResult last_ok_;
  // The fill drag: its column, start row, end row and pointer.
  QTimer* fill_timer_ = nullptr;
  std::int32_t fill_col_ = -1;
  std::int32_t fill_start_ = -1;
  std::int32_t fill_end_ = -1;
  QPoint fill_at_;
  bool returning_ = false;
};

}  // namespace kyv
