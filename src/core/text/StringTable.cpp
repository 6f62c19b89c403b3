// StringTable.cpp - open-addressing hash over the string-value table. The
// hash function is fixed: documents and tables store string numbers, and
// the order in which texts are found must not change between versions.
// The hash is taken of the upper-case form, so texts that differ only in
// case share a probe sequence; a slot matches only its exact text.
#include "core/text/StringTable.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/ProgramTablesArea.h"
#include "platform/FixedText.h"
#include "platform/HashProbe.h"

namespace kyv {

// Slots 1..kHashSlots are used; slot 0 never holds a text.
static constexpr std::int32_t kHashSlots = kStringHashSize - 1;

// Weighted sum over the first six characters (last to first), the length,
// and for longer texts the last five characters: h += c*w; w = 17*w - 1,
// in 32-bit wrap-around arithmetic.
static std::int32_t HashOf(std::string_view upper) {
  std::uint32_t h = 0;
  std::uint32_t w = 1;
  const auto add = [&](std::uint32_t c) {
    h += c * w;
    w = 17u * w - 1u;
  };
  const std::size_t length = upper.size();
  const std::size_t head = length < 6 ? length : 6;
  for (std::size_t i = head; i >= 1; --i) {
    add(static_cast<unsigned char>(upper[i - 1]));
  }
  add(static_cast<std::uint32_t>(length));
  if (length > 6) {
    for (std::size_t i = length - 4; i <= length; ++i) {
      add(static_cast<unsigned char>(upper[i - 1]));
    }
  }
  return static_cast<std::int32_t>(h);
}

}  // namespace kyv

std::int32_t kyv::FindStringSlot(std::string_view text) {
  const std::string upper = UpperAscii(text);
  const std::int32_t h = HashOf(upper);
  const std::int32_t remainder = h % kHashSlots;  // truncating
  std::int32_t slot = (remainder < 0 ? -remainder : remainder) + 1;
  const std::int32_t step = ProbeStep(upper, kHashSlots);
  const ProgramTablesArea& g = ProgramTables();
  // The step is coprime with the slot count: each slot is visited at most
  // once, so a full hash cannot make the probe run forever.
  for (std::int32_t probes = 0; probes < kHashSlots; ++probes) {
    const std::int32_t held = g.StringHash[slot];
    if (held == 0) return slot;
    const bool matches =
        held > 0 && held <= static_cast<std::int32_t>(g.StringTable.size()) &&
        g.StringTable[held - 1] == text;
    if (matches) return slot;
    slot = (slot - 1 + step) % kHashSlots + 1;
  }
  return 0;
}

std::int32_t kyv::StoreStringValue(std::string_view text) {
  if (text.size() > 1 && text.front() == '\'' && text.back() == '\'') {
    text = text.substr(1, text.size() - 2);
  }
  const std::int32_t slot = FindStringSlot(text);
  ProgramTablesArea& g = ProgramTables();
  if (slot > 0 && g.StringHash[slot] > 0) return g.StringHash[slot];
  // Refuse rather than grow past the limit, so the hash never fills up.
  if (slot == 0 ||
      g.StringTable.size() >= static_cast<std::size_t>(kMaxStringValues)) {
    ErrorState().NextHelpContext = 0;
    SetError(kErrTooManyStrings, std::to_string(kMaxStringValues));
    return 0;
  }
  g.StringTable.emplace_back(text);
  const auto number = static_cast<std::int32_t>(g.StringTable.size());
  g.StringHash[slot] = number;
  return number;
}

std::string kyv::StringTableText(std::int32_t n) {
  const auto& table = ProgramTables().StringTable;
  if (n < 1 || n > static_cast<std::int32_t>(table.size())) return "??";
  return CutText(table[n - 1], kShortTextCapacity);
}
