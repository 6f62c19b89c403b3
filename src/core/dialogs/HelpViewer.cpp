// HelpViewer.cpp - help requests: context numbers, help comments of library
// files, listings, and the links of a text.
#include "core/dialogs/HelpViewer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <system_error>

#include "core/dialogs/HelpTopics.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

namespace {

// Answers a help request with a HelpViewRec that the caller shows or acts on, and finds the links
// in a text. SetupHelpView picks the branch: a bare caption for reference information, Listing for
// the source of a library file, or LookUpHelp, which goes by the file extension to CompiledHelp,
// OpenedOutside or TextHelp. CompiledHelp opens the page itself through the services, whereas a
// document for another program is only named in the record, with the outcome telling the caller to
// open it. Most failures become a line of text in the view; Listing instead shows an error box and
// returns the outcome Reported.
constexpr int kErrorBox = 0;
// A library file begins with a short string (a length byte and up to 30
// characters) that reads "$SB...", then the 32-bit length of its text.
constexpr std::size_t kLibraryTagBytes = 31;
// Together with the tag field this puts the first byte of the text at offset 31 + 4 = 35.
constexpr std::size_t kLibraryLengthBytes = 4;
constexpr std::string_view kLibraryTag = "$SB";
constexpr std::size_t kDirectiveSkip = 6;  // bytes before the text of "{$DS"
constexpr std::size_t kPageSniffLines = 5;

// The name cut after `extension` and the number after its "@".
struct SuffixedName {
  std::string name;
  std::int32_t context = 0;
};

}  // namespace

