// CommentRecords.h - the records a document keeps at the end of its
// Equations text: equations without unit check ({$NC$ ...}), the working
// folder ({$WD$ ...}), the screen's pixels per inch ({$PX$n}) and the
// protection password ({$PW$ ...}).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// A pixels record outside this range is taken as the default 96; the
// window geometry is divided by it.
inline constexpr std::int32_t kDefaultPixelsPerInch = 96;
inline constexpr std::int32_t kMaxPixelsPerInch = 1200;
inline constexpr std::size_t kPasswordCapacity = 30;

struct CommentRecordsRec {
  bool HasNoCheck = false;
  std::vector<std::string> NoCheck;  // equation source texts
  bool HasWorkingDir = false;
  std::string WorkingDir;
  bool HasPixels = false;
  std::int32_t PixelsPerInch = kDefaultPixelsPerInch;
  bool HasPassword = false;
  std::string Password;
};

// Takes the run of records from the end of `text` (behind it only line
// ends), in their written order: no-check, working folder, pixels,
// password. The run must hold the pixels record, which every save writes;
// a record typed elsewhere in the text stays text.
CommentRecordsRec TakeCommentRecords(std::string& text);

// Puts the records into the shared area: the unchecked equations, the
// working folder to write back, the document's pixels per inch and the
// Equations window's protection.
void ApplyCommentRecords(const CommentRecordsRec& records);

// The records a save appends to the text, from the shared area.
std::string BuildCommentRecords();

}  // namespace kyv
