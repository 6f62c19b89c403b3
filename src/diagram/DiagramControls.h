// DiagramControls.h - the rules of a Diagram window's sliders, drop-downs
// and check boxes without their widgets: a slider's value and position,
// the entries of a drop-down (its label, its statements and input
// switches, its file, the older stored form, its width), and a check
// box's caption and size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"
#include "platform/Real.h"

namespace kyv {

// ---------------------------------------------------------------- sliders

// The value at the slider's position between `lower` and `upper`, rounded
// half to even when it takes whole numbers only; equal bounds give
// `lower`. None when a bound or the value is not finite (a bound with no
// value among them).
std::optional<Real> SliderValueAt(const TSlider& slider, Real lower,
                                  Real upper);

// The position that shows `value` between `lower` and `upper`; 0 (the
// middle) when there is none.
std::int32_t SliderPositionFor(const TSlider& slider, Real value, Real lower,
                               Real upper);

// The bounds of the slider's variable, each taken from the variable it is
// tied to when it is; false for a slider without a variable.
bool SliderBounds(const TSlider& slider, Real& lower, Real& upper);

// A moved slider sets its variable; a value that does not exist leaves the
// variable as it was (false).
bool SetSliderVariable(const TSlider& slider);

// After a read: the slider shows the value it holds.
void PlaceSlider(TSlider& slider, Real value);

// Run mode: the item's slider moved to `position` (kept within its range)
// sets its variable, whose guess and the item's text follow. True when the
// position changed (a diagram update follows).
bool MoveSlider(DiagramTextRec& item, std::int32_t position);

// How the drop-down or slider of an input item stands on the screen:
// shown whenever its item is drawn (in development mode always, as a
// picture of the item), acting only in run mode; in development mode the
// window takes the presses over it.
struct ItemControlState {
  bool visible = false;
  bool enabled = false;
};
ItemControlState ItemControlStateOf(const DiagramTextRec& item, bool run_mode);

// -------------------------------------------------------------- drop-downs

// What a drop-down shows of an entry: the text before "//".
std::string_view DropDownLabel(std::string_view entry);

// The pieces after "//" split at `list_separator`, each trimmed; under ":"
// a list that begins with CALL stays whole. Empty pieces are left out.
std::vector<std::string> DropDownEntryPieces(std::string_view entry,
                                             char list_separator);

// Applies (`on`) or undoes the "name=?" switches of `entry` on the items
// of window `window_no`: the first output item of such a variable becomes
// an input holding its value, or the first input an output. Returns the
// items changed.
std::vector<DiagramTextRec*> ApplyInputSwitches(std::int32_t window_no,
                                                std::string_view entry,
                                                bool on);

// The lines of a drop-down's entries file as they stand. False (the lines
// untouched) when the document may not read the file or it does not
// read, with the error set.
[[nodiscard]] bool ReadDropDownFileLines(const std::filesystem::path& file,
                                         std::string_view name,
                                         std::vector<std::string>& lines);

// The entries of a text file: empty lines vanish; a line in single quotes
// loses them. False (the entries untouched) when the document may not read
// the file or it does not read, with the error set.
[[nodiscard]] bool LoadDropDownFile(const std::filesystem::path& file,
                                    std::string_view name,
                                    std::vector<std::string>& entries);

// The entries of `item`'s file read again when the file changed since
// `DateTime` (always after a read of the document). A vanished file sets
// FileNo 0 and keeps the entries. Then, when none is chosen, the first is.
// False when the file was there but did not read.
[[nodiscard]] bool RereadDropDownFile(DiagramTextRec& item);

// The name stored for a file chosen for a drop-down's entries: bare when
// the file lies in `program_folder`.
std::string DropDownFileNameToStore(const std::filesystem::path& chosen,
                                    const std::filesystem::path& program_folder);

// The entries typed one a line: empty lines vanish, quoted ones lose the
// quotes, each cut to 255 characters.
std::vector<std::string> DropDownEntriesFromLines(
    const std::vector<std::string>& lines);

// Older documents kept the entries as string numbers, each followed by a
// blank, in theText: they become the entries, the choice DropDownIndex
// (none when it names no entry, the text then kept). Reading stops at a
// number that does not read.
void UnLoadtheText(DiagramTextRec& item);

// The width of a drop-down: its widest entry by `measure` plus 28.
std::int32_t DropDownWidthOf(
    const TDropDown& list,
    const std::function<std::int32_t(std::string_view)>& measure);

class PlotTextMetrics;

// SettheWidth: the item's DropDownWidth from its widest entry as shown, in
// the item's font (formatted when the item says so).
void SettheWidth(DiagramTextRec& item, const PlotTextMetrics& metrics);

// After a read: drop-downs of older documents take their entries from
// their string numbers, and every drop-down is sized by `metrics`; without
// metrics (no screen) the stored widths stay.
void SetupDropDowns(bool older_entries, const PlotTextMetrics* metrics);

// The measure the screen gives drop-downs after a read; null for none.
const PlotTextMetrics*& DropDownScreenMetrics();

// Run mode: entry `index` of the item's drop-down chosen. The switches of
// the entry chosen before are undone and the new one's applied; an entry
// without statements on either side sets the string variable to its text.
// True when the choice changed (a diagram update follows).
bool ChooseDropDownEntry(DiagramTextRec& item, std::int32_t index);

// ------------------------------------------------------------- check boxes

// What a check box stores for an empty caption.
inline constexpr std::string_view kNoCaption = "NO CAPTION";

// The caption stored for `typed`, and the one shown for `stored`.
std::string CheckBoxCaptionToStore(std::string_view typed);
std::string CheckBoxCaptionToShow(std::string_view stored);

// Width and height of a check box: the caption's size plus twice the font
// size plus 25 across, or for a bare box 15 by 15 at 96 dpi.
struct CheckBoxExtent {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
CheckBoxExtent CheckBoxSize(std::string_view caption, std::int32_t font_size,
                            std::int32_t text_width, std::int32_t text_height,
                            std::int32_t dpi);

class PlotTextMetrics;

// A check box sized for its caption in its own font as `metrics` measure
// it at `dpi`, its place following its held place.
void SizeCheckBox(TmyCheckBox& box, const PlotTextMetrics& metrics,
                  std::int32_t dpi);

// Run mode: a click ticks or clears the box, and a choice moves a group's
// button; the WindowLinks mirrors follow. True when the control acts on a
// change (a diagram update follows).
bool ToggleCheckBox(TmyCheckBox& box);
bool ChooseRadioButton(TmyRadioGroup& group, std::int32_t index);

// Where each button of a group drawn in `box` lies, the columns filled
// from the top, below the caption's band.
std::vector<Rect32> RadioButtonPlaces(const TmyRadioGroup& group,
                                      const Rect32& box);
// The button under `at`, or -1.
std::int32_t RadioButtonAt(const TmyRadioGroup& group, const Rect32& box,
                           Point32 at);

// Where a check box or radio group stands in run mode (its place bound
// to variables when it is).
Rect32 RunModePlace(const DiagramControlRec& c);

// Run mode: a press at document point `at` of window `window_no` on a
// shown check box or radio group clicks it. What it did: whether a control
// was hit, and whether a diagram update follows.
struct ControlPress {
  bool hit = false;
  bool update = false;
};
ControlPress PressRunModeControl(std::int32_t window_no, Point32 at);

// Development mode: the check box or radio group of window `window_no`
// at its stored place under `at` (null for none), and one taken from the
// model (false for a group's member, which its group keeps).
TmyCheckBox* CheckBoxAt(std::int32_t window_no, Point32 at);
TmyRadioGroup* RadioGroupAt(std::int32_t window_no, Point32 at);
bool DeleteControl(const DiagramControlRec* control);

struct DiagramPainters;
// Check boxes and radio groups drawn from their records.
void AddControlPainters(DiagramPainters& painters);

}  // namespace kyv
