// DiagramRecords.h - the stored form of a diagram item (DiagramTextRec):
// one packed block of 397 bytes, its fields in declaration order,
// little-endian. Links are stored as zero, except that a non-zero
// DropDown link tells that the item has a drop-down list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "diagram/DiagramRecs.h"

namespace kyv {

inline constexpr std::size_t kDiagramTextRecBytes = 397;
// The leading part (through Len) of compatible saves and older documents.
inline constexpr std::size_t kShortDiagramTextRecBytes = 75;

// Offsets of the fields the section writers change in a record image.
inline constexpr std::size_t kItemDropDownIndexAt = 3;
inline constexpr std::size_t kItemCopyRectAt = 27;
inline constexpr std::size_t kItemLenAt = 73;

std::vector<std::uint8_t> EncodeDiagramTextRec(const DiagramTextRec& item,
                                               bool drop_down_link);
// `image` holds kDiagramTextRecBytes. False when a counted text's length
// exceeds its capacity.
[[nodiscard]] bool DecodeDiagramTextRec(std::span<const std::uint8_t> image,
                                        DiagramTextRec& item,
                                        bool& drop_down_link);

}  // namespace kyv
