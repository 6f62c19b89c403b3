// TextbookMenus.cpp - .TXB files read into menus and problem lists.
#include "app/TextbookMenus.h"

#include <cctype>
#include <fstream>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace {

// Parses textbook files in two ways: into a menu tree, and into the problem list of one menu item.
// Both readers take their lines from ReadLines and count ">" and ">>" lines alike, so the number
// ReadTextbookMenu gives an item is the one ProblemIndex expects. If the two loops counted or
// skipped headers differently, an item would open the problems of another. Names in a problem line
// become paths through TextbookFilePath, which Select uses to find the help file.
constexpr std::size_t kLineChars = 255;
constexpr std::string_view kHeaderSwap = "@@@@@";

// Blanks and control characters at both ends go.
std::string Trimmed(std::string line) {
  // Without the cast, characters above 127 would be negative where char is signed and be trimmed
  // as blanks.
  auto junk = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t first = 0;
  while (first < line.size() && junk(line[first])) ++first;
  std::size_t last = line.size();
  while (last > first && junk(line[last - 1])) --last;
  return line.substr(first, last - first);
}

// The file's lines, each cut to 255 characters, line ends removed; lines
// from the seventh on trimmed.
std::optional<std::vector<std::string>> ReadLines(
    const std::filesystem::path& txb) {
  std::ifstream in(txb, std::ios::binary);
  if (!in) {
    SetError(kErrFileNotFound, txb.string());
    ShowMessageDlg(GetMessageText(kErrFileNotFound), 0, /*sound=*/true);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLineChars) line.resize(kLineChars);
    // The size before the push is this line's index, so 6 means the seventh line. The caption and
    // header lines before it keep their blanks.
    lines.push_back(lines.size() >= 6 ? Trimmed(line) : line);
  }
  return lines;
}

bool Skipped(const std::string& line) {
  return line.empty() || line.front() == ';';
}

bool MenuLine(const std::string& line) {
  return !line.empty() && line.front() == '>';
}

}  // namespace

std::optional<TextbookMenu> ReadTextbookMenu(const std::filesystem::path& txb) {
  const std::optional<std::vector<std::string>> lines = ReadLines(txb);
  if (!lines) return std::nullopt;
  if (lines->size() < 2 || Trimmed((*lines)[1]) != "1") {
    ShowMessageDlg(GetMessageText(kErrIncorrectTextbook), 0, /*sound=*/true);
    return std::nullopt;
  }
  TextbookMenu menu;
  menu.caption = (*lines)[0];
  std::int32_t count = 0;
  for (std::size_t i = 6; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (line.find(kHeaderSwap) != std::string::npos) {
      // A marker at index 10 moves i to 14 and the loop's own step to 15, so a header text
      // starting with ">" is not taken for an item.
      i += 4;  // three header lines and one more
      continue;
    }
    if (!MenuLine(line)) continue;
    const bool sub = line.size() >= 2 && line[1] == '>';
    TextbookMenuItem item;
    item.caption = line.substr(sub ? 2 : 1);
    // Sub-items share the counter: the lines ">A", ">>B", ">C" get 1, 2 and 3.
    item.number = ++count;
    // A ">>" line before any ">" line stands on the menu itself.
    if (sub && !menu.items.empty())
      menu.items.back().sub_items.push_back(std::move(item));
    else
      menu.items.push_back(std::move(item));
  }
  return menu;
}

ProblemIndex::ProblemIndex(const std::filesystem::path& txb,
                           std::int32_t item_number,
                           const std::filesystem::path& program_folder)
    : txb_(txb), program_folder_(program_folder) {
  const std::optional<std::vector<std::string>> read = ReadLines(txb);
  if (!read) return;
  const std::vector<std::string>& lines = *read;
  for (std::size_t h = 0; h < 3 && h + 2 < lines.size(); ++h)
    headers_[h] = lines[h + 2];
  std::size_t i = 6;
  std::int32_t count = 0;
  // The step still runs after the wanted line is counted, so i ends on the line behind it. Headers
  // passed on the way replace the earlier ones, which leaves the last set before the item.
  for (; i < lines.size() && count < item_number; ++i) {
    if (lines[i].find(kHeaderSwap) != std::string::npos) {
      for (std::size_t h = 0; h < 3; ++h)
        headers_[h] = i + 1 + h < lines.size() ? lines[i + 1 + h] : "";
      i += 4;
      continue;
    }
    if (MenuLine(lines[i])) ++count;
  }
  // The file has fewer items than asked for: the list stays empty and nothing is selected.
  if (count < item_number) return;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The next item's lines, or new headers for the items after this one.
    if (MenuLine(line) || line.find(kHeaderSwap) != std::string::npos) break;
    if (Skipped(line)) continue;
    const std::size_t bar1 = line.find('|');
    const std::size_t bar2 =
        bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
    // Problems read before the bad line stay in the list, and the error is cleared again once it
    // has been shown.
    if (bar2 == std::string::npos) {
      SetError(kWarnFileError, txb.string());
      ShowMessageDlg(GetMessageText(kWarnFileError), 0, /*sound=*/true);
      ClearError();
      break;
    }
    TextbookProblem p;
    p.menu_text = line.substr(0, bar1);
    p.file = Trimmed(line.substr(bar1 + 1, bar2 - bar1 - 1));
    // A field counts only when a bar closes it: "Ex 1|a.txt|a.hlp" leaves help empty, "Ex
    // 1|a.txt|a.hlp|" fills it.
    const std::size_t bar3 = line.find('|', bar2 + 1);
    if (bar3 != std::string::npos) {
      p.help = Trimmed(line.substr(bar2 + 1, bar3 - bar2 - 1));
      const std::size_t bar4 = line.find('|', bar3 + 1);
      if (bar4 != std::string::npos)
        p.figure = Trimmed(line.substr(bar3 + 1, bar4 - bar3 - 1));
    }
    problems_.push_back(std::move(p));
  }
  if (problems_.size() == 1) Select(0);
}

bool ProblemIndex::IsLink(const std::string& header) {
  if (header.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(header[i])) != "HTTP"[i])
      return false;
  return true;
}

void ProblemIndex::Select(std::int32_t index) {
  // Cleared before the range test, so an index out of range leaves neither a selection nor the
  // previous entry's help file.
  help_file_.clear();
  if (index < 0 || index >= static_cast<std::int32_t>(problems_.size())) {
    selected_ = -1;
    return;
  }
  selected_ = index;
  const TextbookProblem& p = problems_[static_cast<std::size_t>(index)];
  const std::filesystem::path help =
      TextbookFilePath(p.help, txb_, program_folder_);
  std::error_code ec;
  if (!help.empty() && std::filesystem::is_regular_file(help, ec))
    help_file_ = help;
}

std::filesystem::path TextbookFilePath(
    const std::string& name, const std::filesystem::path& txb,
    const std::filesystem::path& program_folder) {
  if (name.empty()) return {};
  std::string stored = NormalizeSeparators(name);
  std::filesystem::path base = txb.parent_path();
  // Tested after the separators are normalized. "../EX/a.txt" becomes "EX/a.txt" below the program
  // folder.
  if (stored.rfind("../", 0) == 0) {
    stored.erase(0, 3);
    base = program_folder;
  }
  if (const std::optional<std::filesystem::path> found =
          ResolveExisting(stored, base))
    return *found;
  // Nothing was found, so this is where the file would lie; a path returned here does not mean
  // that the file exists.
  return std::filesystem::path(stored).is_absolute() ? std::filesystem::path(stored)
                                                    : base / stored;
}

}  // namespace kyv
