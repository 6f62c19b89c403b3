// TextbookMenus.h - textbook menu files (.TXB) without their windows: the
// menu a file describes, the Select Problem list of one of its items with
// the choice made in it, and where a chosen problem's files lie.
//
// A .TXB file: line 1 the menu's caption, line 2 the format (1), lines 3
// to 5 the Select Problem dialog's header lines, line 6 unused; then ">"
// lines (menu items), ">>" lines (sub-items of the last ">" item), each
// followed by its problem lines "menu text|file|help|figure|". Empty lines
// and ";" lines are skipped; a line holding "@@@@@" is followed by three
// new header lines for the items after it and one line more.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kyv {

struct TextbookMenuItem {
  std::string caption;
  std::int32_t number = 0;  // 1, 2, ... over ">" and ">>" lines in order
  std::vector<TextbookMenuItem> sub_items;
  // An item with sub-items opens nothing itself.
  bool Opens() const { return sub_items.empty(); }
};

struct TextbookMenu {
  std::string caption;
  std::vector<TextbookMenuItem> items;
};

// The menu of `txb`. None after message 394 when line 2 is not 1 (and when
// the file cannot be read, after its message).
std::optional<TextbookMenu> ReadTextbookMenu(const std::filesystem::path& txb);

struct TextbookProblem {
  std::string menu_text;
  std::string file;    // "-": the entry only shows its help
  std::string help;
  std::string figure;
};

// The Select Problem dialog of one menu item, without its window.
class ProblemIndex {
 public:
  // Reads the problem lines of menu item `item_number` of `txb`; a line
  // without its two "|" gives message 421 and ends the list.
  ProblemIndex(const std::filesystem::path& txb, std::int32_t item_number,
               const std::filesystem::path& program_folder);

  const std::array<std::string, 3>& Headers() const { return headers_; }
  // Headers 2 and 3 that are web addresses show as links.
  static bool IsLink(const std::string& header);
  const std::vector<TextbookProblem>& Problems() const { return problems_; }

  // -1 for none; a list of one entry starts with it selected.
  std::int32_t Selected() const { return selected_; }
  void Select(std::int32_t index);
  bool OkEnabled() const { return selected_ >= 0; }
  // The selected entry's help file when it exists (the Help button shows),
  // else empty.
  const std::filesystem::path& HelpFile() const { return help_file_; }

 private:
  std::filesystem::path txb_;
  std::filesystem::path program_folder_;
  std::array<std::string, 3> headers_;
  std::vector<TextbookProblem> problems_;
  std::int32_t selected_ = -1;
  std::filesystem::path help_file_;
};

// Where a problem's file or help file named in `txb` lies: "..\" names
// start in the program folder, other names without a folder beside the
// .TXB file; "\" separators and letter case as the file system needs
// (the existing file found without regard to case). Empty for an empty
// name.
std::filesystem::path TextbookFilePath(const std::string& name,
                                       const std::filesystem::path& txb,
                                       const std::filesystem::path& program_folder);

}  // namespace kyv
