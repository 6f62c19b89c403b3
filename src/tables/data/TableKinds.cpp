// TableKinds.cpp - the names and window tags of the four table kinds, the
// notice of a kind's changed tables, the Arrays tab of a block and the
// window half's actions.
#include "tables/data/TableKinds.h"

#include <string>

#include "core/model/OwnedState.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "platform/FixedText.h"

// Maps the four table kinds to their names and window tags, finds the Arrays tab of a block, and
// passes calls on to the tables' windows. TableKindTag and TagTableKind are inverses for the four
// kinds, and both give 0 for other input. The window calls go through function objects that may be
// empty; each is tested first, so without a window half they do nothing or give null.
std::string kyv::TableKindName(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return "Parametric Table";
    case kLookupKind:
      return "Lookup Table";
    case kArraysKind:
      return "Arrays Table";
    case kIntegralKind:
      return "Integral Table";
    default:
      return "?";
  }
}

std::int32_t kyv::TableKindTag(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return kParametricTag;
    case kLookupKind:
      return kLookupTag;
    case kArraysKind:
      return kArraysTag;
    case kIntegralKind:
      return kIntegralTag;
    default:
      return 0;
  }
}

std::int32_t kyv::TagTableKind(std::int32_t tag) {
  switch (tag) {
    case kParametricTag:
      return kParametricKind;
    case kLookupTag:
      return kLookupKind;
    case kArraysTag:
      return kArraysKind;
    case kIntegralTag:
      return kIntegralKind;
    default:
      return 0;
  }
}

void kyv::NoteTableWindow(std::int32_t kind, TableWindowEvent event) {
  if (WindowLinks().TableWindowChanged)
    WindowLinks().TableWindowChanged(kind, event);
}

std::int32_t kyv::ArrayTablePosition(std::string_view name,
                                     const BlockRec* block) {
  const std::string key = UpperAscii(name);
  // Without a block the name has to match a whole caption.
  const bool appended = block && block->AppendtoMain;
  const auto& list = TableData().TableLists[kArraysKind];
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string caption = UpperAscii(list[i]->Name);
    if (caption == key) return static_cast<std::int32_t>(i + 1);
    if (!appended) continue;
    // For the name "flow", the caption "FLOW\2" has its last backslash at 4, and the four
    // characters before it equal the key. The first tab in list order that fits wins, whether by
    // its whole caption or by this prefix.
    const std::size_t slash = caption.rfind('\\');
    if (slash != std::string::npos && caption.substr(0, slash) == key) {
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return 0;
}

kyv::TableWindowActions& kyv::TableWindowHooks() {
  return OwnedState<TableWindowActions>();
}

kyv::TableCellView* kyv::TableWindowView(std::int32_t kind) {
  const TableWindowActions& window = TableWindowHooks();
  return window.ViewOf ? window.ViewOf(kind) : nullptr;
}

void kyv::StoreShownTable(std::int32_t kind) {
  const TableWindowActions& window = TableWindowHooks();
  if (window.StoreShown) window.StoreShown(kind);
}
