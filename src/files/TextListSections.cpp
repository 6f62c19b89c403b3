// TextListSections.cpp - key-variable comments, bound-equation lists and
// long texts.
#include "files/TextListSections.h"

#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "files/DocumentSections.h"
#include "files/SectionText.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

// Moves three lists of text lines between the global document area and the document stream. Each
// list is joined into one text with its length in front, and readers split that text again and
// leave the stream at the next section. The sections must therefore be read in the order they were
// written. ReadKeyVarComments returns the marker behind its list, while the other two readers put
// theirs in context.Marker.
inline constexpr std::size_t kBlockNameCapacity = 255;
inline constexpr std::uint8_t kBomLow = 0xFF;
inline constexpr std::uint8_t kBomHigh = 0xFE;

std::int32_t ReadKeyVarComments(DocumentReadContext& context) {
  DocumentArea& d = DocumentState();
  const std::int32_t nvars = d.MainBlock->NVars;
  d.KeyVarComments.assign(static_cast<std::size_t>(nvars) + 1, std::string());
  const std::int32_t n = context.In.GetI32();
  if (n > 0) {
    // A library's comments belong to its own variables: skipped.
    const std::int32_t length = context.In.GetI32();
    std::string text;
    if (!ReadZeroTerminated(context.In, length, text)) return 0;
    // The text has been read by now even when the counts differ; otherwise the marker below would
    // be taken from the middle of it.
    if (n == nvars) {
      std::vector<std::string> lines = SplitTextLines(text);
      // Each variable keeps a line, however short the stored list.
      if (lines.size() < d.KeyVarComments.size()) {
        lines.resize(d.KeyVarComments.size());
      }
      // Only short lists are padded; a longer one keeps its surplus lines.
      d.KeyVarComments = std::move(lines);
    }
  }
  const std::int32_t marker = context.In.GetI32();
  return context.In.ok() ? marker : 0;
}

void WriteKeyVarComments(DocumentWriteContext& context) {
  const DocumentArea& d = DocumentState();
  const std::int32_t n = d.MainBlock->NVars;
  const std::size_t before = context.Out.size();
  // The count stored is the number of variables, not of lines, because the reader compares it with
  // its own NVars.
  context.Out.PutI32(n);
  if (n > 0 && CheckWrite(context, 4, context.Out.size() - before)) {
    // Written with the line per variable that a read gives every list, so
    // that a document read and saved again is the same file.
    std::vector<std::string> lines = d.KeyVarComments;
    // With 3 variables and 2 lines held, 4 lines are written. The padding goes to a copy, so the
    // document itself stays unchanged.
    if (lines.size() < static_cast<std::size_t>(n) + 1) {
      lines.resize(static_cast<std::size_t>(n) + 1);
    }
    WriteZeroTerminated(context.Out, ListText(lines));
  }
  context.Out.PutI32(kKeyVarCommentsMarker);
}

// Every block whose upper-case name is `name` gets the list.
static bool GiveListToBlocks(const std::string& name,
                             const std::vector<std::string>& lines) {
  bool matched = false;
  const char written = DocumentState().DocumentDecimalSeparator;
  for (const auto& block : DocumentState().BlockList) {
    // Only the block's name is raised to upper case here, so `name` must arrive that way, as
    // WriteVarInfoEqnLists stores it. The loop runs on after a match.
    if (!block || UpperAscii(block->Name) != name) continue;
    matched = true;
    block->VarInfoEqnList = lines;
    for (std::string& line : block->VarInfoEqnList) {
      ConvertListSeparators(line, written);
    }
  }
  return matched;
}

