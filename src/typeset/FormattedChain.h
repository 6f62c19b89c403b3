// FormattedChain.h - the group operations on layout chains that the
// typesetter's constructs and its walk share: the last item, append,
// shifts, the union of the drawn items' boxes and a new group head.
// Private to windows/.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>

#include "typeset/FormattedLayout.h"

namespace kyv::formatted_chain {

inline SItemRec* Last(SItemRec* chain) {
  while (chain->next) chain = chain->next.get();
  return chain;
}

inline void Append(SItemChain& chain, SItemChain tail) {
  if (!tail) return;
  if (!chain) {
    chain = std::move(tail);
    return;
  }
  Last(chain.get())->next = std::move(tail);
}

inline void ShiftRight(SItemRec* chain, int d) {
  for (SItemRec* p = chain; p; p = p->next.get()) {
    p->Box.Left += d;
    p->Box.Right += d;
  }
}

inline void ShiftDown(SItemRec* chain, int d) {
  for (SItemRec* p = chain; p; p = p->next.get()) {
    p->Box.Top += d;
    p->Box.Bottom += d;
  }
}

inline void Unite(Rect32& r, const Rect32& b) {
  r.Left = std::min(r.Left, b.Left);
  r.Top = std::min(r.Top, b.Top);
  r.Right = std::max(r.Right, b.Right);
  r.Bottom = std::max(r.Bottom, b.Bottom);
}

// The union of the first item's box and the boxes of the drawn items.
inline Rect32 ChainUnion(const SItemRec* chain) {
  Rect32 r = chain->Box;
  for (const SItemRec* p = chain->next.get(); p; p = p->next.get())
    if (p->Size > 0) Unite(r, p->Box);
  return r;
}

// A new head in front of the chain, spanning its drawn items.
inline SItemChain Group(SItemChain chain, int font_no) {
  auto head = std::make_unique<SItemRec>();
  head->Size = -1;
  head->Font = font_no;
  head->Box = ChainUnion(chain.get());
  head->next = std::move(chain);
  return head;
}

}  // namespace kyv::formatted_chain
