// SearchFolders.cpp - registration of search folders, the file search
// through them, the command-line tokenizer and small file services.
#include "core/settings/SearchFolders.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

// The date-time value of 1970-01-01: days since 1899-12-30.
static constexpr double kUnixEpochDateTime = 25569.0;

// The length test keeps a lone quote from counting as both ends of a pair. Two quotes with nothing
// between them give an empty view, which the callers treat as no name. The result points into the
// caller's text.
static std::string_view WithoutEnclosingQuotes(std::string_view name) {
  if (name.size() > 1 && name.front() == '\'' && name.back() == '\'') {
    return name.substr(1, name.size() - 2);
  }
  return name;
}

// Accepts both kinds of slash, whichever comes last. A name that ends in a slash has an empty file
// part.
static std::string_view FilePart(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The existing file (not folder) `name` names, relative names taken from
// `base`.
static std::optional<fs::path> ExistingFile(std::string_view name,
                                            const fs::path& base) {
  auto resolved = ResolveExisting(name, base);
  std::error_code ec;
  if (!resolved || fs::is_directory(*resolved, ec)) return std::nullopt;
  return resolved;
}

// The colon counts too, so an unquoted drive path such as C:\A splits after the C; it has to be
// quoted to stay one token.
static bool IsTokenSeparator(char c, char list_separator) {
  return c == ' ' || c == '\t' || c == '\n' || c == ':' || c == ';' ||
         c == '=' || c == list_separator;
}

static void SearchFoldersTrimLeadingBlanks(std::string& text) {
  // For a text of blanks only the search gives npos, and erasing npos characters empties the text.
  text.erase(0, text.find_first_not_of(' '));
}

static void TrimTrailingBlanks(std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
}

// Index of the first separator outside quotes and brackets; size() when
// there is none.
static std::size_t FindTokenEnd(std::string_view line, char list_separator) {
  // Brackets inside quotes are not counted, and a stray closing bracket cannot push the depth
  // below zero. In "A[1;2] B" the semicolon is at depth 1 and is passed over, so the result is 6,
  // the blank. An unclosed quote or bracket makes the token run to the end of the line.
  bool quoted = false;
  int depth = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == '[') {
      ++depth;
      continue;
    }
    if (c == ']') {
      if (depth > 0) --depth;
      continue;
    }
    if (depth == 0 && IsTokenSeparator(c, list_separator)) return i;
  }
  return line.size();
}

// The folder is checked through its resolved path but stored as the text given. A relative entry
// therefore follows WorkingFolder, as LocateFile resolves it anew at each search.
void AddSearchDir(std::string_view folder) {
  while (!folder.empty() && folder.front() == ' ') folder.remove_prefix(1);
  if (folder.empty()) return;
  const auto resolved = ResolveExisting(folder, G().WorkingFolder);
  std::error_code ec;
  if (!resolved || !std::filesystem::is_directory(*resolved, ec)) return;
  // Stored upper case, as documents and settings compare folder names
  // without regard to case; the resolver finds them again.
  const std::string key = UpperAscii(folder);
  auto& list = G().SearchFolders;
  if (std::find(list.begin(), list.end(), key) != list.end()) return;
  list.push_back(key);
}

}  // namespace kyv

bool kyv::LocateFile(std::string_view name, fs::path& found) {
  found.clear();
  name = WithoutEnclosingQuotes(name);
  if (name.empty()) return false;
  if (EqualsNoCase(name, "CLIPBOARD")) {
    found = fs::path(std::string(name));
    return true;
  }
  Globals& g = G();
  if (auto file = ExistingFile(name, g.WorkingFolder)) {
    found = std::move(*file);
    return true;
  }
  // Leaves before the working folder is registered, so a pattern such as "*.txt" does not change
  // the search list.
  if (FilePart(name).starts_with('*')) return false;
  AddSearchDir(g.WorkingFolder.string());
  // Copied: AddSearchDir may grow the list while it is walked.
  const std::vector<std::string> folders = g.SearchFolders;
  for (const std::string& stored : folders) {
    const auto folder = ResolveExisting(stored, g.WorkingFolder);
    std::error_code ec;
    // A folder may have gone since it was registered; it is skipped and stays in the list.
    if (!folder || !fs::is_directory(*folder, ec)) continue;
    if (auto file = ExistingFile(name, *folder)) {
      found = std::move(*file);
      return true;
    }
  }
  return false;
}

bool kyv::FileFound(std::string_view name) {
  fs::path unused;
  return FileFound(name, unused);
}

bool kyv::FileFound(std::string_view name, fs::path& found) {
  found.clear();
  name = WithoutEnclosingQuotes(name);
  if (name.empty()) return false;
  if (auto file = ExistingFile(name, G().WorkingFolder)) {
    found = std::move(*file);
    return true;
  }
  // With an empty list LocateFile is not called, so a plain question does not register the working
  // folder, and CLIPBOARD is found only if a file has that name.
  if (G().SearchFolders.empty()) return false;
  return LocateFile(name, found);
}

std::string kyv::GetNextToken(std::string& line) {
  const char list_separator = G().ListSeparator;
  // Changes the whole line, not just the first token, so the rest left for later calls has single
  // quotes too. Quotes stay in the returned token.
  std::replace(line.begin(), line.end(), '"', '\'');
  SearchFoldersTrimLeadingBlanks(line);
  // Each pass consumes at least the separator, so the loop ends.
  for (;;) {
    const std::size_t end = FindTokenEnd(line, list_separator);
    if (end == line.size()) {
      std::string token = std::move(line);
      line.clear();
      return token;
    }
    std::string token = line.substr(0, end);
    TrimTrailingBlanks(token);
    line.erase(0, end + 1);
    SearchFoldersTrimLeadingBlanks(line);
    // An empty token means two separators in a row, so the loop goes on. From "A : B" the first
    // call returns "A" and leaves ": B"; the second skips the empty token before the colon and
    // returns "B". An empty result comes only with an empty line.
    if (!token.empty() || line.empty()) return token;
  }
}

std::string kyv::DeleteQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t removed = 0;
  for (char c : text) {
    if (c == '\'') {
      ++removed;
      continue;
    }
    out += c;
  }
  // The text is returned without its quotes even when the error is raised.
  if (removed != 0 && removed != 2) SetError(kErrUnmatchedQuotes, "");
  return out;
}

double kyv::FileDateTime(std::string_view name) {
  const auto file = ExistingFile(name, G().WorkingFolder);
  if (!file) return 0;
  std::error_code ec;
  const auto stamp = fs::last_write_time(*file, ec);
  if (ec) return 0;
  // The file clock may count from an epoch of its own, so the stamp is converted to system time
  // before the Unix offset is added.
  const auto since_epoch =
      std::chrono::file_clock::to_sys(stamp).time_since_epoch();
  // A period of 86400 seconds in double keeps the time of day as a fraction: noon on 1970-01-02
  // UTC is 1.5 days, which gives 25570.5.
  const std::chrono::duration<double, std::ratio<86400>> days = since_epoch;
  return kUnixEpochDateTime + days.count();
}

bool kyv::CopyTextToClipboard(std::string_view text) {
  // An empty text leaves the present clipboard content alone.
  if (text.empty()) return false;
  G().services->SetClipboardText(std::string(text));
  return true;
}