static std::string_view HelpViewerTrimLeft(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

// "NAME.CHM@1,200" -> "NAME.CHM" and 1200; a number that does not read
// gives 0.
static SuffixedName CutContextSuffix(std::string_view name,
                                     std::string_view extension) {
  // `extension` must be given in upper case, since only the name is raised for the search. Raising
  // ASCII letters keeps the length, so the offset found also fits the original name, whose case is
  // kept in the result.
  const std::string marker = std::string(extension) + "@";
  const auto at = UpperAscii(name).find(marker);
  if (at == std::string::npos) return {std::string(name), 0};
  std::int32_t number = 0;
  if (!ShortStrToInt(name.substr(at + marker.size()), number)) number = 0;
  return {std::string(name.substr(0, at + extension.size())), number};
}

// Where `name` is: found in the working and search folders, else as given.
static fs::path Located(std::string_view name) {
  fs::path found;
  // Falling back to the name as given leaves it to the later read to fail, so the user gets a
  // message with the name that was asked for.
  if (LocateFile(name, found) && !found.empty()) return found;
  return fs::path(std::string(name));
}

static std::string NotAvailableLine(std::string_view func,
                                    std::string_view file, int error) {
  std::string line = "Help information is not available for " +
                     std::string(func) + " in file " + std::string(file) + ".";
  // Zero means there is no error number to show, as for a file that was read but has no viewer.
  if (error != 0) line += "  (Error " + std::to_string(error) + ")";
  return line;
}

// A help line as the viewer shows it: sentences end with two blanks.
static std::string HelpLine(std::string line) {
  // Each result ends in a blank and is never empty, so lines can be run together without their
  // words touching.
  if (line.empty()) return " ";
  if (line.back() == ' ') return line;
  if (line.back() == '.') return line + "  ";
  return line + " ";
}

// False covers three cases alike: no table entry, no such file, and services that could not open
// the page. No message is shown here; the caller builds its own.
static bool OpenHelpContext(std::int32_t context) {
  Globals& g = G();
  const auto page = HelpPageFor(context);
  if (!page) return false;
  const fs::path file = g.ProgramFolder / kHelpFolder / page->file;
  std::error_code ec;
  return fs::is_regular_file(file, ec) &&
         g.services->OpenHelpPage(file, page->anchor);
}

static HelpViewRec CompiledHelp(const HelpRequestRec& request,
                                const SuffixedName& chm) {
  HelpViewRec view;
  view.context = chm.context;
  // Zero means the name carried no usable "@" number, so the function name is looked up in the
  // context file beside the help file. If that gives 0 as well, 0 is still tried as a context of
  // its own.
  if (view.context == 0)
    view.context = HelpContextFromFile(Located(chm.name), request.FuncName);
  if (OpenHelpContext(view.context)) {
    view.outcome = HelpOutcome::OpenedPage;
    view.isWindowsHLP = true;
    return view;
  }
  view.caption = "Help for " + request.FuncName;
  view.lines = {NotAvailableLine(request.FuncName, chm.name, kIOFileNotFound)};
  return view;
}

// Looks at the first five lines only, so a page may begin with a document type line or blank lines
// before its html tag.
static bool IsWebPage(const std::string& text) {
  const std::vector<std::string> lines = SplitTextLines(text);
  const std::size_t n = std::min(lines.size(), kPageSniffLines);
  for (std::size_t i = 0; i < n; ++i) {
    if (UpperAscii(HelpViewerTrimLeft(lines[i])).starts_with("<HTM"))
      return true;
  }
  return false;
}

// Opens nothing itself; the caller has to act on the outcome and the path.
static HelpViewRec OpenedOutside(fs::path document) {
  HelpViewRec view;
  view.outcome = HelpOutcome::OpenDocument;
  view.isWindowsHLP = true;
  view.document = std::move(document);
  return view;
}

// The help comment "{$NAME first line ... }" of `func` in `lines`, each
// line as HelpLine makes it; nullopt when the file has none.
static std::optional<std::vector<std::string>> LibraryComment(
    const std::vector<std::string>& lines, std::string_view func) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view trimmed = HelpViewerTrimLeft(lines[i]);
    if (trimmed.find("{$") == std::string_view::npos || trimmed.size() < 2)
      continue;
    const std::string_view rest = trimmed.substr(2);
    // `func` must already be in upper case, because only the text of the file is raised. The
    // comparison covers just the start of the rest, so the first comment whose name begins with
    // `func` is taken.
    if (!UpperAscii(rest).starts_with(func)) continue;
    std::vector<std::string> help;
    std::string_view first = rest.substr(func.size());
    const auto close = first.find('}');
    if (close != std::string_view::npos) first = first.substr(0, close);
    if (!first.empty()) help.push_back(HelpLine(std::string(first)));
    // A comment closed on its first line is complete: "{$AREA computes}" for AREA gives the single
    // line " computes ".
    if (close != std::string_view::npos) return help;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const auto end = lines[j].find('}');
      // Text before the closing brace still belongs to the help. With no brace on the line, `end`
      // is npos and the whole line is taken; a comment that is never closed runs to the end of the
      // file.
      help.push_back(HelpLine(lines[j].substr(0, end)));
      if (end != std::string::npos) break;
    }
    return help;
  }
  return std::nullopt;
}

static HelpViewRec TextHelp(const HelpRequestRec& request) {
  HelpViewRec view;
  view.caption = request.FuncName == "NEWFEATURES"
                     ? "KYV New Features List"
                     : "Help for " + request.FuncName;
  const SuffixedName hlp = CutContextSuffix(request.FileName, ".HLP");
  const fs::path file = Located(hlp.name);
  std::string bytes;
  const int error = ReadWholeFile(file, bytes);
  if (error != 0) {
    view.lines = {NotAvailableLine(request.FuncName, hlp.name, error)};
    return view;
  }
  // Old-style compiled help files have no viewer on this system.
  if (bytes.starts_with("?_")) {
    view.lines = {NotAvailableLine(request.FuncName, hlp.name, 0)};
    return view;
  }
  const std::string text = PlainTextToCp1252(bytes);
  if (IsWebPage(text)) {
    // For a name without a folder, the working folder joins the search folders before the page is
    // handed to the caller.
    if (!fs::path(hlp.name).has_parent_path())
      AddSearchDir(G().WorkingFolder.string());
    return OpenedOutside(file);
  }
  const std::vector<std::string> lines = SplitTextLines(text);
  if (!request.LibFile) view.lines = lines;
  view.lines.emplace_back(" ");
  std::optional<std::vector<std::string>> help;
  if (request.LibFile) {
    help = LibraryComment(lines, request.FuncName);
  } else if (!request.FuncName.empty()) {
    // A plain text file is itself the help and is already in the view, so one blank line stands
    // for it and keeps the "not been provided" line away.
    help = std::vector<std::string>{" "};
  }
  if (!help) {
    view.lines.push_back("Help has not been provided for " + request.FuncName +
                         ".");
    return view;
  }
  view.lines.insert(view.lines.end(), help->begin(), help->end());
  return view;
}

