// HelpTopics.cpp - the help context table and opening its pages.
#include "core/dialogs/HelpTopics.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/FileRead.h"

namespace fs = std::filesystem;

namespace kyv {

static constexpr int kInformationBox = 1;

static std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::optional<HelpPageRec> HelpPageIn(std::string_view table, int context) {
  for (const std::string& raw : SplitTextLines(table)) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.starts_with("//")) continue;
    int number = 0;
    const auto [end, ec] =
        std::from_chars(line.data(), line.data() + line.size(), number);
    if (ec != std::errc() || number != context) continue;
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
  if (ReadWholeFile(table, text) != 0) return std::nullopt;
  return HelpPageIn(text, context);
}

void ShowHelpTopic(int context) {
  Globals& g = G();
  if (const auto page = HelpPageFor(context)) {
    const fs::path file = g.ProgramFolder / kHelpFolder / page->file;
    std::error_code ec;
    if (fs::is_regular_file(file, ec) &&
        g.services->OpenHelpPage(file, page->anchor))
      return;
  }
  // The context number means nothing to the user.
  ShowMessageDlg(GetMessageText(kMsgNoHelpPage), kInformationBox,
                 /*sound=*/false);
}

}  // namespace kyv
