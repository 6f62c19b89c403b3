// Comments.h - brace comments "{...}" (nested, across lines) and quoted
// comments "..." in the equation text: removed from each statement before
// it is dispatched, and recorded for the editor's colouring, the Formatted
// Equations window and the units a "[units]" comment gives its line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// Removes every comment from `text` in place. The comment state (depth,
// kind, where the outermost comment opened) carries over to the next
// statement, so a comment may run over lines and statements.
// `positions`, when given, holds the Equations-text position of each
// character of `text` (-1 for none) and is cut alike; comments are then
// recorded at those positions.
void StripComments(std::string& text, std::vector<std::int32_t>* positions);

// Sum of the character codes of EqnText from `start` to `stop` (inclusive).
std::uint32_t CommentChecksum(std::int32_t start, std::int32_t stop);

// The placement the user gave a comment of the previous compile with this
// checksum and length; each kept placement is used once.
void FindKeptComment(std::int32_t start, std::int32_t stop, std::uint32_t code,
                     std::int32_t& offset_x, std::int32_t& offset_y);

// Units written in square brackets at the start of a comment's text become
// StmtUnits of the current line.
void CommentUnits(const std::string& comment_text);

}  // namespace kyv
