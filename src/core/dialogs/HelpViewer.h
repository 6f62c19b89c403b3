// HelpViewer.h - what the help viewer shows for a request: help comments
// of library files, listings of library files, plain text files, or a page
// of the help service, a PDF or a web page opened outside the dialog. The
// dialog (core/ui/TAddHelpDlg) fills the request and shows the result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// FileName of a request whose text the caller has filled already.
inline constexpr std::string_view kReferenceMarker = "SLREFERENCE";

struct HelpRequestRec {
  // The file to show or open; ".CHM" or ".HLP" may be followed by "@" and
  // a help context number.
  std::string FileName;
  std::string FuncName;        // the routine or topic; upper case for libraries
  std::string CSearchFor;      // a listing starts at the first line holding it
  bool LibFile = false;        // FileName is a library: show its help comment
  bool doViewLibFile = false;  // show the whole library file
};

enum class HelpOutcome {
  ShowText,      // the dialog shows `lines`
  OpenedPage,    // the help service opened the page of `context`
  OpenDocument,  // a PDF or web page for the desktop to open
  Reported,      // a message box said what went wrong; nothing to show
};

struct HelpViewRec {
  HelpOutcome outcome = HelpOutcome::ShowText;
  // The help was shown outside the dialog: the caller does not show it.
  bool isWindowsHLP = false;
  std::string caption;
  std::vector<std::string> lines;
  std::int32_t context = 0;        // the help context a ".CHM" asked for
  std::filesystem::path document;  // the file to open (OpenDocument)
  // A listing: the 0-based line holding CSearchFor, -1 when none.
  std::int32_t found_line = -1;
};

// Carries out `request` as far as the engine can: reads the files, opens
// help pages through the services and shows read errors in message boxes.
HelpViewRec SetupHelpView(const HelpRequestRec& request);

// The help context of `func_name` in the context file of `help_file` (its
// name with the extension ".CTX"): the number of the first line whose text
// holds the name (upper case, cut to 30 characters); 0 when there is none.
std::int32_t HelpContextFromFile(const std::filesystem::path& help_file,
                                 std::string_view func_name);

// A link in a text: where it is and the address it opens.
struct TextLink {
  std::size_t start = 0;   // byte offset in the text
  std::size_t length = 0;  // bytes
  std::string address;     // "www." text gets "http://" in front
};

// The http, https, www. and mailto texts of `text`, in order.
std::vector<TextLink> FindTextLinks(std::string_view text);

// Whether `address` opens without asking: only http, https and mailto
// links do; others are opened only after the user agrees.
bool OpensWithoutAsking(std::string_view address);

}  // namespace kyv
