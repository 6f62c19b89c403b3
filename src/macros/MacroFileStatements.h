// MacroFileStatements.h - the statements that open documents and walk
// through folders: OPEN (the macro's variables live on in the document it
// opens), LOAD #, GETDIRECTORY and SETDIRECTORY (the working folder, never
// the process's), and GETFIRSTFILE$ / GETNEXTFILE$ (files matching a
// pattern, in name order, optionally through subfolders).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "macros/MacroShared.h"

namespace kyv {

void MacroOpen(std::string& statement, MacroStatementContext& context);
void MacroLoad(std::string& statement, MacroStatementContext& context);
void MacroGetDirectory(std::string& statement, MacroStatementContext& context);
void MacroSetDirectory(std::string& statement, MacroStatementContext& context);
// Both rewrite the statement for the assignment after them and leave it
// unhandled, unless they fail.
void MacroGetFirstFile(std::string& statement, MacroStatementContext& context);
void MacroGetNextFile(std::string& statement, MacroStatementContext& context);

// The files the last GETFIRSTFILE$ found; it outlives the run, so a later
// run's GETNEXTFILE$ goes on with it.
struct MacroFoundFiles {
  bool listed = false;             // a GETFIRSTFILE$ has run
  std::vector<std::string> files;  // full paths
  std::size_t index = 0;           // 1-based position last returned
};
MacroFoundFiles& FoundFiles();

// The full paths of the files in `folder` whose names match `pattern`
// ("*" and "?", ASCII letters in either case), in name order; with
// `recurse` also those of its subfolders (not beginning with ".") and of
// folders reached by symbolic links, each real folder once.
std::vector<std::string> CollectMatchingFiles(const std::string& folder,
                                              const std::string& pattern,
                                              bool recurse);

// Whether `name` matches `pattern` as CollectMatchingFiles matches.
bool MatchesFilePattern(std::string_view name, std::string_view pattern);

}  // namespace kyv
