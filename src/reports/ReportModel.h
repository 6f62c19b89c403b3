// ReportModel.h - the Report window's text below the window: the rich text
// as a model, the RTF bytes a document stored (written back unchanged
// until the text is edited), and the list of referenced variables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"
#include "reports/ReportDocument.h"

namespace kyv {

// What an empty Report window streams out.
inline constexpr std::string_view kEmptyReportRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
    "\\viewkind4\\pard\\f0\\fs20\\par\r\n}\r\n";

// Values of a record not compared yet: they never match a variable, so the
// next update renders the reference again.
inline constexpr Real kVarInfoNoValue = -9999.0L;
inline constexpr char kVarInfoNoUnits[] = "aaa";
inline constexpr std::int32_t kVarInfoNoInUse = -999;

// One referenced variable as the last update saw it (memory only).
struct ReportVarInfo {
  std::int32_t VarNo = 0;  // in the main block
  std::string Name;
  Real Value = kVarInfoNoValue;
  std::string Units = kVarInfoNoUnits;
  DecForm DisplayF;
  std::int32_t InUse = kVarInfoNoInUse;
  std::int32_t StartPos = 0;  // visible positions at the last update
  std::int32_t EndPos = 0;
  std::int32_t InsertType = 0;
};

struct ReportRec {
  // The RTF as read; stale once Edited is set.
  std::vector<std::uint8_t> Rtf{kEmptyReportRtf.begin(),
                                kEmptyReportRtf.end()};
  ReportDocument Doc;
  bool Edited = false;      // Doc has changed since Rtf was read
  bool Unreadable = false;  // Rtf did not read; it is kept as it is
  std::vector<ReportVarInfo> VarInfoList;
};

// The Report window's text of the document, made on first use.
ReportRec& ReportState();

// Replaces the text by `rtf` as a document read gives it. A source that
// does not read leaves an empty model and keeps its bytes for the write.
void LoadReportRtf(std::vector<std::uint8_t> rtf);

// The bytes a document write stores: those read while nothing changed,
// else the model written anew.
const std::vector<std::uint8_t>& ReportRtfBytes();

// Marks the model changed, so that the next write stores it.
void MarkReportEdited();
// The Report window's text changed: the document has changes to save.
void NoteReportTextChanged();

// The editor that shows the Report, when one exists: Commit puts its edits
// into the model before the engine reads it, Reload shows the model again
// after the engine changed it (keeping the caret).
struct ReportViewLink {
  std::function<void()> Commit;
  std::function<void()> Reload;
};
ReportViewLink& ReportView();
void CommitReportView();
void ReloadReportView();

// A document reset empties the Report (registered at program start).
void RegisterReportResetHook();

}  // namespace kyv
