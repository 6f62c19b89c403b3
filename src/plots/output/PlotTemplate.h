// PlotTemplate.h - plot templates (.EPT): the look of the shown plot
// written as numbered text lines with comments (window and frame size,
// scales, border, grid, ticks, axis font, labels, legends and each line's
// style) and applied back to a plot, value by value, where a value is in
// its range.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kyv {

struct FormatInfoRec;
struct PlotFormRec;

// A template that could not be written (%%1 the file).
inline constexpr int kMsgTemplateNotWritten = 1371;
// A template that could not be read (%%1 the file).
inline constexpr int kMsgTemplateNotRead = 1372;
// A template line that does not parse (%%1 line number, %%2 the file).
inline constexpr int kMsgTemplateBadLine = 1373;

// Colour number n's name, 0..16 ("Black" for any other n).
std::string PlotColorName(std::int32_t n);
// Symbol number n's name, 0..21 (empty for any other n).
std::string PlotSymbolName(std::int32_t n);

// The template of the shown plot, in ASCII with CR LF line ends; axis
// labels from the preferences `prefs` when the plot has no text.
std::string PlotTemplateText(PlotFormRec& form, const FormatInfoRec& prefs);

// Writes the shown plot's template to `file` through a temporary file;
// false with kMsgTemplateNotWritten.
[[nodiscard]] bool SaveTemplate(PlotFormRec& form, const FormatInfoRec& prefs,
                                const std::filesystem::path& file);

// What applying a template needs of the window.
struct PlotTemplateLinks {
  // Draws the shown plot so that its texts' rectangles are measured.
  std::function<void()> MeasureTexts;
};

// Applies template `text` (named `name` in messages) to the shown plot.
// Stops at the first line that does not parse, with kMsgTemplateBadLine,
// keeping what was applied before it.
[[nodiscard]] bool ApplyPlotTemplate(PlotFormRec& form, std::string_view text,
                                     const std::string& name,
                                     const PlotTemplateLinks& links);

// Reads `file` and applies it; false with kMsgTemplateNotRead or as
// ApplyPlotTemplate.
[[nodiscard]] bool LoadTemplate(PlotFormRec& form,
                                const std::filesystem::path& file,
                                const PlotTemplateLinks& links);

}  // namespace kyv
