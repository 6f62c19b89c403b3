// DiagramClip.cpp - Copy, Cut and Delete of the diagram's selection.
#include "diagram/DiagramClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramButtonPaint.h"
#include "diagram/DiagramForm.h"
#include "platform/FixedText.h"
#include "plots/edit/PlotArrange.h"

namespace kyv {

namespace {

using DiagramClipKind = PlotObjecttype;

// Copies, cuts, deletes and pastes the records of one diagram window, which live in the lists of
// the shared DiagramFormState. CopytoClip makes a backup, builds detached copies, turns group
// members into positions in the clip's lists and then removes the originals for Cut and Delete.
// PasteDiagramItems moves a clip's records into the form and turns the positions back into
// pointers. Pictures and rich texts are pasted as new objects by functions of their own. Groups
// and members name each other by raw pointers, so each removal is followed by ForgetRemoved.
template <class T>
bool AnySelectedIn(const std::vector<std::unique_ptr<T>>& list,
                   std::int32_t window_no) {
  return std::any_of(list.begin(), list.end(), [window_no](const auto& e) {
    return e->Selected && e->WindowNo == window_no;
  });
}

// The copy a text block carries: the bound variable's name in upper case,
// no group, nothing held.
std::unique_ptr<DiagramTextRec> ClipText(const DiagramTextRec& t) {
  auto copy = std::make_unique<DiagramTextRec>(t);
  copy->VarName.clear();
  // A variable number below 1, or one without a variable, leaves the name empty; it was cleared
  // above so that no older name travels with the copy.
  if (t.VarNo >= 1 && G().MainBlock != nullptr) {
    if (const VariableRec* v = VariableAt(*G().MainBlock, t.VarNo))
      copy->VarName = UpperAscii(v->Name);
  }
  copy->inGroup = nullptr;
  copy->HoldHidden = copy->HoldLocked = false;
  return copy;
}

std::unique_ptr<DiagramObjectRec> ClipObject(const DiagramObjectRec& o) {
  auto copy = CopyDiagramObject(o);
  copy->InGroup = nullptr;
  copy->HoldHidden = copy->HoldLocked = false;
  // The texts inside a figure need the same treatment as loose ones, so that their variables'
  // names are carried too.
  if (copy->Figure) {
    for (auto& t : copy->Figure->Items) t = ClipText(*t);
  }
  return copy;
}

// Where each copied record stands in the clipboard's lists, so that a
// copied group names its members by position: members left out of the
// copy, and check boxes and radio groups (which no block carries), leave
// the group.
class ClipPositions {
 public:
  void Note(const void* original, std::size_t position) {
    at_[original] = static_cast<std::int32_t>(position);
  }
  // Entries that are not members, the markers above all, stay in their order, because
  // PastedGroups::Relink counts markers to know which list a position belongs to.
  void Store(std::vector<GroupEntry>& entries) const {
    std::vector<GroupEntry> kept;
    for (const GroupEntry& e : entries) {
      if (e.kind != GroupEntry::Kind::Member) {
        kept.push_back(e);
        continue;
      }
      const void* member = e.Object != nullptr   ? static_cast<const void*>(e.Object)
                           : e.Item != nullptr   ? static_cast<const void*>(e.Item)
                           : e.Button != nullptr ? static_cast<const void*>(e.Button)
                                                 : nullptr;
      const auto it = member ? at_.find(member) : at_.end();
      if (it != at_.end()) kept.push_back(GroupEntry::StoredAt(it->second));
    }
    entries = std::move(kept);
  }

