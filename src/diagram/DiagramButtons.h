// DiagramButtons.h - what a diagram button does when it is released in run
// mode: plot, link, print, calculate, help, save-inputs and load-inputs
// buttons (movie buttons act on the press, DiagramMovies.h). What lies
// above the diagram (the Plot window, opening documents and lookup files,
// the help viewer, printing, calculations) comes through a host that the
// desktop gives and tests fake.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/DiagramRecs.h"

namespace kyv {

// The glyph choice of a transparent link button, which is stored hidden.
inline constexpr std::int32_t kTransparentGlyph = 3;

class DiagramButtonHost {
 public:
  virtual ~DiagramButtonHost() = default;
  // The number of plot tabs of the Plot window.
  virtual std::int32_t PlotCount() const = 0;
  // The Plot window in front at tab `tab` (0-based), its return button
  // leading back to diagram window `window_no`.
  virtual void ShowPlotTab(std::int32_t tab, std::int32_t window_no) = 0;
  // Diagram window `window_no` (0 the main one) shown in front.
  virtual void ShowDiagramWindow(std::int32_t window_no) = 0;
  // Whether the document in hand may go (a changed one asked to be saved).
  virtual bool CanClear() = 0;
  // Opens `file` in place of the document in hand.
  virtual void OpenDocument(const std::filesystem::path& file) = 0;
  // Whether the program runs as a distributable program, and loads its
  // stored document `n` with the menus its permissions allow.
  virtual bool IsDistributable() const = 0;
  virtual void LoadStoredDocument(std::int32_t n) = 0;
  // Opens a lookup file (full path) into the Lookup Table window.
  virtual void OpenLookupFile(const std::filesystem::path& file) = 0;
  // An address opened by the system's browser.
  virtual void OpenInBrowser(const std::string& address) = 0;
  // The help viewer on `file`, titled `caption`.
  virtual void ShowHelpFile(const std::filesystem::path& file,
                            const std::string& caption) = 0;
  // Diagram window `window_no` printed as a job titled `title`.
  virtual void PrintDiagram(std::int32_t window_no, const std::string& title) = 0;
  // The main window's Print dialog.
  virtual void OpenPrintDialog() = 0;
  // A calculate button's command.
  virtual void RunCalcButton(const TPlotButton& button) = 0;
  // The equations compiled again when they changed.
  virtual void CompileIfModified() = 0;
  // After inputs were loaded: inputs refreshed, every window repainted.
  virtual void InputsLoaded() = 0;
};

// The stored whole number of a link (ShortStrToInt): nullopt for any
// other text.
std::optional<std::int32_t> LinkNumber(std::string_view text);

// The open dialog's filter (1-based) for a document link's stored name.
int DocumentLinkFilter(std::string_view name);
// The open dialog's filter for a lookup link's stored name.
int LookupLinkFilter(std::string_view name);

// The release of `button` in run mode.
void ReleaseButton(TPlotButton& button, DiagramButtonHost& host);

// The job title of a printed diagram: the document's file name, or
// "(Untitled)".
std::string DiagramPrintTitle();

}  // namespace kyv
