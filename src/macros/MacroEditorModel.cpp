// MacroEditorModel.cpp - the Macro window's text, its file and its recorder.
#include "macros/MacroEditorModel.h"

#include <cerrno>
#include <cstring>

#include "core/messages/ErrorNumbers.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"

namespace kyv {

namespace {

inline constexpr std::string_view kLockedLine = "//LOCKED";
inline constexpr std::string_view kSizeLine = "//WINDOWSIZE";
// A macro file is read whole; larger ones are refused.
inline constexpr std::uintmax_t kMaxMacroFileBytes = 64u << 20;

// An empty line counts as blank too, since the search then finds nothing and returns npos.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// ASCII only: an accented Windows-1252 letter does not count, so it ends a word for Find.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '_';
}

// Reads the blank-separated whole numbers of a size line into `size` in
// turn; the first that does not read ends it.
void ReadSizeLine(std::string_view rest, MacroWindowSize& size) {
  // Fields filled before a bad word keep their new values and the rest keep the caller's: "10 20 x
  // 400" sets left and top and leaves width and height.
  std::int32_t* fields[] = {&size.left, &size.top, &size.width, &size.height};
  for (std::int32_t* field : fields) {
    // The min turns npos, when nothing but blanks is left, into the size, because substr throws on
    // a start beyond the end.
    rest = rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
    const std::size_t blank = rest.find(' ');
    const std::string word(rest.substr(0, blank));
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would reject
    // a good number.
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The empty word needs its own test: strtol reads it as 0 with end at the terminator, which
    // would pass for a number.
    if (word.empty() || *end != '\0' || errno != 0 || value < INT32_MIN ||
        value > INT32_MAX)
      return;
    *field = static_cast<std::int32_t>(value);
    if (blank == std::string_view::npos) return;
    rest = rest.substr(blank + 1);
  }
}

}  // namespace

// The installed hook holds a pointer to this model, so it has to go before the model does.
MacroEditorModel::~MacroEditorModel() { Uninstall(); }

// One "\n" stands between lines and none after the last; LineRange and Find count positions by
// this layout.
std::string MacroEditorModel::Text() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines_[i];
  }
  return text;
}

void MacroEditorModel::SetText(std::string_view text) {
  lines_ = text.empty() ? std::vector<std::string>{} : SplitTextLines(text);
  // Text ending in a line break gets an empty last line, so that Text() ends in a break again.
  if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    lines_.emplace_back();
  modified_ = true;
}

void MacroEditorModel::ToggleLock() {
  locked_ = !locked_;
  // Locking takes the hook away; unlocking puts it back only while the window is open and no macro
  // plays.
  if (locked_) {
    Uninstall();
  } else if (open_ && !playing_) {
    Install();
  }
}

void MacroEditorModel::StartRecording() {
  open_ = true;
  if (!locked_ && !playing_) Install();
}

void MacroEditorModel::StopRecording() {
  open_ = false;
  Uninstall();
}

bool MacroEditorModel::Recording() const {
  // The flag alone is not enough: it stays set when other code empties the hook.
  return installed_ && static_cast<bool>(G().MacroMemoAdd);
}

void MacroEditorModel::BeginPlay() {
  playing_ = true;
  Uninstall();
}

void MacroEditorModel::EndPlay() {
  playing_ = false;
  // Play may end after the window closed or the text was locked, and then the hook stays out.
  if (open_ && !locked_) Install();
}

void MacroEditorModel::Add(const std::string& line) {
  // Checked here as well as by removing the hook, since Add is public and can be called directly.
  if (locked_ || playing_) return;
  lines_.push_back(line);
  modified_ = true;
  // Called last, so the listener finds the line already in Lines() and the text marked modified.
  if (LineAdded) LineAdded(line);
}

void MacroEditorModel::Install() {
  G().MacroMemoAdd = [this](const std::string& line) { Add(line); };
  installed_ = true;
}

void MacroEditorModel::Uninstall() {
  // A hook that this model did not install is left alone.
  if (installed_) G().MacroMemoAdd = {};
  installed_ = false;
}

std::string MacroEditorModel::FileBytes(
    const std::optional<MacroWindowSize>& size) const {
  std::string text;
  if (size) {
    // The lock travels only with a size: without one the bytes hold the plain lines and a locked
    // text loses its mark.
    if (locked_) text.append(kLockedLine).append("\r\n");
    text.append(kSizeLine)
        .append(" " + std::to_string(size->left) + " " +
                std::to_string(size->top) + " " + std::to_string(size->width) +
                " " + std::to_string(size->height) + "\r\n");
  }
  // The last line gets its CR LF too, and a text without lines adds nothing.
  for (const std::string& line : lines_) text.append(line).append("\r\n");
  return Cp1252ToUtf8(text);
}