 private:
  std::map<const void*, std::int32_t> at_;
};

// Removes the selected entries of window `window_no` from `list`, noting
// each one's address in `gone`.
template <class T>
void RemoveSelected(std::vector<std::unique_ptr<T>>& list,
                    std::int32_t window_no, std::set<const void*>& gone) {
  std::erase_if(list, [window_no, &gone](const auto& e) {
    if (!e->Selected || e->WindowNo != window_no) return false;
    // The address is noted while the record still exists; afterwards it is only compared, never
    // followed.
    gone.insert(e.get());
    return true;
  });
}

// Member entries and group links that name removed records go too.
void ForgetRemoved(DiagramFormRec& form, const std::set<const void*>& gone) {
  // Null is never in the set, so the unset pointers of an entry, and records without a group,
  // match nothing.
  const auto named = [&gone](const GroupEntry& e) {
    return e.kind == GroupEntry::Kind::Member &&
           (gone.contains(e.Object) || gone.contains(e.Item) ||
            gone.contains(e.Button) || gone.contains(e.CheckBox) ||
            gone.contains(e.RadioGroup));
  };
  for (auto& o : form.ObjectList.Objects) {
    if (o->GroupList) std::erase_if(*o->GroupList, named);
    if (gone.contains(o->InGroup)) o->InGroup = nullptr;
  }
  for (auto& t : form.TextList)
    if (gone.contains(t->inGroup)) t->inGroup = nullptr;
  for (auto& b : form.ButtonList)
    if (gone.contains(b->inGroup)) b->inGroup = nullptr;
  for (auto& c : form.CheckButtonList)
    if (gone.contains(c->inGroup)) c->inGroup = nullptr;
  for (auto& r : form.RadioGroupList)
    if (gone.contains(r->inGroup)) r->inGroup = nullptr;
}

void RemoveSelection(std::int32_t window_no) {
  DiagramFormRec& form = DiagramFormState();
  // This has to be asked before the removal, while the selected records are still in the list.
  const bool drops_copy = std::any_of(
      form.ObjectList.Objects.begin(), form.ObjectList.Objects.end(),
      [window_no](const auto& o) {
        return o->Selected && o->WindowNo == window_no &&
               (o->ObjectType == DiagramClipKind::PRTF || o->Figure != nullptr);
      });
  std::set<const void*> gone;
  RemoveSelected(form.ObjectList.Objects, window_no, gone);
  RemoveSelected(form.TextList, window_no, gone);
  RemoveSelected(form.ButtonList, window_no, gone);
  RemoveSelected(form.CheckButtonList, window_no, gone);
  RemoveSelected(form.RadioGroupList, window_no, gone);
  // Links are mended once, after all five lists have been thinned, so a group and members removed
  // together need no special order.
  ForgetRemoved(form, gone);
  // When a rich text or an object with a figure was removed, the backup is dropped as well, as in
  // CutRichTextObject.
  if (drops_copy) DisposeBackup();
}

}  // namespace

bool AnyDiagramSelection(std::int32_t window_no) {
  const DiagramFormRec& form = DiagramFormState();
  return AnySelectedIn(form.ObjectList.Objects, window_no) ||
         AnySelectedIn(form.TextList, window_no) ||
         AnySelectedIn(form.ButtonList, window_no) ||
         AnySelectedIn(form.CheckButtonList, window_no) ||
         AnySelectedIn(form.RadioGroupList, window_no);
}

void UnselectAllDiagram(std::int32_t window_no) {
  DiagramFormRec& form = DiagramFormState();
  const auto clear = [window_no](auto& list) {
    for (auto& e : list)
      if (e->WindowNo == window_no) e->Selected = false;
  };
  clear(form.ObjectList.Objects);
  clear(form.TextList);
  clear(form.ButtonList);
  clear(form.CheckButtonList);
  clear(form.RadioGroupList);
}

DiagramClipOutcome CopytoClip(std::int32_t window_no, DiagramClientSize client,
                              DiagramClipCommand command) {
  DiagramClipOutcome out;
  const bool copying = command == DiagramClipCommand::Copy;
  // Cut and Delete without a selection do nothing, not even a backup. Copy without one goes on and
  // reports the whole window.
  if (!copying && !AnyDiagramSelection(window_no)) return out;
  MakeBackup(window_no, client);
  // Delete leaves the contents of the clipboard alone.
  out.EmptyClipboard = command != DiagramClipCommand::Delete;
  if (!AnyDiagramSelection(window_no)) {
    out.kind = DiagramClipOutcome::Kind::WholeWindow;
    return out;
  }
  DiagramFormRec& form = DiagramFormState();
  ClipPositions at;
  for (const auto& o : form.ObjectList.Objects) {
    if (!o->Selected || o->WindowNo != window_no) continue;
    if (o->ObjectType == DiagramClipKind::TextSeparator) continue;
    // A rich text does not travel among the blocks: the first selected one becomes the whole
    // result and the blocks gathered so far are dropped. Nothing is removed or unselected on this
    // path, and RichText points at the record in the form, so it holds only while that record
    // stays there.
    if (o->ObjectType == DiagramClipKind::PRTF &&
        command != DiagramClipCommand::Delete) {
      out.kind = DiagramClipOutcome::Kind::RichText;
      out.RichText = o.get();
      out.Clip = {};
      return out;
    }
    // The position is noted before the copy is added, when the list's size is the index the copy
    // will get.
    at.Note(o.get(), out.Clip.Objects.size());
    out.Clip.Objects.push_back(ClipObject(*o));
  }
  for (const auto& t : form.TextList)
    if (t->Selected && t->WindowNo == window_no) {
      at.Note(t.get(), out.Clip.Items.size());
      out.Clip.Items.push_back(ClipText(*t));
    }
  for (const auto& b : form.ButtonList)
    if (b->Selected && b->WindowNo == window_no) {
      at.Note(b.get(), out.Clip.Buttons.size());
      TPlotButton copy = *b;
      copy.inGroup = nullptr;
      out.Clip.Buttons.push_back(std::move(copy));
    }
  // Member positions are filled in only now that all three lists are complete, since a group may
  // name a record that was copied after it.
  for (auto& o : out.Clip.Objects)
    if (o->ObjectType == DiagramClipKind::PGroup && o->GroupList)
      at.Store(*o->GroupList);
  out.kind = DiagramClipOutcome::Kind::Items;
  if (command != DiagramClipCommand::Copy) {
    // The clip owns its copies and its groups hold positions instead of pointers, so the originals
    // can go.
    RemoveSelection(window_no);
    MarkChanged(StatusReason::DiagramEdited);
  }
  UnselectAllDiagram(window_no);
  // Delete runs through the same copying pass as Cut; its clip is thrown away at the end.
  if (command == DiagramClipCommand::Delete) out.Clip = {};
  return out;
}

namespace {

constexpr std::int16_t kPasteShift = 10;      // [px]
constexpr std::int32_t kPointsPasteShift = 5;  // [px]
constexpr std::int32_t kDiagramClipPictureCorner = 20;  // [px]
constexpr Real kPictureMargin = 1.05L;

void Shift(SmallRect& r) {
  r.Left = static_cast<std::int16_t>(r.Left + kPasteShift);
  r.Top = static_cast<std::int16_t>(r.Top + kPasteShift);
  r.Right = static_cast<std::int16_t>(r.Right + kPasteShift);
  r.Bottom = static_cast<std::int16_t>(r.Bottom + kPasteShift);
}

void PlaceText(DiagramTextRec& t, std::int32_t window_no) {
  if (t.TextType == DiagTextType::justtext) t.VarNo_Left = 0;
  Shift(t.theRect);
  t.WindowNo = window_no;
  // The drop-down and the slider hold window numbers of their own, which must follow the text to
  // its new window.
  if (t.DropDown) t.DropDown->ParentWindowNo = window_no;
  if (t.Slider) t.Slider->OwnerWindowNo = window_no;
  t.inGroup = nullptr;
}

void PlaceObject(DiagramObjectRec& o, std::int32_t window_no) {
  o.Locked = false;
  o.InGroup = nullptr;
  Shift(o.theRect);
  // The test needs the window the object came from, so WindowNo is set only after it. The points
  // move only when the line returns to that same window, and its bounds are then worked out again.
  if (o.ObjectType == PlotObjecttype::PPolyLine && !o.Pts.empty() &&
      o.WindowNo == window_no) {
    for (PlotPoint& p : o.Pts) {
      p.X += kPointsPasteShift;
      p.Y += kPointsPasteShift;
    }
    PolyLineBounds(o);
  }
  o.WindowNo = window_no;
  if (!o.Figure) return;
  // The parts of a figure are placed the same way, to any depth, so they move and change window
  // with it.
  for (auto& m : o.Figure->Objects) PlaceObject(*m, window_no);
  for (auto& t : o.Figure->Items) PlaceText(*t, window_no);
}

// The records of one paste, by their positions in the blocks: a pasted
// group's stored positions become its members; a position past the end
// (a block from elsewhere) leaves the group.
struct PastedGroups {
  std::vector<DiagramObjectRec*> Objects;
  std::vector<DiagramTextRec*> Items;
  std::vector<TPlotButton*> Buttons;

