// ReportModel.h - the Report window's text below the window: the rich text
// as the RTF bytes a document stores, kept unchanged from read to write.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kyv {

// What an empty Report window streams out.
inline constexpr std::string_view kEmptyReportRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
    "\\viewkind4\\pard\\f0\\fs20\\par\r\n}\r\n";

struct ReportRec {
  std::vector<std::uint8_t> Rtf{kEmptyReportRtf.begin(),
                                kEmptyReportRtf.end()};
};

// The Report window's text of the document, made on first use.
ReportRec& ReportState();

// Replaces the text by `rtf` as a document read gives it.
void LoadReportRtf(std::vector<std::uint8_t> rtf);

// A document reset empties the Report (registered at program start).
void RegisterReportResetHook();

}  // namespace kyv
