// TableKinds.cpp - the names and window tags of the four table kinds, and
// the notice of a kind's changed tables.
#include "tables/data/TableKinds.h"

#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"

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
