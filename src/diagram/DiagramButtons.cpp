// DiagramButtons.cpp - the run-mode actions of diagram buttons.
#include "diagram/DiagramButtons.h"

#include <charconv>

#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/host/ProgramRunner.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/StringRefs.h"
#include "core/text/TextRoutines.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramMacroLink.h"
#include "diagram/DiagramSavedInputs.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

// Carries out the release of a diagram button in run mode. ReleaseButton picks the action by
// button type; link buttons go on to ReleaseLink, which picks again by LinkButtonNo, and help
// buttons go to ReleaseHelp. Work above the diagram goes through the host passed in, while file
// dialogs come from the global services. LinkButtonFileName is read as a program, a file name or a
// number according to the link, and a file chosen in a dialog is written back to it.
static constexpr int kDiagramButtonsErrorBox = 0;
static constexpr int kWarningBox = 4;

enum LinkKind : std::int32_t {
  kRunProgram = 1,
  kOpenDocument = 2,
  kStoredDocument = 3,
  kShowWindow = 4,
  kPlayMacro = 5,
};

static bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Button names and search folders are held in Cp1252, so a path is converted before it is stored;
// HelpFolder converts the other way.
static std::string DiagramButtonsStored(const fs::path& p) {
  return Utf8ToCp1252(p.string());
}

// A chosen file's folder joins the search folders; the button keeps its
// name alone.
static void TakeChosenFile(TPlotButton& button, const fs::path& chosen) {
  // Choosing /data/pump.kyv adds /data to the search folders and leaves pump.kyv on the button.
  AddSearchDir(DiagramButtonsStored(chosen.parent_path()));
  button.LinkButtonFileName = DiagramButtonsStored(chosen.filename());
}

static void RunProgramLink(const TPlotButton& button) {
  const std::string& text = button.LinkButtonFileName;
  // The permission question comes before anything runs. When it is refused, the box takes its text
  // from the error number current at that moment.
  if (!NativeCodeAllowed(kMsgDiagramProgramQuestion, kErrDiagramProgramRefused,
                         text)) {
    ShowMessageDlg(GetMessageText(ErrorNumber()), kDiagramButtonsErrorBox,
                   /*sound=*/true);
    return;
  }
  ClearError();
  (void)ExecuteAndWait(text, /*show_after=*/true);
}

// A name starting with '*', such as *.KYV, is a mask and goes straight to the dialog. Any other
// name is looked up first; if it is not found, the error is shown and the same dialog then lets
// the user pick a file.
static void OpenDocumentLink(TPlotButton& button, DiagramButtonHost& host) {
  const std::string& name = button.LinkButtonFileName;
  fs::path found;
  if (!name.starts_with('*') && LocateFile(name, found)) {
    // When CanClear says no, the link ends here: the file was found, so no dialog follows.
    if (host.CanClear()) host.OpenDocument(found);
    return;
  }
  if (!name.starts_with('*')) {
    SetError(kErrFileNotFound, name);
    ShowMessageDlg(GetMessageText(kErrFileNotFound), kWarningBox, /*sound=*/true);
    ClearError();
  }
  FileOpenRequest request;
  request.title = "Open KYV File";
  request.filters =
      "KYV files (*.KYV)|*.KYV|Text Lookup files (*.TXT)|*.TXT|All types "
      "(*.*)|*.*|";
  request.filter_index = DocumentLinkFilter(name);
  request.file_name = name;
  const fs::path chosen = G().services->ChooseFileToOpen(request);
  // An empty path means that nothing was chosen; the button keeps its old name.
  if (chosen.empty()) return;
  // The button takes the new name before CanClear is asked, so it keeps it even when the document
  // in hand stays. Opening comes last because it replaces that document.
  TakeChosenFile(button, chosen);
  if (host.CanClear()) host.OpenDocument(chosen);
}

static void StoredDocumentLink(const TPlotButton& button,
                               DiagramButtonHost& host) {
  // Text that is not a whole number ends the link silently, before the distributable check can
  // raise its message.
  const auto n = LinkNumber(button.LinkButtonFileName);
  if (!n) return;
  if (!host.IsDistributable()) {
    SetError(kErrDistributableLink, button.LinkButtonFileName);
    ShowMessageDlg(GetMessageText(kErrDistributableLink), kWarningBox,
                   /*sound=*/true);
    ClearError();
    return;
  }
  host.LoadStoredDocument(*n);
}

static void ShowWindowLink(const TPlotButton& button, DiagramButtonHost& host) {
  const auto n = LinkNumber(button.LinkButtonFileName);
  if (!n) return;
  // Zero and negative numbers lead to the main window. Others must not exceed the size of
  // HotAreaList: with three entries, 3 shows window 3 and 4 does nothing.
  if (*n <= 0) {
    host.ShowDiagramWindow(0);
    return;
  }
  if (static_cast<std::size_t>(*n) <= DiagramFormState().HotAreaList.size())
    host.ShowDiagramWindow(*n);
}

static void LookupFileLink(TPlotButton& button, DiagramButtonHost& host) {
  FileOpenRequest request;
  request.title = "Open Lookup File";
  request.filters =
      "KYV Lookup files (*.LKT)|*.LKT|Text Lookup files (*.TXT)|*.TXT|CSV "
      "data files (*.CSV)|*.CSV|All types (*.*)|*.*|";
  request.filter_index = LookupLinkFilter(button.LinkButtonFileName);
  request.file_name = button.LinkButtonFileName;
  const fs::path chosen = G().services->ChooseFileToOpen(request);
  if (chosen.empty()) return;
  TakeChosenFile(button, chosen);
  std::string& name = button.LinkButtonFileName;
  const std::string upper = UpperAscii(name);
  // The button keeps the name without its extension, so Air.LKT becomes Air, while the host still
  // gets the full path. The test uses the upper-case copy, so the stored letters keep their case.
  if ((Contains(upper, ".LKT") || Contains(upper, ".TXT") ||
       Contains(upper, ".CSV")) &&
      name.size() >= 4)
    name.resize(name.size() - 4);
  host.OpenLookupFile(chosen);
}

