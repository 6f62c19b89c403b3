// SkipStrLabel.h - the String Label Setup dialog without its widgets: how
// many string labels of an X axis are skipped between two shown ones, as
// proposed by the plot's set-up, and its texts.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

inline constexpr std::int32_t kMaxSkippedLabels = 10000;

class SkipStrLabelModel {
 public:
  // The caller's proposal and the set-up's X label orientation (0 "Horz",
  // 1 "Vert", 2 "45 degrees").
  SkipStrLabelModel(std::int32_t skip, std::int32_t orientation);

  // The texts as the dialog opens: the proposal written into ProposalText, the
  // hint about slanted labels only for horizontal ones.
  void FormActivate();
  // OK: the spin edit's value becomes Skip.
  void OkClick();

  std::int32_t Skip = 0;
  std::int32_t Orientation = 0;
  std::string Caption = "String Label Setup";
  std::string ProposalText =
      "String labels will collide unless you skip at least XX between each "
      "one";
  std::string InstructionText =
      "that is displayed.  Enter the number of labels to be skipped.";
  std::string LabelAngle =
      "Alternatively, Cancel and the select the label display to be 45\xB0 "
      "or 90\xB0.";
  bool LabelAngleVisible = false;
  std::int32_t SkipEdit = 0;  // 0 .. kMaxSkippedLabels
};

}  // namespace kyv
