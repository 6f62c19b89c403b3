// PlotExportDirective.cpp - $ExportPlot lines read and carried out after a
// calculation.
#include "plots/output/PlotExportDirective.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "plots/edit/HotWire.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotPicture.h"

namespace kyv {
namespace {

constexpr int kJpegQuality = 90;
// The job's format code for a format chosen by the file's extension.
constexpr std::int32_t kFormatByExtension = 3;
constexpr std::string_view kDirectiveName = "$ExportPlot";

// Position of `option` ("/R=") in `line` without regard to case.
std::size_t FindOption(std::string_view line, std::string_view option) {
  for (std::size_t i = 0; i + option.size() <= line.size(); ++i)
    if (EqualsNoCase(line.substr(i, option.size()), option)) return i;
  return std::string_view::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number `s` spells whole; none for anything else or past the range.
std::optional<std::int32_t> WholeInt(std::string_view s) {
  std::int32_t n = 0;
  const char* last = s.data() + s.size();
  const auto [end, ec] = std::from_chars(s.data(), last, n);
  if (ec != std::errc() || end != last) return std::nullopt;
  return n;
}

// "/R=d": the code taken out of the line; `last` keeps the code of the
// lines before for a "/R=" without its digit. None when there is no option.
std::optional<std::int32_t> TakeResolution(std::string& line,
                                           std::int32_t& last) {
  const std::size_t at = FindOption(line, "/R=");
  if (at == std::string::npos) return std::nullopt;
  const std::size_t after = at + 3;
  if (after < line.size() && IsDigit(line[after])) last = line[after] - '0';
  line.erase(at, 4);
  line = std::string(TrimTrailingSpaces(line));
  return last;
}

// "/W=digits": the width, and the line cut there; -1 (line as it was)
// when no digit follows.
std::int32_t TakeWidth(std::string& line) {
  const std::size_t at = FindOption(line, "/W=");
  if (at == std::string::npos) return -1;
  std::size_t end = at + 3;
  while (end < line.size() && IsDigit(line[end])) ++end;
  if (end == at + 3) return -1;
  const std::optional<std::int32_t> width =
      WholeInt(std::string_view(line).substr(at + 3, end - at - 3));
  line.erase(at);
  return width.value_or(-1);
}

// The text of the main program's string variable `name` ("F$"), none when
// there is no such variable.
std::optional<std::string> StringVariable(std::string_view name) {
  const BlockRec* main = G().MainBlock;
  if (!main) return std::nullopt;
  const std::string key = UpperAscii(name);
  for (const auto& v : main->Variable) {
    if (!v || v->UCName != key) continue;
    const std::optional<std::int32_t> n = RoundToInt32(v->Value);
    if (!n) return std::nullopt;
    return StringTableText(*n);
  }
  return std::nullopt;
}

// Splits at the first separator outside quotes and brackets.
void SplitAtSeparator(std::string_view s, std::string_view& head,
                      std::string_view& rest) {
  const auto at = static_cast<std::size_t>(FindArgSeparator(s) - 1);
  head = TrimSpaces(s.substr(0, at));
  rest = at < s.size() ? TrimSpaces(s.substr(at + 1)) : std::string_view();
}

std::optional<std::string> FileName(std::string_view part) {
  if (part.starts_with('\'')) {
    const std::string_view name = part.substr(1);
    return std::string(name.substr(0, name.find('\'')));
  }
  if (!part.ends_with('$')) return std::nullopt;
  return StringVariable(part);
}

std::string WithoutQuotes(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '\'') out += c;
  return out;
}

// The caption the plot part names: quotes dropped, a string variable's
// value, a tab number's caption.
std::string PlotCaption(std::string_view part, const PlotFormRec& form) {
  std::string_view head, rest;
  SplitAtSeparator(part, head, rest);
  std::string plot = head.starts_with('\'') ? WithoutQuotes(head)
                                            : std::string(head);
  if (plot.ends_with('$')) {
    if (std::optional<std::string> value = StringVariable(plot)) plot = *value;
  }
  if (plot.empty() || plot[0] < '1' || plot[0] > '9') return plot;
  const std::int32_t n = WholeInt(plot).value_or(0);
  if (n >= 1 && n <= static_cast<std::int32_t>(form.PlotTabs.size()))
    return form.PlotTabs[static_cast<std::size_t>(n - 1)];
  return plot;
}

std::int32_t TabCaptioned(const PlotFormRec& form, std::string_view caption) {
  for (std::size_t i = 0; i < form.PlotTabs.size(); ++i)
    if (EqualsNoCase(form.PlotTabs[i], caption))
      return static_cast<std::int32_t>(i);
  return -1;
}

void ShowTab(PlotFormRec& form, std::int32_t index) {
  form.TabIndex = index;
  PlotTabControlChange(form);
}

// Through the window when there is one, so that it repaints.
void RefreshShownPlot(bool force) {
  if (PlotHooks().CheckHotWire) {
    PlotHooks().CheckHotWire(force);
    return;
  }
  (void)CheckShownPlotHotWire(force, /*is_printing=*/false);
}

void ReportBadFileName(std::string_view part) {
  SetError(kErrNotAFileName, std::string(part), std::string(kDirectiveName));
  // A calculation drops errors of its after-solution steps: keep it heard.
  AddWarning(MessageWithArgs(kErrNotAFileName, part, kDirectiveName));
}

// The file part of a name as documents write it, with "\" or "/".
std::string FileNameOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string PictureNameWritten(PlotExportJob& job) {
  if (job.Format != kFormatByExtension ||
      PlotFormatOfName(job.File.extension().string()))
    return job.Name;
  job.File.replace_extension(".svg");
  const std::string file = FileNameOf(job.Name);
  const std::size_t dot = file.rfind('.');
  const std::size_t stem = job.Name.size() - file.size() +
                           (dot == std::string::npos ? file.size() : dot);
  return job.Name.substr(0, stem) + ".svg";
}

void ShowPlotTabForExport(std::int32_t index) {
  ShowTab(PlotFormState(), index);
  RefreshShownPlot(/*force=*/true);
}

namespace {

// One line; false when it ends the run.
bool ExportLine(PlotFormRec& form, std::string line, std::int32_t& last_code,
                const PlotExportWriter& write) {
  const std::optional<std::int32_t> resolution =
      TakeResolution(line, last_code);
  const std::int32_t width = TakeWidth(line);
  std::string_view file_part, rest;
  SplitAtSeparator(line, file_part, rest);
  const std::optional<std::string> name = FileName(file_part);
  if (!name) {
    ReportBadFileName(file_part);
    return false;
  }
  const std::int32_t tab = TabCaptioned(form, PlotCaption(rest, form));
  if (tab >= 0) {
    ShowTab(form, tab);
    RefreshShownPlot(/*force=*/true);
    PlotExportJob job = PlotExportJobFor(*name, width);
    job.Resolution = resolution;
    job.File = ResolveForWriting(*name, DocumentHomeFolder());
    const std::string written = PictureNameWritten(job);
    if (DocumentMayWrite(job.File, written)) {
      if (written != *name)
        AddWarning(MessageWithArgs(kWarnPictureWrittenAsSvg, FileNameOf(*name),
                                   FileNameOf(written)));
      write(job);
    } else {
      AddWarning(GetMessageText(ErrorNumber()));
      ClearError();
    }
  }
  return true;
}

}  // namespace

PlotExportJob PlotExportJobFor(const std::string& name, std::int32_t width) {
  PlotExportJob job;
  job.Name = name;
  const std::size_t dot = name.rfind('.');
  const std::string ext =
      dot == std::string::npos ? std::string() : UpperAscii(name.substr(dot));
  if (ext == ".JPG") {
    job.Format = 2;
    job.Quality = kJpegQuality;
  } else if (ext == ".GIF") {
    job.Format = 5;
    job.Width = width;
  } else if (ext == ".BMP") {
    job.Format = 1;
    job.Width = width;
  } else if (ext == ".TIF") {
    job.Format = 4;
  }
  return job;
}

void ExportPlotsByDirective(std::span<const std::string> lines,
                            const PlotExportWriter& write) {
  if (lines.empty() || !write) return;
  PlotFormRec& form = PlotFormState();
  const std::int32_t shown = form.TabIndex;
  std::int32_t last_code = 0;
  for (const std::string& line : lines)
    if (!ExportLine(form, line, last_code, write)) return;
  if (form.TabIndex != shown) ShowTab(form, shown);
}

}  // namespace kyv

void kyv::PlotsAfterCalculation(std::span<const std::string> lines) {
  if (DocumentState().PlotForm) RefreshShownPlot(/*force=*/false);
  ExportPlotsByDirective(lines, PlotHooks().ExportShownPlot);
}