static HelpViewRec LookUpHelp(const HelpRequestRec& request) {
  // The suffix has to go first: with "@1200" still attached, the extension would read ".CHM@1200"
  // and match nothing. TextHelp gets the request unchanged and cuts its own ".HLP@" suffix.
  const SuffixedName chm = CutContextSuffix(request.FileName, ".CHM");
  const std::string extension =
      CutText(UpperAscii(fs::path(chm.name).extension().string()), 4);
  if (extension == ".CHM") return CompiledHelp(request, chm);
  if (extension == ".PDF") return OpenedOutside(Located(chm.name));
  return TextHelp(request);
}

// The text of a library file: after its tag, as long as it says, bounded
// by the bytes the file has.
static std::optional<std::string> LibraryText(const std::string& bytes) {
  // A file too short for the tag field, or without the tag, is taken as plain text and returned
  // whole.
  if (bytes.size() < kLibraryTagBytes) return bytes;
  // In a plain text file the first byte is an ordinary character and may be large; the limit of 30
  // keeps the tag inside its field.
  const std::size_t tag_length = std::min<std::size_t>(
      static_cast<unsigned char>(bytes[0]), kLibraryTagBytes - 1);
  if (!std::string_view(bytes).substr(1, tag_length).starts_with(kLibraryTag))
    return bytes;
  if (bytes.size() < kLibraryTagBytes + kLibraryLengthBytes)
    return std::nullopt;
  std::uint32_t length = 0;
  for (std::size_t k = 0; k < kLibraryLengthBytes; ++k) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the higher
    // bits. The low byte comes first: 2C 01 00 00 gives 44 + 256 = 300.
    const auto byte = static_cast<unsigned char>(bytes[kLibraryTagBytes + k]);
    length |= static_cast<std::uint32_t>(byte) << (8 * k);
  }
  const std::size_t left =
      bytes.size() - kLibraryTagBytes - kLibraryLengthBytes;
  // A text shorter than its stated length is refused, not cut; Listing then reports a read error.
  if (length > left) return std::nullopt;
  return bytes.substr(kLibraryTagBytes + kLibraryLengthBytes, length);
}

static HelpViewRec Listing(const HelpRequestRec& request) {
  HelpViewRec view;
  view.caption = "Listing of " + request.FuncName;
  std::string bytes;
  std::optional<std::string> text;
  if (ReadWholeFile(Located(request.FileName), bytes) == 0)
    text = LibraryText(bytes);
  if (!text) {
    ShowMessageDlg("Error in reading " + request.FileName, kErrorBox,
                   /*sound=*/true);
    // Tells the caller that the user has already seen the message and there is no view to show.
    view.outcome = HelpOutcome::Reported;
    return view;
  }
  std::string shown = PlainTextToCp1252(*text);
  if (shown.find("{$DS") != std::string::npos)
    shown.erase(0, std::min(kDirectiveSkip, shown.size()));
  view.lines = SplitTextLines(shown);
  if (request.CSearchFor.empty()) return view;
  // Only the first matching line is recorded, ignoring case; with no match found_line keeps its
  // initial value.
  const std::string wanted = UpperAscii(request.CSearchFor);
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    if (UpperAscii(view.lines[i]).find(wanted) == std::string::npos) continue;
    view.found_line = static_cast<std::int32_t>(i);
    break;
  }
  return view;
}

