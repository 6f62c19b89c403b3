// CommentRecords.cpp - the records at the end of a document's Equations
// text.
#include "files/CommentRecords.h"

#include <charconv>
#include <string_view>

#include "core/model/DocumentArea.h"
#include "core/model/WindowLinksArea.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

constexpr char kNoCheckEnd = '\x01';  // ends each unchecked equation

// The tags include the opening brace, so cutting the text at a tag's position removes the whole
// record.
constexpr std::string_view kNoCheckTag = "{$NC$";
constexpr std::string_view kWorkingDirTag = "{$WD$";
constexpr std::string_view kPixelsTag = "{$PX$";
constexpr std::string_view kPasswordTag = "{$PW$";

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

// The body of the record with `tag` that ends just before `end` (which
// follows its "}"): true and `start` at its "{" when there is one and, for
// a one-line record, its body holds no line end.
bool RecordBefore(std::string_view text, std::size_t end, std::string_view tag,
                  bool one_line, std::size_t& start, std::string_view& body) {
  // The shortest record is the tag and its "}", 6 characters for these tags; the test also keeps
  // the subtraction below from wrapping.
  if (end < tag.size() + 1 || text[end - 1] != '}') return false;
  // Takes the nearest tag before the brace. For "{$PX$96}" end is 8, the search starts at 2 and
  // finds 0, and the body is the 2 characters from 5, "96".
  const std::size_t at = text.rfind(tag, end - 1 - tag.size());
  if (at == std::string_view::npos) return false;
  body = text.substr(at + tag.size(), end - 1 - at - tag.size());
  if (one_line && body.find_first_of("\r\n") != std::string_view::npos) {
    return false;
  }
  start = at;
  return true;
}

// The whole body must be one number from 1 to 1200: "120" gives 120, while "0", "1201", "96x" and
// an empty body give 96.
std::int32_t PixelsOf(std::string_view body) {
  body = TrimBlanks(body);
  std::int32_t n = 0;
  const auto [end, ec] =
      std::from_chars(body.data(), body.data() + body.size(), n);
  if (ec != std::errc() || end != body.data() + body.size() || n < 1 ||
      n > kMaxPixelsPerInch) {
    return kDefaultPixelsPerInch;
  }
  return n;
}

// Each equation of the record ends in chr(1); what follows the last one
// is not an equation.
std::vector<std::string> NoCheckList(std::string_view body) {
  // Blanks before an equation are dropped, and those inside or after it stay. Text without a
  // closing mark ends the list.
  std::vector<std::string> list;
  while (true) {
    while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
    const std::size_t mark = body.find(kNoCheckEnd);
    if (mark == std::string_view::npos) return list;
    list.emplace_back(body.substr(0, mark));
    body.remove_prefix(mark + 1);
  }
}

}  // namespace

// Walks backwards from the end, so the records are met in the reverse of the order
// BuildCommentRecords writes them. Each one found moves `end` to its opening brace, where the next
// must end.
CommentRecordsRec TakeCommentRecords(std::string& text) {
  CommentRecordsRec records;
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  std::size_t start = 0;
  std::string_view body;
  if (RecordBefore(text, end, kPasswordTag, true, start, body)) {
    records.HasPassword = true;
    records.Password = CutText(TrimBlanks(body), kPasswordCapacity);
    end = start;
  }
  // Without the pixels record nothing counts as a record: a password already found is dropped with
  // the rest, and the text stays whole.
  if (!RecordBefore(text, end, kPixelsTag, true, start, body)) {
    return CommentRecordsRec{};
  }
  records.HasPixels = true;
  records.PixelsPerInch = PixelsOf(body);
  end = start;
  if (RecordBefore(text, end, kWorkingDirTag, true, start, body)) {
    body = TrimBlanks(body);
    // One more closing brace left at the end of the folder is dropped, so "{$WD$ C:\Work}}" gives
    // C:\Work.
    if (body.ends_with('}')) body.remove_suffix(1);
    records.HasWorkingDir = true;
    records.WorkingDir = std::string(TrimBlanks(body));
    end = start;
  }
  if (RecordBefore(text, end, kNoCheckTag, false, start, body)) {
    records.HasNoCheck = true;
    records.NoCheck = NoCheckList(body);
    end = start;
  }
  // The text is cut last, because `body` points into it; the records hold their own copies by now.
  text.resize(end);
  return records;
}

void ApplyCommentRecords(const CommentRecordsRec& records) {
  DocumentArea& d = DocumentState();
  EquationsTextRec& editor = WindowLinks().EquationsText;
  // Set even without a pixels record, to the default 96, whereas the fields below keep their value
  // when their record is absent.
  d.DocumentPixelsPerInch = records.PixelsPerInch;
  if (records.HasNoCheck) d.UncheckedEquationList = records.NoCheck;
  if (records.HasWorkingDir) d.DocumentWorkingFolder = records.WorkingDir;
  if (records.HasPassword) {
    editor.Password = records.Password;
    editor.isReadOnly = true;
  }
}

// The order is fixed: TakeCommentRecords expects each record directly before the next, with no
// text between them.
std::string BuildCommentRecords() {
  const DocumentArea& d = DocumentState();
  const WindowLinksArea& w = WindowLinks();
  std::string records;
  if (!d.UncheckedEquationList.empty()) {
    records += kNoCheckTag;
    for (const std::string& eqn : d.UncheckedEquationList) {
      records += eqn;
      records += kNoCheckEnd;
    }
    records += '}';
  }
  if (!d.DocumentWorkingFolder.empty()) {
    records +=
        std::string(kWorkingDirTag) + " " + d.DocumentWorkingFolder + "}";
  }
  records +=
      std::string(kPixelsTag) + std::to_string(w.ScreenPixelsPerInch) + "}";
  // Depends on the protection and not on the password text, so an empty password still writes a
  // record and the document opens protected again.
  if (w.EquationsText.isReadOnly) {
    records += std::string(kPasswordTag) + " " + w.EquationsText.Password + "}";
  }
  return records;
}

}  // namespace kyv
