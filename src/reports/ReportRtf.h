// ReportRtf.h - the Report's rich text in RTF: the subset the Report
// stores (character and paragraph formats, pictures, hidden reference and
// plot-link markers) read into a ReportDocument and written back; groups
// outside the subset (embedded objects, fields) travel verbatim.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reports/ReportDocument.h"

namespace kyv {

// Deepest group nesting read; a deeper source is refused.
inline constexpr std::int32_t kMaxRtfGroupDepth = 512;
// Tab stops a paragraph keeps; the stops set after these are dropped.
inline constexpr std::int32_t kMaxRtfTabStops = 64;
// Largest raise or drop of a script [half-points], as large as a font.
inline constexpr std::int32_t kMaxScriptOffset = 3276;

// Reads `rtf` into `doc`. False, with `doc` untouched, for a source that is
// not RTF, ends inside a group, nests deeper than kMaxRtfGroupDepth or
// claims binary data beyond its end.
[[nodiscard]] bool ReadReportRtf(std::string_view rtf, ReportDocument& doc);

// The RTF of `doc`: Windows-1252 with CR LF line ends, a font and a colour
// table of what the runs use.
std::string WriteReportRtf(const ReportDocument& doc);

}  // namespace kyv
