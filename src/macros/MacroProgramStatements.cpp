// MacroProgramStatements.cpp - RUN, DELETE and RENAME.
#include "macros/MacroProgramStatements.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/host/ProgramRunner.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroRun.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// A name ending in "$" that names a variable of the main program stands
// for its text.
std::string ResolveFileNameVar(const std::string& name) {
  // A name without the final "$" is returned unchanged.
  return name.ends_with('$') ? ResolveStringArg(name) : name;
}

// The entry `name` names from the working folder: as spelled, a link
// itself included, else found in any letter case.
std::optional<fs::path> FindEntry(const std::string& name) {
  // An empty name joined to the working folder would give the folder itself, which exists and
  // would pass as found.
  if (name.empty()) return std::nullopt;
  // Macro text is in code page 1252, while paths are looked up in UTF-8.
  const std::string utf8 = Cp1252ToUtf8(name);
  std::error_code ec;
  const fs::path direct = MacroWorkingFolder() / NormalizeSeparators(utf8);
  // symlink_status looks at the link and not its target, so a link whose target is gone is still
  // found.
  if (fs::exists(fs::symlink_status(direct, ec))) return direct;
  return ResolveExisting(utf8, MacroWorkingFolder());
}

// Counts single quotes only; an even number passes, none included.
bool QuotesBalanced(std::string_view text) {
  std::size_t quotes = 0;
  for (char c : text) quotes += c == '\'' ? 1 : 0;
  return quotes % 2 == 0;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  // The check for an existing target and the rename are one step in the kernel, so no other
  // process can create the target between them.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0)
    return true;
  // These two errors mean the flag or the call is not supported. Any other, such as EEXIST for a
  // name already taken, is the final answer and must not reach the fallback.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  // The file has both names at this point; removing the old one completes the rename.
  return ::unlink(from.c_str()) == 0;
}

}  // namespace

// Checks the quotes, splits the command into words and asks for permission before it looks for the
// program on disk. A command that names no program is then tried as a document to open.
void MacroRun(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  LogMacroText(statement, context);
  const std::string command = TextAfter(statement, 4);
  // Tested before the split, because single quotes group words there and an odd one would leave a
  // group open.
  if (!QuotesBalanced(command)) {
    SetError(kErrUnmatchedQuotes, "");
    return;
  }
  std::vector<std::string> words =
      SplitCommandLine(Cp1252ToUtf8(command), /*single_quotes_group=*/true);
  // A RUN with nothing after it ends here without an error.
  if (words.empty()) return;
  const std::string shown = DeleteQuotes(command);
  ClearError();
  // The words are UTF-8 for the file system, so the program's name is turned back to code page
  // 1252 for the question.
  if (!NativeCodeAllowed(kMsgMacroProgramQuestion, kErrMacroProgramRefused,
                         Utf8ToCp1252(words[0]), /*macro_statement=*/true))
    return;
  // Relative names are the working folder's, not the process's.
  if (words[0].find('/') != std::string::npos ||
      words[0].find('\\') != std::string::npos) {
    // A bare name without a separator skips this and is left as it is; a path that is not found
    // also stays as spelled.
    if (auto found = ResolveExisting(words[0], MacroWorkingFolder()))
      words[0] = fs::absolute(*found).string();
  }
  // The whole command, not its first word, is taken as the document's name, so RUN My Report.pdf
  // can find a file with a blank in its name.
  if (!NamesProgram(words)) {
    std::error_code ec;
    const auto document =
        ResolveExisting(Cp1252ToUtf8(shown), MacroWorkingFolder());
    if (document && fs::is_regular_file(*document, ec)) {
      if (!RunHost().HasDesktop()) {
        LogMacroText("Not opened without the desktop: " + shown, context);
        return;
      }
      // Its absolute path, so that the viewer never takes it for an option.
      const std::string path = Utf8ToCp1252(fs::absolute(*document).string());
      (void)ExecuteAndWait("\"" + path + "\"", false);
      return;
    }
  }
  if (!ExecuteWordsAndWait(words, shown))
    PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
}

void MacroDelete(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  // The variable is resolved before the quotes go: a quoted name ends in a quote and not in "$",
  // so it is taken literally.
  std::string name = ResolveFileNameVar(TextAfter(statement, 7));
  name = DeleteQuotes(name);
  // With an error pending nothing is looked up or deleted.
  if (HasError()) return;
  const std::optional<fs::path> entry = FindEntry(name);
  if (!entry) {
    LogMacroText("Unable to delete file " + name + " because it was not found",
                 context);
    return;
  }
  std::error_code ec;
  // A folder is never deleted, a link never followed.
  if (fs::is_directory(fs::symlink_status(*entry, ec))) {
    LogMacroText("Unable to delete file " + name, context);
    return;
  }
  if (!DocumentMayRemove(*entry, name)) return;
  // remove gives false without an error code when the entry has vanished meanwhile, so the result
  // and the code are both tested.
  if (fs::remove(*entry, ec) && !ec) {
    LogMacroText("Deleted file" + name, context);
  } else {
    LogMacroText("Unable to delete file " + name, context);
  }
}

void MacroRename(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  const std::string rest = TextAfter(statement, 7);
  std::string old_name;
  std::string tail;
  // Quotes let the old name contain blanks, and a quoted old name is not looked up as a variable;
  // unquoted, it ends at the first blank.
  if (rest.starts_with('\'')) {
    const std::size_t close = rest.find('\'', 1);
    if (close == std::string::npos) {
      LogMacroText("Syntax error in Rename Macro command", context);
      return;
    }
    old_name = rest.substr(1, close - 1);
    tail = rest.substr(close + 1);
  } else {
    const std::size_t blank = rest.find(' ');
    // Without a blank there is no new name and old_name stays empty, so FindEntry finds nothing
    // and the statement ends with the not-found line below.
    if (blank != std::string::npos) {
      old_name = ResolveFileNameVar(rest.substr(0, blank));
      tail = rest.substr(blank + 1);
    }
  }
  const std::optional<fs::path> from = FindEntry(old_name);
  std::error_code ec;
  // A folder is reported as not found, while a link to a folder counts as a link and can be
  // renamed.
  if (!from || fs::is_directory(fs::symlink_status(*from, ec))) {
    LogMacroText(
        "Unable to rename file " + old_name + " because it was not found",
        context);
    return;
  }
  std::string new_name(TrimSpaces(tail));
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  if (new_name.size() >= 2 && new_name.front() == '\'' &&
      new_name.back() == '\'')
    new_name = new_name.substr(1, new_name.size() - 2);
  new_name = ResolveFileNameVar(new_name);
  if (new_name.empty()) {
    LogMacroText("Unable to rename file " + old_name, context);
    return;
  }
  const fs::path to =
      ResolveForWriting(Cp1252ToUtf8(new_name), MacroWorkingFolder());
  // A rename takes away one name and creates another, so both need consent; the new name is not
  // asked about once the old one is refused.
  if (!DocumentMayRemove(*from, old_name) || !DocumentMayWrite(to, new_name))
    return;
  // A target that already exists makes this fail, and both files stay as they were.
  if (RenameNoReplace(*from, to)) {
    LogMacroText("File " + old_name + " has been renamed to " + new_name,
                 context);
  } else {
    LogMacroText("Unable to rename file " + old_name, context);
  }
}

}  // namespace kyv
