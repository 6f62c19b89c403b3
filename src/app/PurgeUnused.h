// PurgeUnused.h - Purge Unused Variables: finding the variables of the
// main block and of the in-use subprograms that nothing refers to, and
// deleting them with a dense renumbering of the rest, every stored
// variable number rewritten to match; subprograms no call uses go too.
#pragma once

#include <cstdint>
#include <vector>

namespace kyv {

// Help context of the purge's question.
inline constexpr std::int32_t kPurgeHelpContext = 628;
// Extra of a variable that something outside the equations names.
inline constexpr std::int32_t kReferencedMark = -99;

// The analysis: the number of unused variables of the main block and of
// the in-use, non-external subprograms, leaving kReferencedMark in Extra
// of every variable named by a registered owner, by inStatus or as the
// guess or bound source of another variable. `unused_subprograms` counts
// the subprograms that no call uses.
std::int32_t CountUnusedVariables(std::int32_t& unused_subprograms);

// Deletes what the last CountUnusedVariables found unused: every block is
// compacted, its name hash rebuilt and its own references rewritten; the
// key-variable texts move with their variables; the registered owners
// rewrite theirs through the main block's renumbering; unused subprograms
// leave the block list. Returns the main block's renumbering (entry n is
// the new number of old variable n, 0 when it went).
std::vector<std::int32_t> PurgeUnusedVariables();

// The command: checks the equations (error 70 silent), asks message 642
// (or shows 406 when nothing is unused), purges on Yes, checks again and
// marks the document changed. True when variables or subprograms went.
bool PurgeUnusedClick();

}  // namespace kyv
