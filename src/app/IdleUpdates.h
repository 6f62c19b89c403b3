// IdleUpdates.h - what the main window's idle pass sets: the tool-bar
// buttons and the few menu items it keeps current, the highlight button's
// image, the caption; the value hint of the Equations window's selection;
// and the small rules of the message hook (stop key, keypad decimal key,
// diagram nudges).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandSnapshot.h"

namespace kyv {

// The highlight colours by palette index, 0x00BBGGRR; index 0 (white)
// means no highlight.
inline constexpr std::array<std::int32_t, 9> kHighlightColours = {
    0xFFFFFF, 0x00FFFF, 0xCEFFFF, 0xFFFF00, 0x00FF00,
    0xC0C0C0, 0x808000, 0xFF00FF, 0xFFEECE};
// Tool-bar images: the colour of palette index i is image 30 + i; image 30
// also removes a highlight, 31 stands for any other colour.
inline constexpr int kHiliteFirstImage = 30;
inline constexpr int kHiliteOtherImage = 31;
inline constexpr int kUnitSystemSIImage = 9;
inline constexpr int kUnitSystemEnglishImage = 10;

// The highlight button's image for `colour`, or 30 when the selection is
// already highlighted.
int HiliteImage(bool selection_highlighted, std::int32_t colour);

struct IdleState {
  // False when nothing is to change: no active document window, or the
  // tool bar is hidden.
  bool Apply = false;
  // Edit buttons.
  bool Cut = false;
  bool Copy = false;
  bool Paste = false;
  bool Hilite = false;
  int HiliteImage = kHiliteFirstImage;
  bool Save = false;
  bool Constants = false;  // the Options menu's Constants item
  int UnitSystemImage = kUnitSystemSIImage;
  // Calculate buttons.
  bool SolveTable = false;
  bool UpdateGuesses = false;
  // Plot buttons.
  bool NewPlot = false;
  bool PropertyPlot = true;
  bool OverlayPlot = false;
  bool AddPlotText = false;
  // Window buttons and items.
  // The Windows menu's states (WindowsMenuStates), so that a key, its item
  // and its button are on together.
  bool SolutionButton = false;  // also the Solution item
  bool ResidualsItem = false;   // also its button
  bool FlowItem = false;        // the Computational Flow item and button
  bool IntegralButton = false;
  bool ArraysButton = false;
  bool LookupButton = false;
  bool PlotWindowButton = false;
  bool MacroButtonVisible = true;
  bool PlayMacroVisible = false;
  std::string Caption;  // the main window's caption
};

// One idle pass over `s`. Paste of the Solution, Formatted Equations and
// Computational Flow windows, left unchanged by the rules, is off.
IdleState IdleStates(const CommandSnapshot& s);

// The value hint of the Equations window: `selected` is its selected
// text, `caret` the caret's character position, `caret_in_selection`
// whether the caret lies inside the selection. "name=value units" after a
// solution, the units alone before one; nullopt for no hint (complex
// numbers, no variable there, caret outside).
std::optional<std::string> ValueHint(std::string_view selected,
                                     std::int32_t caret,
                                     bool caret_in_selection);

// The keypad's decimal key types a comma when the user's decimal
// separator is not a point.
bool KeypadDecimalTypesComma();

// The step [px] of a diagram control moved by an arrow key: 5 after a
// pause of more than 3000 ms since the last key release, else 1.
inline constexpr std::uint32_t kNudgePauseMs = 3000;
int DiagramNudgeStep(std::uint32_t now_ticks, std::uint32_t key_up_ticks);

}  // namespace kyv
