// SkipStrLabel.cpp - the String Label Setup dialog's model.
#include "plots/dialogs/SkipStrLabel.h"

#include <algorithm>

kyv::SkipStrLabelModel::SkipStrLabelModel(std::int32_t skip,
                                          std::int32_t orientation)
    : Skip(skip), Orientation(orientation) {}

void kyv::SkipStrLabelModel::FormActivate() {
  LabelAngleVisible = Orientation == 0;
  // The marker is gone after the first activation, so a later one leaves the text as it is.
  const std::size_t at = ProposalText.find("XX");
  if (at != std::string::npos)
    ProposalText.replace(at, 2, std::to_string(Skip));
  // Only the edit is limited: a Skip of 12000 shows as 12000 in the text but as 10000 here.
  SkipEdit = std::clamp<std::int32_t>(Skip, 0, kMaxSkippedLabels);
}

void kyv::SkipStrLabelModel::OkClick() {
  Skip = std::clamp<std::int32_t>(SkipEdit, 0, kMaxSkippedLabels);
}
