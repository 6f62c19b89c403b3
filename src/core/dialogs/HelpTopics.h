// HelpTopics.h - the help service: a dialog's help context names a page of
// the help folder through the table help/HelpPages.txt of ProgramFolder,
// and the services interface opens that page.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr std::string_view kHelpFolder = "help";
inline constexpr std::string_view kHelpTableFile = "HelpPages.txt";

// A page of the help folder and the place in it.
struct HelpPageRec {
  std::string file;    // file name inside the help folder
  std::string anchor;  // fragment after "#", empty for the top
};

// The page that the table gives help context `context`; nullopt when the
// table is missing or has no line for it. A line is "<context> <file>" or
// "<context> <file>#<anchor>"; "//" lines and blank lines are skipped.
std::optional<HelpPageRec> HelpPageFor(int context);

// The page of `context` from the table text `table`.
std::optional<HelpPageRec> HelpPageIn(std::string_view table, int context);

// Opens the help page of `context`; when there is none, or it cannot be
// opened, an information box says so.
void ShowHelpTopic(int context);

// A page of the help folder as the viewer lists and searches it.
struct HelpPageText {
  std::string file;   // file name inside the help folder
  std::string title;  // its <title>
  std::string text;   // its words without the markup, lower case
};

// The pages the table names, each once, in the table's order of first
// mention (the contents page first).
std::vector<HelpPageText> ReadHelpPages(const std::filesystem::path& folder);

// The pages that hold every word of `words` (case ignored, in any order);
// all pages for no words.
std::vector<std::size_t> SearchHelpPages(const std::vector<HelpPageText>& pages,
                                         std::string_view words);

}  // namespace kyv
