// QtTypesetMetrics.h - the typesetter's measurements taken from the Qt
// fonts the shared display-list painter draws typeset equations with, one
// font per size and style, made on first use.
#pragma once

#include <QFontMetrics>

#include <map>
#include <string_view>
#include <utility>

#include "typeset/FormattedLayout.h"

namespace kyv {

class QtTypesetMetrics : public TypesetMetrics {
 public:
  int TextWidth(std::string_view text, int size, int style) const override;
  int TextHeight(int size, int style) const override;

 private:
  const QFontMetrics& Metrics(int size, int style) const;
  // By (size, style); the bold Greek style has an entry of its own.
  mutable std::map<std::pair<int, int>, QFontMetrics> cache_;
};

}  // namespace kyv