  template <class T>
  static T* At(const std::vector<T*>& list, std::int32_t k) {
    return k >= 0 && static_cast<std::size_t>(k) < list.size()
               ? list[static_cast<std::size_t>(k)]
               : nullptr;
  }
  // Turns a stored position into a pointer and links the member back to `g`. False tells Relink to
  // drop the entry: the position is out of range, the group names itself, or the section is none
  // of the three.
  bool Bind(GroupEntry& e, std::int32_t section, DiagramObjectRec& g) const {
    // The position is read first because the next line resets the entry.
    const std::int32_t k = e.Stored;
    e = GroupEntry{};
    e.kind = GroupEntry::Kind::Member;
    switch (static_cast<GroupSection>(section)) {
      case GroupSection::Objects:
        e.Object = At(Objects, k);
        if (e.Object == &g || e.Object == nullptr) return false;
        e.Object->InGroup = &g;
        return true;
      case GroupSection::Items:
        e.Item = At(Items, k);
        if (e.Item == nullptr) return false;
        e.Item->inGroup = &g;
        return true;
      case GroupSection::Buttons:
        e.Button = At(Buttons, k);
        if (e.Button == nullptr) return false;
        e.Button->inGroup = &g;
        return true;
      default:
        return false;
    }
  }
  void Relink() const {
    for (DiagramObjectRec* g : Objects) {
      if (g->ObjectType != DiagramClipKind::PGroup || !g->GroupList) continue;
      // The section starts at 1 and grows at each marker, so even an empty section needs its
      // marker for the later ones to be read from the right list.
      std::int32_t section = 1;
      std::vector<GroupEntry> kept;
      // Each entry is a copy, which Bind can rewrite freely. One that already holds pointers
      // instead of a position is dropped, as only stored positions refer to this paste.
      for (GroupEntry e : *g->GroupList) {
        if (e.kind == GroupEntry::Kind::Marker) {
          ++section;
          kept.push_back(e);
        } else if (e.kind == GroupEntry::Kind::Stored && Bind(e, section, *g)) {
          kept.push_back(e);
        }
      }
      *g->GroupList = std::move(kept);
    }
  }
};

}  // namespace

void PasteDiagramItems(std::int32_t window_no, DiagramClientSize client,
                       DiagramClipItems items) {
  MakeBackup(window_no, client);
  DiagramFormRec& form = DiagramFormState();
  PastedGroups groups;
  // The addresses are gathered before the records move into the form. Moving a unique_ptr changes
  // the owner but not the address, so they stay valid.
  for (auto& o : items.Objects) groups.Objects.push_back(o.get());
  for (auto& t : items.Items) groups.Items.push_back(t.get());
  for (auto& o : items.Objects) {
    PlaceObject(*o, window_no);
    o->Selected = true;
    form.ObjectList.Objects.push_back(std::move(o));
  }
  for (auto& t : items.Items) {
    PlaceText(*t, window_no);
    t->Selected = true;
    form.TextList.push_back(std::move(t));
  }
  for (TPlotButton& b : items.Buttons) {
    b.Bounds.Left += kPasteShift;
    b.Bounds.Top += kPasteShift;
    b.Bounds.Visible = true;
    // The held position moves by the same 10 pixels, which keeps it in step with the bounds.
    b.HoldLeft += kPasteShift;
    b.HoldTop += kPasteShift;
    b.WindowNo = window_no;
    b.inGroup = nullptr;
    b.Locked = b.HoldLocked = b.HoldHidden = false;
    // No picture travels with the record: the named file gives it again.
    b.GlyphBytes.clear();
    if (!b.GlyphFileName.empty() && b.ButtonType != TButtonType::MovieBButton)
      AssignGlyph(b);
    // Buttons travel by value, so a lasting address exists only once the record is on the heap;
    // that is why they join `groups` here and not earlier.
    form.ButtonList.push_back(std::make_unique<TPlotButton>(std::move(b)));
    groups.Buttons.push_back(form.ButtonList.back().get());
  }
  // Relinking comes last: it needs all three lists filled, and the placing above clears every
  // group link.
  groups.Relink();
  MarkChanged(StatusReason::DiagramEdited);
}

// Shrinks a picture that is too large and never enlarges one. For 1000 by 400 in a client of 800
// by 600, the larger ratio is 1.25, times 1.05 is 1.3125, which gives 762 by 305 and the rectangle
// 20, 20, 782, 325. A client without area gives a factor of 0, so the size is kept.
Rect32 PastedPictureRect(std::int32_t width, std::int32_t height,
                         DiagramClientSize client, bool keep_size) {
  const Real s =
      client.Width > 0 && client.Height > 0
          ? std::max(static_cast<Real>(width) / client.Width,
                     static_cast<Real>(height) / client.Height) *
                kPictureMargin
          : 0.0L;
  if (s > 1.0L && !keep_size) {
    width = static_cast<std::int32_t>(std::lround(width / s));
    height = static_cast<std::int32_t>(std::lround(height / s));
  }
  return {kDiagramClipPictureCorner, kDiagramClipPictureCorner,
          kDiagramClipPictureCorner + width,
          kDiagramClipPictureCorner + height};
}

namespace {

constexpr std::int32_t kRichTextLeft = 5;     // [px]
constexpr std::int32_t kRichTextTop = 20;
constexpr std::int32_t kRichTextRight = 20;   // short of the client's right
constexpr std::int32_t kRichTextBottom = 10;  // short of its bottom
constexpr std::int32_t kShrinkStep = 25;
constexpr int kShrinkSteps = 26;
constexpr std::int32_t kShrinkFloor = 50;

// A new object of window `window_no` as a paste makes it.
std::unique_ptr<DiagramObjectRec> NewPastedObject(std::int32_t window_no,
                                                  PlotObjecttype kind) {
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = kind;
  o->WindowNo = window_no;
  o->LineNo = 1;
  o->AspectRatio = 1.0L;
  o->Selected = true;
  return o;
}

}  // namespace

bool PastePictureObject(std::int32_t window_no, DiagramClientSize client,
                        std::vector<std::uint8_t> bytes, std::int32_t width,
                        std::int32_t height, bool keep_size) {
  MakeBackup(window_no, client);
  if (bytes.empty() || width <= 0 || height <= 0) return false;
  auto o = NewPastedObject(window_no, DiagramClipKind::PMeta);
  const Rect32 at = PastedPictureRect(width, height, client, keep_size);
  o->theRect = RectToSmallRect(at);
  o->aMeta = PictureBytes::Bytes(bytes.begin(), bytes.end());
  // The size kept here is the one the picture was placed at, not the width and height passed in,
  // which may have been scaled down.
  o->aMetaWidth = at.Right - at.Left;
  o->aMetaHeight = at.Bottom - at.Top;
  DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

// Lowers the height in steps of 25 and returns the last one at which the text did not scroll. From
// 400, with a text that needs 310, it tries 375, 350 and 325, finds that 300 scrolls and returns
// 325.
std::int32_t ShrunkRichTextHeight(
    std::int32_t height, const std::function<bool(std::int32_t)>& scrolls) {
  if (scrolls(height)) return height;  // a long text keeps its scroll bar
  for (int step = 0; step < kShrinkSteps; ++step) {
    const std::int32_t before = height;
    height -= kShrinkStep;
    if (scrolls(height)) return before;
    // Ends the search for a text that hardly needs room: from 60 it goes to 35 and then 10, and
    // stops there because 35 is below the floor.
    if (before < kShrinkFloor) break;
  }
  return height;
}

DiagramObjectRec& PasteRichTextObject(
    std::int32_t window_no, DiagramClientSize client, const ReportDocument& doc,
    const std::function<bool(std::int32_t)>& scrolls) {
  MakeBackup(window_no, client);
  auto o = NewPastedObject(window_no, DiagramClipKind::PRTF);
  o->Rich.Edit(doc, o->RichText);
  const std::int32_t top = kRichTextTop;
  const std::int32_t full = client.Height - kRichTextBottom - top;
  // In a client 500 high the full height is 470. A text that scrolls there gets bottom 490; one
  // that shrinks to 345 gets 345 + 20 + 10 = 375.
  const std::int32_t bottom =
      scrolls(full) ? top + full
                    : ShrunkRichTextHeight(full, scrolls) + top + kRichTextBottom;
  o->theRect = RectToSmallRect(
      {kRichTextLeft, top, client.Width - kRichTextRight, bottom});
  DiagramFormRec& form = DiagramFormState();
  form.ObjectList.Objects.push_back(std::move(o));
  MarkChanged(StatusReason::DiagramEdited);
  // `o` was moved from above, so the reference is taken from the list, which now owns the record.
  return *form.ObjectList.Objects.back();
}

// Each line break ends a paragraph, and "\r\n" counts as one break. "a\r\nb\n" gives three
// paragraphs, the last one empty, and an empty text gives a single empty paragraph.
ReportDocument PlainTextDocument(std::string_view text) {
  ReportDocument doc;
  doc.Paragraphs.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of("\r\n", start);
    ReportParagraph p;
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty()) p.Items.emplace_back(ReportRun{std::string(line), {}});
    doc.Paragraphs.push_back(std::move(p));
    if (end == std::string_view::npos) break;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return doc;
}

// Gives the first match in list order, or null; the form keeps ownership.
DiagramObjectRec* SelectedRichText(std::int32_t window_no) {
  for (const auto& o : DiagramFormState().ObjectList.Objects)
    if (o->Selected && o->WindowNo == window_no &&
        o->ObjectType == DiagramClipKind::PRTF)
      return o.get();
  return nullptr;
}

// Takes `item` out of `list` with the group entries and links that name it.
template <class List, class Item>
static auto TakeOutOf(List& list, const Item& item) {
  const auto it = std::find_if(list.begin(), list.end(),
                               [&item](const auto& e) { return e.get() == &item; });
  // An item that is not in the list gives a null pointer and changes nothing.
  if (it == list.end()) return typename List::value_type{};
  // The record is moved out before the erase, so it outlives its place in the list and goes to the
  // caller, who then owns it.
  typename List::value_type gone = std::move(*it);
  list.erase(it);
  ForgetRemoved(DiagramFormState(), {gone.get()});
  return gone;
}

std::unique_ptr<DiagramObjectRec> TakeOutDiagramObject(const DiagramObjectRec& o) {
  return TakeOutOf(DiagramFormState().ObjectList.Objects, o);
}

std::unique_ptr<TPlotButton> TakeOutDiagramButton(const TPlotButton& b) {
  return TakeOutOf(DiagramFormState().ButtonList, b);
}

// The record is destroyed as soon as the result of the take-out is dropped, so `o` must not be
// used after this call.
void CutRichTextObject(DiagramObjectRec& o) {
  (void)TakeOutDiagramObject(o);
  DisposeBackup();
}

}  // namespace kyv
