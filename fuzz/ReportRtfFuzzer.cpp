// ReportRtfFuzzer.cpp - the Report's rich text as a document stores it:
// read into the Report's model, written back and read again.
#include "FuzzTargets.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "reports/ReportRtf.h"

void kyv::FuzzReportRtf(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()),
                             bytes.size());
  ReportDocument doc;
  if (!ReadReportRtf(rtf, doc)) return;
  // What the writer makes of any model read must read back.
  const std::string written = WriteReportRtf(doc);
  ReportDocument again;
  if (!ReadReportRtf(written, again)) std::abort();
}