HelpViewRec SetupHelpView(const HelpRequestRec& request) {
  // The marker is tested before anything else because it stands in the file name field without
  // naming a file to read.
  if (request.FileName == kReferenceMarker) {
    HelpViewRec view;
    view.caption = "Reference Information for " + request.FuncName;
    return view;
  }
  if (request.doViewLibFile) return Listing(request);
  return LookUpHelp(request);
}

// Returns the number of the first line whose remaining text contains the name: "1200 Enthalpy"
// gives 1200 for "enthalpy". As the name may stand anywhere in the line, the order of lines
// decides between names that contain one another. An empty name, an unreadable file and no match
// all give 0.
std::int32_t HelpContextFromFile(const fs::path& help_file,
                                 std::string_view func_name) {
  const std::string key = UpperAscii(CutText(func_name, kNameCapacity));
  if (key.empty() || help_file.empty()) return 0;
  fs::path context_file = help_file;
  context_file.replace_extension(".CTX");
  const auto found = ResolveExisting(context_file.string(), G().WorkingFolder);
  std::string bytes;
  if (!found || ReadWholeFile(*found, bytes) != 0) return 0;
  for (const std::string& raw : SplitTextLines(PlainTextToCp1252(bytes))) {
    const std::string_view line = HelpViewerTrimLeft(raw);
    std::int32_t number = 0;
    const auto [end, ec] =
        std::from_chars(line.data(), line.data() + line.size(), number);
    // Lines that do not begin with a number are skipped, so headings do no harm.
    if (ec != std::errc()) continue;
    const std::string_view rest =
        line.substr(static_cast<std::size_t>(end - line.data()));
    if (UpperAscii(rest).find(key) != std::string::npos) return number;
  }
  return 0;
}

// ASCII only; an accented letter does not count as part of a word, so a link may follow it
// directly.
static bool IsWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

static bool EndsLink(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' ||
         c == '\'' || c == '<' || c == '>';
}

std::vector<TextLink> FindTextLinks(std::string_view text) {
  static constexpr std::string_view kStarts[] = {"http://", "https://", "www.",
                                                 "mailto:"};
  constexpr std::string_view kTrailing = ".,;:!?)]}";
  std::vector<TextLink> links;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t prefix = 0;
    if (i == 0 || !IsWordByte(text[i - 1])) {
      for (std::string_view start : kStarts) {
        if (EqualsNoCase(text.substr(i, start.size()), start))
          prefix = start.size();
      }
    }
    if (prefix == 0) {
      ++i;
      continue;
    }
    std::size_t end = i + prefix;
    while (end < text.size() && !EndsLink(text[end])) ++end;
    // Punctuation at the end belongs to the sentence: a link followed by ")." loses both
    // characters. The loop stops at the prefix, and a prefix with nothing after it gives no link.
    while (end > i + prefix && kTrailing.find(text[end - 1]) != kTrailing.npos)
      --end;
    if (end > i + prefix) {
      // Position and length refer to the text as it stands; the scheme added below changes only
      // the address.
      TextLink link{i, end - i, std::string(text.substr(i, end - i))};
      if (EqualsNoCase(text.substr(i, 4), "www."))
        link.address.insert(0, "http://");
      links.push_back(std::move(link));
    }
    // The character at `end` is a delimiter or cut punctuation, which cannot start a link, so
    // skipping it loses nothing.
    i = end + 1;
  }
  return links;
}

bool OpensWithoutAsking(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = address.substr(0, colon);
  return EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https") ||
         EqualsNoCase(scheme, "mailto");
}

}  // namespace kyv
