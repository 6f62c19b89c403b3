// ReportModel.cpp - the Report window's text below the window.
#include "reports/ReportModel.h"

#include <memory>
#include <utility>

#include "core/model/DocumentArea.h"
#include "core/model/DocumentHooks.h"

kyv::ReportRec& kyv::ReportState() {
  DocumentArea& d = DocumentState();
  if (!d.Report) d.Report = std::make_shared<ReportRec>();
  return *d.Report;
}

void kyv::LoadReportRtf(std::vector<std::uint8_t> rtf) {
  ReportState().Rtf = std::move(rtf);
}

void kyv::RegisterReportResetHook() {
  RegisterDocumentHook(DocumentHook::Report, [] {
    DocumentState().Report = std::make_shared<ReportRec>();
  });
}
