// ReportModel.cpp - the Report window's text below the window.
#include "reports/ReportModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/model/DocumentArea.h"
#include "core/model/DocumentHooks.h"
#include "core/model/OwnedState.h"
#include "reports/ReportRtf.h"

// Keeps the report both as stored RTF bytes and as a model, and decides which of them a document
// write gets. Loading parses the bytes into Doc and clears Edited; ReportRtfBytes rewrites them
// from Doc when Edited is set, so untouched text, even text that did not read, goes back byte for
// byte. An editor takes part through two optional callbacks, and without them the model works
// alone.
kyv::ReportRec& kyv::ReportState() {
  DocumentArea& d = DocumentState();
  if (!d.Report) d.Report = std::make_shared<ReportRec>();
  return *d.Report;
}

void kyv::LoadReportRtf(std::vector<std::uint8_t> rtf) {
  ReportRec& r = ReportState();
  r.Rtf = std::move(rtf);
  r.Edited = false;
  r.VarInfoList.clear();
  const std::string_view source(reinterpret_cast<const char*>(r.Rtf.data()),
                                r.Rtf.size());
  r.Doc = ReportDocument{};
  r.Unreadable = !ReadReportRtf(source, r.Doc);
  ReloadReportView();
}

const std::vector<std::uint8_t>& kyv::ReportRtfBytes() {
  // Edits still in the editor must reach the model before Edited is tested, or the write would
  // miss them.
  CommitReportView();
  ReportRec& r = ReportState();
  if (!r.Edited) return r.Rtf;
  const std::string text = WriteReportRtf(r.Doc);
  r.Rtf.assign(text.begin(), text.end());
  r.Edited = false;
  r.Unreadable = false;
  return r.Rtf;
}

void kyv::MarkReportEdited() { ReportState().Edited = true; }

void kyv::NoteReportTextChanged() {
  MarkChanged(StatusReason::ReportEdited);
}

// Held by the shared area: a program reset drops the view's link.
kyv::ReportViewLink& kyv::ReportView() { return OwnedState<ReportViewLink>(); }

void kyv::CommitReportView() {
  if (ReportView().Commit) ReportView().Commit();
}

void kyv::ReloadReportView() {
  if (ReportView().Reload) ReportView().Reload();
}

void kyv::RegisterReportResetHook() {
  RegisterDocumentHook(DocumentHook::Report, [] {
    DocumentState().Report = std::make_shared<ReportRec>();
    ReloadReportView();
  });
}