static void ReleaseLink(TPlotButton& button, DiagramButtonHost& host) {
  switch (button.LinkButtonNo) {
    case kRunProgram:
      RunProgramLink(button);
      break;
    case kOpenDocument:
      OpenDocumentLink(button, host);
      break;
    case kStoredDocument:
      StoredDocumentLink(button, host);
      break;
    case kShowWindow:
      ShowWindowLink(button, host);
      break;
    case kPlayMacro:
      doRunMacro(button);
      break;
    case kLookupFileLink:
      LookupFileLink(button, host);
      break;
    default:
      break;
  }
}

// The folder a help file named without one is looked for in first: the
// preferences file's in a distributable program, else the document's.
static fs::path HelpFolder() {
  const Globals& g = G();
  const std::string& owner =
      DistributableProgram() ? g.PreferencesFileName : g.DocumentFileName;
  // Without an owner file, as in an untitled document, the path is empty and ReleaseHelp skips
  // this folder.
  if (owner.empty()) return {};
  return fs::path(Cp1252ToUtf8(NormalizeSeparators(owner))).parent_path();
}

// Tries the text as a web address, then as a bare name in HelpFolder, then through LocateFile; the
// first that fits wins, and the error is shown only when all three fail.
static void ReleaseHelp(const TPlotButton& button, DiagramButtonHost& host) {
  const std::string text = ResolveStringRef(button.LinkButtonFileName);
  const std::string upper = UpperAscii(text);
  // Secure addresses are web pages too, never files to look for.
  if (Contains(upper, "HTTP:") || Contains(upper, "HTTPS:")) {
    host.OpenInBrowser(text);
    return;
  }
  const std::string normal = NormalizeSeparators(text);
  fs::path found;
  bool located = false;
  if (!Contains(normal, "/")) {
    const fs::path folder = HelpFolder();
    if (!folder.empty()) {
      // ResolveExisting may also match a folder, which the viewer could not show, hence the test
      // for a regular file.
      if (auto f = ResolveExisting(Cp1252ToUtf8(text), folder);
          f && fs::is_regular_file(*f)) {
        found = *f;
        located = true;
      }
    }
  }
  if (!located) located = LocateFile(text, found);
  if (!located) {
    SetError(kErrFileNotFound, text);
    ShowMessageDlg(GetMessageText(kErrFileNotFound), kDiagramButtonsErrorBox,
                   /*sound=*/true);
    ClearError();
    return;
  }
  host.ShowHelpFile(found, button.Caption);
}

}  // namespace kyv

// The whole trimmed text must be one number that fits 32 bits: " +12 " gives 12, while "12a", an
// empty text and 3000000000 give nullopt.
std::optional<std::int32_t> kyv::LinkNumber(std::string_view text) {
  const std::string_view t = TrimSpaces(text);
  std::int32_t n = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // std::from_chars does not accept a leading plus sign, so it is stepped over.
  if (!t.empty() && t.front() == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc{} || end != last || t.empty()) return std::nullopt;
  return n;
}

// The results are positions in the filters string of OpenDocumentLink, so the two must change
// together. "*.TXT" gives 2, "*.*" gives 3, and other names, the empty one included, give 1.
int kyv::DocumentLinkFilter(std::string_view name) {
  const std::string upper = UpperAscii(name);
  if (Contains(upper, "TXT")) return 2;
  if (Contains(upper, "*.*")) return 3;
  return 1;
}

// Follows the order of the filters in LookupFileLink. A name stored without its extension, such as
// Air, gives 1.
int kyv::LookupLinkFilter(std::string_view name) {
  const std::string upper = UpperAscii(name);
  if (Contains(upper, "TXT")) return 2;
  if (Contains(upper, "CSV")) return 3;
  if (Contains(upper, "*.*")) return 4;
  return 1;
}

std::string kyv::DiagramPrintTitle() {
  const std::string& name = G().DocumentFileName;
  return name.empty() ? "(Untitled)" : name;
}

void kyv::ReleaseButton(TPlotButton& button, DiagramButtonHost& host) {
  switch (button.ButtonType) {
    case TButtonType::PlotBButton:
      // Tag counts plots from 1 and tabs count from 0, so Tag 2 shows tab 1. A Tag beyond the
      // present plots is ignored.
      if (button.Tag >= 1 && button.Tag <= host.PlotCount())
        host.ShowPlotTab(button.Tag - 1, button.WindowNo);
      break;
    case TButtonType::LinkBButton:
      ReleaseLink(button, host);
      break;
    case TButtonType::PrintBButton:
      // On a print button LinkButtonNo is no link kind: 0 prints the button's own window at once,
      // any other value opens the dialog.
      if (button.LinkButtonNo == 0)
        host.PrintDiagram(button.WindowNo, DiagramPrintTitle());
      else
        host.OpenPrintDialog();
      break;
    case TButtonType::MovieBButton:
      break;  // it acts on the press
    case TButtonType::CalcBButton:
      host.RunCalcButton(button);
      break;
    case TButtonType::HelpBButton:
      ReleaseHelp(button, host);
      break;
    case TButtonType::SaveBButton:
      doSaveInputs(button, host);
      break;
    case TButtonType::LoadBButton:
      doLoadInputs(button, host);
      break;
  }
}