bool MacroEditorModel::Save(const std::filesystem::path& file,
                            const std::optional<MacroWindowSize>& size) {
  if (!WriteFileAtomically(file, FileBytes(size))) {
    // Copied at once, because the calls that build the message may change errno.
    const int io = errno;
    SetError(kErrMacroFileNotWritten, file.string(), std::strerror(io));
    return false;
  }
  modified_ = false;
  return true;
}

bool MacroEditorModel::Load(std::string_view name, MacroWindowSize& size,
                            std::int32_t screen_height) {
  std::filesystem::path found;
  // Both early returns come before a member or `size` is touched, which keeps the promise that a
  // failed load changes nothing.
  if (!LocateFile(name, found)) return false;
  std::string bytes;
  if (ReadWholeFile(found, bytes, kMaxMacroFileBytes) != 0) return false;
  std::vector<std::string> lines = SplitTextLines(PlainTextToCp1252(bytes));
  bool lock = false;
  // Two passes accept the header lines in either order: with the size first, pass one takes it and
  // pass two the lock. A second lock line cancels the first.
  for (int pass = 0; pass < 2; ++pass) {
    if (!lines.empty() && lines.front() == kLockedLine) {
      lines.erase(lines.begin());
      lock = !lock;
    }
    if (!lines.empty() && lines.front().starts_with(kSizeLine)) {
      const std::string line = lines.front();
      lines.erase(lines.begin());
      // The numbers stand after "//WINDOWSIZE" and one character.
      const std::size_t skip = std::min(line.size(), kSizeLine.size() + 1);
      ReadSizeLine(std::string_view(line).substr(skip), size);
    }
  }
  // With a screen height of 1000, a top of 1200 and a height of 400, the window moves to 1000 -
  // 400 - 50 = 550.
  if (size.top > screen_height) size.top = screen_height - size.height - 50;
  lines_ = std::move(lines);
  modified_ = false;
  // Goes through ToggleLock rather than setting the flag, so that the recorder hook follows the
  // lock.
  if (lock != locked_) ToggleLock();
  return true;
}

void MacroEditorModel::ToggleComments(std::size_t first, std::size_t last) {
  for (std::size_t i = first; i <= last && i < lines_.size(); ++i) {
    std::string& line = lines_[i];
    if (IsBlank(line)) continue;
    // Only the very start counts: "  //x" has blanks first, so it becomes "//  //x".
    if (line.starts_with("//")) {
      line.erase(0, 2);
    } else {
      line.insert(0, "//");
    }
    modified_ = true;
  }
}

std::optional<std::size_t> MacroEditorModel::Find(std::string_view needle,
                                                  std::size_t from,
                                                  bool match_case,
                                                  bool whole_word) const {
  if (needle.empty()) return std::nullopt;
  std::string text = Text();
  std::string what(needle);
  // Both sides are folded in copies; a position found in the folded text is used as one in Text().
  if (!match_case) {
    text = UpperAscii(text);
    what = UpperAscii(what);
  }
  // A hit rejected as part of a word moves the search on by one character: the whole word "A1" in
  // "A12 A1" fails at 0, where "2" follows, and is found at 4.
  for (std::size_t at = text.find(what, from); at != std::string::npos;
       at = text.find(what, at + 1)) {
    const std::size_t end = at + what.size();
    if (!whole_word || ((at == 0 || !IsWordChar(text[at - 1])) &&
                        (end >= text.size() || !IsWordChar(text[end]))))
      return at;
  }
  return std::nullopt;
}

std::pair<std::size_t, std::size_t> MacroEditorModel::LineRange(
    std::size_t line) const {
  std::size_t start = 0;
  for (std::size_t i = 0; i < line && i < lines_.size(); ++i)
    start += lines_[i].size() + 1;
  const std::size_t length = line < lines_.size() ? lines_[line].size() : 0;
  return {start, length};
}

int MacroFontPoints(std::int32_t screen_size_no) {
  switch (screen_size_no) {
    case 1: return 8;
    case 3: return 12;
    case 4: return 14;
    case 5: return 16;
    case 6: return 18;
    default: return 10;
  }
}

std::optional<std::pair<std::size_t, std::size_t>> MacroCommentSpan(
    std::string_view line) {
  // "A=1 //x" gives start 4 and length 3.
  const std::size_t at = line.find("//");
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{at, line.size() - at};
}

}  // namespace kyv
