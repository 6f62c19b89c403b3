// Comments.cpp - removing and recording the comments of statements.
#include "compiler/Comments.h"

#include <algorithm>
#include <cstddef>

#include "compiler/Compilation.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"

namespace kyv {

// A comment's text is kept only as far as its units could reach.
static constexpr std::size_t kCommentTextKept = 500;
// CommentUnits cuts longer units to this length and keeps the cut text; it raises no error.
static constexpr std::size_t kStmtUnitsCapacity = 30;

// Only characters that exist are counted, so a start below 0 or a stop past the end of EqnText
// does no harm, and a stop before the start gives 0. The order of the characters does not enter
// the sum: "ab" and "ba" both give 97 + 98 = 195.
std::uint32_t CommentChecksum(std::int32_t start, std::int32_t stop) {
  const std::string& text = CompilationState().EqnText;
  std::uint32_t sum = 0;
  for (std::int32_t i = std::max(start, 0);
       i <= stop && static_cast<std::size_t>(i) < text.size(); ++i)
    sum += static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
  return sum;
}

void FindKeptComment(std::int32_t start, std::int32_t stop, std::uint32_t code,
                     std::int32_t& offset_x, std::int32_t& offset_y) {
  offset_x = 0;
  offset_y = 0;
  for (CommentInfoRec& kept : G().KeptCommentChain) {
    if (static_cast<std::uint32_t>(kept.Code) == code &&
        kept.Stop - kept.Start == stop - start) {
      offset_x = kept.OffsetX;
      offset_y = kept.OffsetY;
      // A code of 0 marks the placement as used, so a second comment with the same text goes on to
      // the next kept entry that matches.
      kept.Code = 0;
      return;
    }
  }
}

// Only blanks and tabs may stand before the bracket. For "  [m/s] speed" the bracket is found at 2
// and its end at 6, so the 3 characters from 3 on, "m/s", become the units. Without a closing
// bracket StmtUnits keeps what it had.
void CommentUnits(const std::string& comment_text) {
  std::size_t i = 0;
  while (i < comment_text.size() &&
         (comment_text[i] == ' ' || comment_text[i] == '\t'))
    ++i;
  if (i >= comment_text.size() || comment_text[i] != '[') return;
  const std::size_t close = comment_text.find(']', i + 1);
  if (close == std::string::npos) return;
  Compilation& comp = CompilationState();
  comp.StmtUnits = comment_text.substr(i + 1, close - i - 1);
  if (comp.StmtUnits.size() > kStmtUnitsCapacity)
    comp.StmtUnits.resize(kStmtUnitsCapacity);
  comp.StmtUnitsLine = comp.LineNo;
}

// The comment that just closed at `stop`: coloured in the editor, kept in
// CommentChain, and read for units.
static void RecordComment(std::int32_t stop) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::int32_t start = comp.CommentOpenPos;
  // A comment from a library or an included file, or one without a position, has no place in the
  // editor's text, so it can only give units.
  if (LoadsLibrary() || comp.InIncludeFile || start < 0 || stop < start) {
    CommentUnits(comp.CommentText);
    return;
  }
  CommentInfoRec rec;
  rec.Start = start;
  rec.Stop = stop;
  const std::size_t first = static_cast<std::size_t>(start) + 1;
  rec.CommentTypeNo =
      first < comp.EqnText.size() && comp.EqnText[first] == '!' ? 1 : 0;
  if (!CompilesDiagramInput())
    g.EditorEffects.push_back(
        {EditorEffectKind::Colour, start, stop, rec.CommentTypeNo});
  CommentUnits(comp.CommentText);
  // Only quoted comments get a placement in the Formatted Equations window. The checksum covers
  // both quote marks, since start and stop are their positions.
  if (comp.CommentKind == 2) {
    rec.ShowinFormat = true;
    const std::uint32_t code = CommentChecksum(start, stop);
    rec.Code = static_cast<std::int32_t>(code);
    FindKeptComment(start, stop, code, rec.OffsetX, rec.OffsetY);
  }
  g.CommentChain.push_back(rec);
}

void StripComments(std::string& text, std::vector<std::int32_t>* positions) {
  Compilation& comp = CompilationState();
  std::string kept;
  std::vector<std::int32_t> kept_positions;
  kept.reserve(text.size());
  auto pos_at = [&](std::size_t i) -> std::int32_t {
    return positions && i < positions->size() ? (*positions)[i] : -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (comp.CommentDepth == 0) {
      // A "}" outside a brace comment is no delimiter: the translator
      // rejects it.
      if (c == '{' || c == '"') {
        comp.CommentDepth = 1;
        comp.CommentKind = c == '{' ? 1 : 2;
        comp.CommentOpenPos = pos_at(i);
        comp.CommentText.clear();
        continue;
      }
      kept.push_back(c);
      if (positions) kept_positions.push_back(pos_at(i));
      continue;
    }
    bool closed = false;
    // Only brace comments nest: "a{b{c}d}e" takes the depth through 1, 2, 1 and 0 and leaves "ae".
    // A quote inside braces is plain comment text, as is a brace inside quotes.
    if (comp.CommentKind == 1) {
      if (c == '{') {
        ++comp.CommentDepth;
      } else if (c == '}') {
        closed = --comp.CommentDepth == 0;
      }
    } else if (c == '"') {
      closed = --comp.CommentDepth == 0;
    }
    if (closed) {
      // This must come before the two resets below, because RecordComment reads CommentKind and
      // CommentText.
      RecordComment(pos_at(i));
      comp.CommentKind = 0;
      comp.CommentText.clear();
    } else if (comp.CommentText.size() < kCommentTextKept) {
      comp.CommentText.push_back(c);
    }
  }
  // The results replace the inputs only after the loop, because pos_at still looks up the old
  // positions while characters are being dropped.
  text = std::move(kept);
  if (positions) *positions = std::move(kept_positions);
}

}  // namespace kyv
