// HelpTopics.cpp - the help context table and opening its pages.
#include "core/dialogs/HelpTopics.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/FileRead.h"

namespace fs = std::filesystem;

namespace kyv {

// Turns a help context number into a page of the help folder and has the services open it, and
// also loads and searches the text of those pages. ShowHelpTopic goes through HelpPageFor, which
// reads the table from disk on each call, to HelpPageIn, which picks the line; a failure at any of
// these steps ends in the same information box. ReadHelpPages walks the same table but keeps only
// file names, and SearchHelpPages works on the list it returns. Nothing is cached here, so an
// edited table counts from the next call on.
static constexpr int kInformationBox = 1;

static std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The first line with this number and a page name wins. A line whose number does not parse, or
// that names no page, is passed over and the search goes on.
std::optional<HelpPageRec> HelpPageIn(std::string_view table, int context) {
  for (const std::string& raw : SplitTextLines(table)) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.starts_with("//")) continue;
    int number = 0;
    const auto [end, ec] =
        std::from_chars(line.data(), line.data() + line.size(), number);
    if (ec != std::errc() || number != context) continue;
    // For "120 Plot.html#axes" the number ends at offset 3, so the page is "Plot.html#axes"; the
    // "#" at 9 splits it into file "Plot.html" and anchor "axes".
    const std::string_view page =
        TrimBlanks(line.substr(static_cast<std::size_t>(end - line.data())));
    if (page.empty()) continue;
    const auto hash = page.find('#');
    HelpPageRec rec;
    rec.file = std::string(page.substr(0, hash));
    if (hash != std::string_view::npos)
      rec.anchor = std::string(page.substr(hash + 1));
    return rec;
  }
  return std::nullopt;
}

std::optional<HelpPageRec> HelpPageFor(int context) {
  const fs::path table = G().ProgramFolder / kHelpFolder / kHelpTableFile;
  std::string text;
  // A read error gives the same result as a table without the context, so callers cannot tell the
  // two apart.
  if (ReadWholeFile(table, text) != 0) return std::nullopt;
  return HelpPageIn(text, context);
}

void ShowHelpTopic(int context) {
  Globals& g = G();
  if (const auto page = HelpPageFor(context)) {
    const fs::path file = g.ProgramFolder / kHelpFolder / page->file;
    std::error_code ec;
    // The services are asked only for a file that exists; if they return false, control falls
    // through to the box below.
    if (fs::is_regular_file(file, ec) &&
        g.services->OpenHelpPage(file, page->anchor))
      return;
  }
  // The context number means nothing to the user.
  ShowMessageDlg(GetMessageText(kMsgNoHelpPage), kInformationBox,
                 /*sound=*/false);
}

// Changes only A to Z and keeps the length; other bytes, such as accented letters, must match
// exactly in a search.
static std::string HelpTopicsLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The page's text without tags, entities as their characters.
static HelpPageText PageText(std::string file, const std::string& html) {
  HelpPageText page{std::move(file), {}, {}};
  const auto t0 = html.find("<title>");
  const auto t1 = html.find("</title>");
  if (t0 != std::string::npos && t1 > t0)
    page.title = html.substr(t0 + 7, t1 - t0 - 7);
  const auto body = html.find("<body>");
  bool in_tag = false;
  // Without a body tag the scan starts at the top, so the words of the title end up in the text
  // too.
  for (std::size_t i = body == std::string::npos ? 0 : body; i < html.size();
       ++i) {
    const char c = html[i];
    if (c == '<') in_tag = true;
    if (!in_tag) page.text += c;
    if (c == '>') {
      in_tag = false;
      // The blank keeps words apart that only a tag separates; without it the last word of one
      // paragraph would join the first of the next.
      page.text += ' ';
    }
  }
  // "&amp;" must come last: "&amp;lt;" then becomes the literal "&lt;", while an earlier turn
  // would let it decay further to "<".
  for (const auto& [entity, plain] :
       {std::pair<std::string_view, std::string_view>{"&lt;", "<"},
        {"&gt;", ">"}, {"&quot;", "\""}, {"&#x27;", "'"}, {"&amp;", "&"}}) {
    for (auto at = page.text.find(entity); at != std::string::npos;
         at = page.text.find(entity, at + plain.size()))
      page.text.replace(at, entity.size(), plain);
    for (auto at = page.title.find(entity); at != std::string::npos;
         at = page.title.find(entity, at + plain.size()))
      page.title.replace(at, entity.size(), plain);
  }
  page.text = HelpTopicsLowerAscii(page.text);
  return page;
}

std::vector<HelpPageText> ReadHelpPages(const fs::path& folder) {
  std::vector<HelpPageText> pages;
  std::string table;
  if (ReadWholeFile(folder / kHelpTableFile, table) != 0) return pages;
  std::vector<std::string> files;
  for (const std::string& raw : SplitTextLines(table)) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.starts_with("//")) continue;
    // The context number is not parsed here; whatever stands before the first blank is skipped.
    const auto blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) continue;
    std::string_view page = TrimBlanks(line.substr(blank));
    // The anchor goes before the duplicate test, so two contexts that point into one file yield
    // one page.
    page = page.substr(0, page.find('#'));
    if (page.empty() ||
        std::find(files.begin(), files.end(), page) != files.end())
      continue;
    files.emplace_back(page);
  }
  for (std::string& file : files) {
    std::string html;
    // A page that cannot be read is left out, so the result can be shorter than the list of names.
    if (ReadWholeFile(folder / file, html) != 0) continue;
    pages.push_back(PageText(std::move(file), html));
  }
  return pages;
}

std::vector<std::size_t> SearchHelpPages(const std::vector<HelpPageText>& pages,
                                         std::string_view words) {
  std::vector<std::string> wanted;
  const std::string lower = HelpTopicsLowerAscii(words);
  for (std::size_t i = 0; i < lower.size();) {
    const auto start = lower.find_first_not_of(" \t", i);
    if (start == std::string::npos) break;
    const auto end = lower.find_first_of(" \t", start);
    // For the last word `end` is npos, and substr then takes the rest of the string.
    wanted.push_back(lower.substr(start, end - start));
    i = end == std::string::npos ? lower.size() : end;
  }
  std::vector<std::size_t> found;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // Words match as substrings, so "plot" also finds "plotting". The page text is already lower
    // case, but the title keeps its case and is lowered for the comparison.
    const bool all =
        std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
          return pages[p].text.find(w) != std::string::npos ||
                 HelpTopicsLowerAscii(pages[p].title).find(w) !=
                     std::string::npos;
        });
    if (all) found.push_back(p);
  }
  return found;
}

}  // namespace kyv
