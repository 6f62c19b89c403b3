// ReportFiles.h - the Report's text leaving and entering the program: the
// export to RTF or plain text (references as their visible text, hidden
// text as ordinary text, no markers, nothing protected) and the import of
// a file's text for the caret.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "reports/ReportDocument.h"

namespace kyv {

// `doc` as it leaves the program: references become their visible runs,
// plot links their pictures, hidden runs ordinary runs with the markers
// removed from their text, and no run stays protected.
ReportDocument ExportableReport(const ReportDocument& doc);

// The export's bytes: RTF, or UTF-8 text with a line per paragraph.
std::string ReportExportRtf(const ReportDocument& doc);
std::string ReportExportText(const ReportDocument& doc);

// Writes the export of `doc` to `file`: RTF when its extension is ".RTF"
// in any case, else text; through a temporary file, so a failed write
// leaves the old file. False with the write error set.
[[nodiscard]] bool ExportReport(const ReportDocument& doc,
                                const std::filesystem::path& file);

// The text of `file` without its formatting, paragraphs split by "\n", in
// UTF-8: an RTF file's visible text, or text (UTF-8, else Windows-1252).
// None with the error set: 374 when the file is not there, else 368.
std::optional<std::string> ImportReportText(const std::filesystem::path& file);

}  // namespace kyv
