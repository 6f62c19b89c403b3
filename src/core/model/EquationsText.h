// EquationsText.h - the Equations window's text model, which the compiler
// reads headless, and the effects a compile or an error report has on the
// editor and the windows, returned as a list the desktop program applies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// A highlighted passage of the Equations text: 0-based positions, Stop
// exclusive, and its colour as 0x00BBGGRR.
struct HighlightRun {
  std::int32_t Start = 0;
  std::int32_t Stop = 0;
  std::int32_t Colour = 0;
  bool operator==(const HighlightRun&) const = default;
};

// The text of the Equations window: Windows-1252, lines ended by "\n".
struct EquationsTextRec {
  std::string Text;
  // Highlighted passages in text order, not overlapping.
  std::vector<HighlightRun> Highlights;
  // A protected document opens read-only until its password is given.
  // The password is a lock, not a secret: the file keeps it in the clear.
  bool isReadOnly = false;
  std::string Password;  // at most 30 characters
  // Entry n (1-based line) is the 0-based position just behind line n,
  // filled by the compile pass; entry 0 unused.
  std::vector<std::int32_t> LineStarts;
  bool Modified = false;  // edited since the last compile
};

// What the editor or the window layer is asked to do.
enum class EditorEffectKind {
  Colour,         // colour Start..Stop (inclusive) with colouring Value
  Select,         // select Start..Stop (exclusive) on line Value, scrolled
  ShowEquations,  // bring the Equations window forward and focus it
  ShowTable,      // bring the Table window forward
  ShowDebug,      // show the Debug window for the main block
  ShowResiduals,  // show the Residuals window (Value: the table run it stopped at, or 0)
  RaiseDebug,     // bring an open Debug window to the front
  ShowTraceback,  // show the Debug window's call trace
  ShowConstrained,  // the Debug window's constrained lists; Value: block Tag
};

// Colourings of the Equations editor.
inline constexpr std::int32_t kColourComment = 0;
inline constexpr std::int32_t kColourBangComment = 1;  // begins with "!"
inline constexpr std::int32_t kColourDirective = 8;
inline constexpr std::int32_t kColourSkipped = 9;  // false $IF branch

struct EditorEffect {
  EditorEffectKind Kind = EditorEffectKind::Colour;
  std::int32_t Start = 0;  // 0-based positions in the Equations text
  std::int32_t Stop = 0;
  std::int32_t Value = 0;
  bool operator==(const EditorEffect&) const = default;
};

// The last error ReportError turned into a message, for front ends that
// print instead of selecting (kyv-cli).
struct ErrorReportRec {
  std::int32_t Number = 0;     // 0 = none reported
  std::string Text;            // the message as shown, with its prefixes
  std::int32_t LineNo = 0;     // line of the offending statement, 0 = none
  std::int32_t SelStart = -1;  // its range in the Equations text
  std::int32_t SelEnd = -1;
};

}  // namespace kyv
