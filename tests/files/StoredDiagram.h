// StoredDiagram.h - stored diagram items laid out byte by byte at the
// offsets the document format gives them, independent of the codec under
// test.
#pragma once

#include <cstdint>
#include <string_view>

#include "StoredPlots.h"

namespace kyv {

// DiagramTextRec, 397 bytes (75 in compatible saves and older documents).
namespace item_at {
inline constexpr std::size_t TextType = 0, VarNo = 1, DropDownIndex = 3,
                             DropDown = 5, Value = 9, theRect = 19,
                             CopyRect = 27, ColorVarNo = 39,
                             Justification = 47, Opaque = 49, Box = 50,
                             SliderShowValue = 51, VarNameWidth = 55,
                             UnitsWidth = 57, WindowNo = 61,
                             NDropDownStrings = 65, Hidden = 67,
                             Selected = 68, FileNo = 69, HideVarNo = 71,
                             Len = 73, theText = 75, HF = 382;
}  // namespace item_at

// The rest of PlotObjectRec's offsets that the diagram uses.
namespace dobject_at {
inline constexpr std::size_t LineNo = 1, oldColorNo = 3, LineColorVarNo = 21,
                             AngleVarNo = 27, ArrowHead = 53, WindowNo = 57,
                             AnimateSkip = 79, HideVarNo = 80, Hide = 82,
                             VarNo = 83, GroupList = 103;
}  // namespace dobject_at

inline OffsetRecord StoredItem(std::uint8_t type, std::int32_t window_no,
                               std::string_view text, std::size_t size) {
  OffsetRecord r(size);
  r.U8(item_at::TextType, type).I16(item_at::WindowNo, window_no);
  PutRect(r, item_at::theRect, 10, 20, 110, 40);
  r.I16(item_at::Len, static_cast<std::int32_t>(text.size()));
  r.Counted(item_at::theText, text);
  return r;
}

// The text behind a record: its length byte and characters.
inline void AppendItemText(PlotBytes& out, std::string_view text) {
  out.Bytes({static_cast<std::uint8_t>(text.size())});
  for (const char ch : text) out.Bytes({static_cast<std::uint8_t>(ch)});
}

// A caption or item string: Integer L, the text and its zero.
inline void AppendCaption(PlotBytes& out, std::string_view text) {
  out.I32(static_cast<std::int32_t>(text.size()) + 1);
  for (const char ch : text) out.Bytes({static_cast<std::uint8_t>(ch)});
  out.Bytes({0});
}

// An equations text: Integer L and the bytes.
inline void AppendEquations(PlotBytes& out, std::string_view text) {
  out.I32(static_cast<std::int32_t>(text.size()));
  for (const char ch : text) out.Bytes({static_cast<std::uint8_t>(ch)});
}

}  // namespace kyv