void ReadVarInfoEqnLists(DocumentReadContext& context) {
  ByteReader& in = context.In;
  while (true) {
    const std::int32_t count = in.GetI32();
    // The count only tells whether another list follows; the number of lines comes from splitting
    // the text. The marker is read only if bytes are left after the closing zero.
    if (!in.ok() || count <= 0) {
      context.Marker = 0;
      if (in.ok() && in.remaining() > 0) context.Marker = in.GetI32();
      return;
    }
    const std::string name = in.GetCounted(kBlockNameCapacity);
    const std::int32_t length = in.GetI32();
    if (!in.ok() || length <= 0) return;
    std::string text;
    if (!ReadZeroTerminated(in, length, text)) return;
    if (!GiveListToBlocks(name, SplitTextLines(text))) {
      AddWarning(MessageWithArgs(kWarnBoundEquationsNoBlock, name));
    }
    // The data may also end straight after a list, without the closing zero.
    if (in.remaining() == 0) {
      context.Marker = 0;
      return;
    }
  }
}

void WriteVarInfoEqnLists(DocumentWriteContext& context) {
  for (const auto& block : DocumentState().BlockList) {
    // An empty list must be skipped: its count of 0 would be read as the end of all lists.
    if (!block || block->VarInfoEqnList.empty()) continue;
    context.Out.PutI32(static_cast<std::int32_t>(block->VarInfoEqnList.size()));
    context.Out.PutCounted(UpperAscii(block->Name), kBlockNameCapacity);
    WriteZeroTerminated(context.Out, ListText(block->VarInfoEqnList));
  }
  context.Out.PutI32(0);
  context.Out.PutI32(kBoundEquationsMarker);
}

// The lines of a stored list: UTF-16 little-endian behind its byte-order
// mark, else 1252 bytes.
static std::vector<std::u16string> LongStringLines(
    std::span<const std::uint8_t> bytes) {
  std::u16string text;
  if (bytes.size() >= 2 && bytes[0] == kBomLow && bytes[1] == kBomHigh) {
    // An odd last byte is dropped: FF FE 41 00 42 gives the single unit 0041.
    for (std::size_t k = 2; k + 1 < bytes.size(); k += 2) {
      text.push_back(static_cast<char16_t>(bytes[k] | (bytes[k + 1] << 8)));
    }
  } else {
    text = Cp1252ToUtf16(std::string(bytes.begin(), bytes.end()));
  }
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  // "A", CR LF, CR LF, "B" gives "A", an empty line and "B". A line end at the very end of the
  // text adds no further line.
  while (start < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == u'\r') ++start;
    if (start < text.size() && text[start] == u'\n') ++start;
  }
  return lines;
}

void ReadLongStrings(DocumentReadContext& context) {
  ByteReader& in = context.In;
  const std::int32_t count = in.GetI32();
  // An empty list is stored as its count alone, so no length or marker may be read here and
  // context.Marker stays as it was.
  if (!in.ok() || count <= 0) return;
  const std::int32_t length = in.GetI32();
  if (!in.ok() || length < 0 ||
      static_cast<std::size_t>(length) > in.remaining()) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  // With a length of 0 the list already held is kept, and the marker is still read.
  if (length != 0) {
    DocumentState().LongStringList =
        LongStringLines(in.Rest().first(static_cast<std::size_t>(length)));
    in.Skip(static_cast<std::size_t>(length));
  }
  const std::int32_t marker = in.GetI32();
  if (in.ok()) context.Marker = marker;
}

void WriteLongStrings(DocumentWriteContext& context) {
  const auto& list = DocumentState().LongStringList;
  context.Out.PutI32(static_cast<std::int32_t>(list.size()));
  if (list.empty()) return;
  std::u16string text;
  for (const std::u16string& line : list) {
    text += line;
    text += u"\r\n";
  }
  // The length is in bytes and includes the byte-order mark: the single line "AB" makes 4 units
  // with its CR LF, so 2 + 2 * 4 = 10.
  context.Out.PutI32(static_cast<std::int32_t>(2 + 2 * text.size()));
  context.Out.PutU8(kBomLow);
  context.Out.PutU8(kBomHigh);
  for (const char16_t u : text) {
    context.Out.PutU8(static_cast<std::uint8_t>(u & 0xFF));
    context.Out.PutU8(static_cast<std::uint8_t>(u >> 8));
  }
  context.Out.PutI32(kLongStringsMarker);
}

}  // namespace kyv
