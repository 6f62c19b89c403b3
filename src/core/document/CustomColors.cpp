// CustomColors.cpp - the default custom colours.
#include "core/document/CustomColors.h"

#include "core/model/WindowLinksArea.h"
#include "core/style/Colours.h"

namespace kyv {

void SetDefaultCustomColors() {
  const auto lines = DefaultCustomColorLines();
  WindowLinks().CustomColors.assign(lines.begin(), lines.end());
}

}  // namespace kyv
