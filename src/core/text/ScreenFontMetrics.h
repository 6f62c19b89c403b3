// ScreenFontMetrics.h - the measurements of the screen font that engine code
// needs to lay out variable names; the window layer measures the real font,
// tests use a fixed-width stand-in.
#pragma once

namespace kyv {

class ScreenFontMetrics {
 public:
  virtual ~ScreenFontMetrics() = default;

  // Average character width of screen font 1 [pixels].
  virtual int AvgCharWidth() const = 0;
  // Height plus external and internal leading of screen font 1 [pixels].
  virtual int LineHeight() const = 0;
};

}  // namespace kyv
