// ConvertInfoModel.h - the Unit Conversion Information dialog without its
// widgets: the units table browsed by dimension, the factor between the
// two units clicked last, in both directions, and the unit name to copy.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kyv {

// One row of the units list: the text shown and the units-table record it
// stands for (a derived "m^2" stands for m).
struct ConvertInfoUnit {
  std::string Text;
  std::size_t Record = 0;
};

class ConvertInfoModel {
 public:
  // Fills the lists for the dimension chosen last in this program run. An
  // empty units table shows message 666 and gives false: the dialog closes.
  bool Activate();

  // A click on dimension `index`: its units, and for Area, Volume, Velocity
  // and Power also those made from the Length or Energy units. Clicking the
  // dimension chosen last changes nothing but the factor texts.
  void ClickDimension(int index);

  // A click on unit `index` toggles it; of three selected units the oldest
  // click is let go, and two selected show their factors.
  void ClickUnit(int index);

  // The name Copy puts on the clipboard: the unit clicked last.
  std::string CopyText() const;

  const std::vector<std::string>& Dimensions() const { return dimensions_; }
  int DimensionIndex() const;
  const std::vector<ConvertInfoUnit>& Units() const { return units_; }
  const std::vector<bool>& Selected() const { return selected_; }
  int FocusedUnit() const { return focused_; }
  const std::string& DimensionLabel() const { return dimension_label_; }
  const std::string& ConvValue() const { return conv_value_; }
  const std::string& ConInvValue() const { return con_inv_value_; }
  bool CopyEnabled() const { return copy_enabled_; }

 private:
  void FillUnits(const std::string& dimension);
  void AddDerivedUnits(const std::string& base, const std::string& suffix);
  int SelectedCount() const;

  std::vector<std::string> dimensions_;
  std::string dimension_;
  std::vector<ConvertInfoUnit> units_;
  std::vector<bool> selected_;
  int focused_ = -1;
  int sel1_ = -1;
  int sel2_ = -1;
  int sel3_ = -1;
  std::string dimension_label_;
  std::string conv_value_;
  std::string con_inv_value_;
  bool copy_enabled_ = false;
};

// Forgets the dimension chosen last (a program run starts with the first).
void ResetConvertInfoDimension();

}  // namespace kyv
