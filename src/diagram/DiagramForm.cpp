// DiagramForm.cpp - the Diagram window's model without drawing.
#include "diagram/DiagramForm.h"

#include <algorithm>
#include <span>

#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/errors/RunPolicies.h"
#include "core/model/DocumentHooks.h"
#include "core/text/StringRefs.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/model/PlotWindow.h"

namespace kyv {

// Old picture extents are 0.01 mm; this turns them into pixels.
static constexpr Real kOldPictureUnitsPerPixel = 25.4L;

// Makes the form on first use, so merely asking for it creates one. Code that must not do so tests
// DocumentState().DiagramForm first. A reference from here is good until the reset hook replaces
// the form, so don't keep it across a document reset.
DiagramFormRec& DiagramFormState() {
  DocumentArea& d = DocumentState();
  if (!d.DiagramForm) d.DiagramForm = std::make_shared<DiagramFormRec>();
  return *d.DiagramForm;
}

bool IsHotAreaWindow(std::int32_t window_no) {
  const auto& areas = DiagramFormState().HotAreaList;
  // Hot area windows count from 1. Any other number, 0 included, makes DiagramWindowOf fall back
  // to the main window.
  return window_no >= 1 &&
         window_no <= static_cast<std::int32_t>(areas.size());
}

DiagramWindowRec& DiagramWindowOf(std::int32_t window_no) {
  DiagramFormRec& form = DiagramFormState();
  if (!IsHotAreaWindow(window_no)) return form.Main;
  return *form.HotAreaList[static_cast<std::size_t>(window_no - 1)]->theForm;
}

// Removes the drawing objects of all windows, groups included; text items, buttons and controls
// stay in their own lists.
void DisposeDiagramObjects() { DiagramFormState().ObjectList = {}; }

std::int32_t CountDropDownStrings() {
  std::int32_t n = 0;
  for (const auto& item : DiagramFormState().TextList) {
    // Items without a drop-down list add nothing.
    if (item->DropDown) {
      n += static_cast<std::int32_t>(item->DropDown->Items.size());
    }
  }
  return n;
}

// ------------------------------------------------------------- groups

static void JoinGroup(DiagramControlRec& c, const DiagramObjectRec& group,
                      DiagramObjectRec* g) {
  c.inGroup = g;
  // A member takes its hidden and locked state from the group and loses its own, held states
  // included. BindMember does the same for objects, text items and buttons.
  c.Hidden = group.Hide;
  c.Locked = group.Locked;
  c.HoldLocked = c.HoldHidden = false;
}

// Binds `e` to entry `b` of the list of section `s`; false when there is
// no such entry.
static bool BindMember(GroupEntry& e, std::int32_t s, std::size_t b,
                       DiagramObjectRec& group) {
  DiagramFormRec& form = DiagramFormState();
  // Set before the position is checked, so a false return leaves the entry half changed;
  // RelinkGroup then restores it.
  e.kind = GroupEntry::Kind::Member;
  switch (static_cast<GroupSection>(s)) {
    case GroupSection::Objects: {
      // `b` counts from 0, so a position equal to the list's size is already missing.
      if (b >= form.ObjectList.Objects.size()) return false;
      DiagramObjectRec& o = *form.ObjectList.Objects[b];
      e.Object = &o;
      o.InGroup = &group;
      o.Hide = group.Hide;
      o.Locked = group.Locked;
      o.HoldLocked = o.HoldHidden = false;
      return true;
    }
    case GroupSection::Items: {
      if (b >= form.TextList.size()) return false;
      DiagramTextRec& t = *form.TextList[b];
      e.Item = &t;
      t.inGroup = &group;
      t.Hidden = group.Hide;
      t.Locked = group.Locked;
      t.HoldLocked = t.HoldHidden = false;
      return true;
    }
    case GroupSection::Buttons: {
      if (b >= form.ButtonList.size()) return false;
      TPlotButton& button = *form.ButtonList[b];
      e.Button = &button;
      button.inGroup = &group;
      button.Hidden = group.Hide;
      button.Locked = group.Locked;
      button.HoldLocked = button.HoldHidden = false;
      return true;
    }
    case GroupSection::CheckBoxes:
      if (b >= form.CheckButtonList.size()) return false;
      e.CheckBox = form.CheckButtonList[b].get();
      JoinGroup(*e.CheckBox, group, &group);
      return true;
    case GroupSection::RadioGroups:
      if (b >= form.RadioGroupList.size()) return false;
      e.RadioGroup = form.RadioGroupList[b].get();
      JoinGroup(*e.RadioGroup, group, &group);
      return true;
  }
  return false;
}

// False when a position does not exist.
static bool RelinkGroup(DiagramObjectRec& group) {
  // Cleared even when a member below turns out to be missing.
  group.theRect = SmallRect{};
  // Markers divide the list into sections, and a stored number is a position within its section's
  // list. Entries 0, 2, marker, 1 mean positions 0 and 2 of the first section and position 1 of
  // the second.
  std::int32_t s = 1;
  for (GroupEntry& e : *group.GroupList) {
    if (e.kind == GroupEntry::Kind::Marker) {
      ++s;
      continue;
    }
    // Entries already bound are passed over, so relinking again doesn't reset their members'
    // states.
    if (e.kind != GroupEntry::Kind::Stored || e.Stored < 0) continue;
    const std::int32_t b = e.Stored;
    if (s > kGroupSections ||
        !BindMember(e, s, static_cast<std::size_t>(b), group)) {
      // Puts the stored position back so the entry isn't taken for a bound member. Entries before
      // it stay bound, those after it stay stored.
      e = GroupEntry::StoredAt(b);
      return false;
    }
  }
  return true;
}

}  // namespace kyv

// Turns the stored positions in groups into pointers. The lists must be filled and in their stored
// order by then, since the positions index them.
void kyv::RelinkGroups() {
  for (const auto& o : DiagramFormState().ObjectList.Objects) {
    if (o->ObjectType != PlotObjecttype::PGroup || !o->GroupList) continue;
    // The first group with a missing member ends the whole pass; groups after it stay unlinked.
    if (!RelinkGroup(*o)) {
      BeepThrottled();
      return;
    }
  }
}

// ------------------------------------------------------- old pictures

static void ConvertOldDiagramPicture(kyv::DiagramWindowRec& w) {
  using namespace kyv;
  const std::optional<Rect32> at = BackgroundPictureRect(w);
  // No old picture, nothing to convert. Past this point OldPicture is set, so it can be
  // dereferenced.
  if (!at) return;
  const OldDiagramPicture& old = *w.OldPicture;
  const std::int32_t width = at->Right - at->Left;
  const std::int32_t height = at->Bottom - at->Top;
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = PlotObjecttype::PMeta;
  o->WindowNo = w.DiagramWindowNo;
  o->theRect = RectToSmallRect(*at);
  // The old picture's bytes stand for the picture played into it.
  o->aMeta = old.Bits;
  o->aMetaWidth = width;
  o->aMetaHeight = height;
  o->AspectRatio = 1.0L;
  // Appended, so the positions of the existing objects, which stored group entries refer to, don't
  // shift.
  DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  // Dropped once converted, so a second call adds no second object. `old` must not be used after
  // this.
  w.OldPicture.reset();
}

std::optional<kyv::Rect32> kyv::BackgroundPictureRect(
    const DiagramWindowRec& w) {
  if (!w.OldPicture) return std::nullopt;
  // An XExt of 2540 gives 2540 / 25.4 = 100 pixels; with an offset of 10 the picture runs from 10
  // to 110. An extent that can't be rounded to 32 bits counts as 0.
  const std::int32_t width =
      RoundToInt32(w.OldPicture->XExt / kOldPictureUnitsPerPixel).value_or(0);
  const std::int32_t height =
      RoundToInt32(w.OldPicture->YExt / kOldPictureUnitsPerPixel).value_or(0);
  return Rect32{w.DiagramOffset.X, w.DiagramOffset.Y,
                width + w.DiagramOffset.X, height + w.DiagramOffset.Y};
}

void kyv::ConvertOldDiagramPictures() {
  DiagramFormRec& form = DiagramFormState();
  ConvertOldDiagramPicture(form.Main);
  for (const auto& area : form.HotAreaList) {
    // A hot area may have no window record yet; it is passed over.
    if (area->theForm) ConvertOldDiagramPicture(*area->theForm);
  }
}

void kyv::SetupControlCaptions() {
  DiagramFormRec& form = DiagramFormState();
  for (const auto& c : form.CheckButtonList) {
    // The resolved text overwrites the reference, so the reference itself is not kept.
    c->Caption = ResolveStringRef(c->Caption);
  }
  for (const auto& g : form.RadioGroupList) {
    g->Caption = ResolveStringRef(g->Caption);
    for (RadioItem& item : g->Items) item.Text = ResolveStringRef(item.Text);
  }
}

// --------------------------------------------------------- equations

static bool KeepsEquationLine(std::string_view line) {
  // The tests run on an upper-case copy, so "call f(x)" and "CALL f(x)" are judged alike.
  std::string u = kyv::UpperAscii(line);
  // Leading spaces go, but not tabs. In a line of blanks nothing is found, and the minimum erases
  // it all, so it isn't kept.
  if (u.size() >= 2) u.erase(0, std::min(u.find_first_not_of(' '), u.size()));
  if (u == "END") return true;
  if (u.find('=') != std::string::npos) return true;
  // A comment or backslash sign needs at least one character after it; a line holding just "{" is
  // not kept by this test.
  if (u.size() >= 2 && (u[0] == '{' || u[0] == '"' || u[0] == '\\')) {
    return true;
  }
  if (u.find(".HIDE") != std::string::npos ||
      u.find(".SHOW") != std::string::npos) {
    return true;
  }
  return u.starts_with("CALL") || u.starts_with("$");
}

std::string kyv::JoinEquationLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The break is added even when the line itself is left out, so later lines keep their numbers:
    // "x=1", "note", "y=2" become "x=1", an empty line and "y=2". Kept lines are written as typed,
    // not in the upper-case form tested.
    if (i > 0) text.append("\r\n");
    if (KeepsEquationLine(lines[i])) text.append(lines[i]);
  }
  return text;
}

std::vector<std::string> kyv::SplitEquationLines(std::string_view text) {
  std::vector<std::string> lines;
  // Empty text gives no lines rather than one empty line.
  if (text.empty()) return lines;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find("\r\n", at);
    // With no further break, the count runs past the end and substr stops at the end of the text.
    // A text ending in a break yields a last empty line.
    lines.emplace_back(text.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end + 2;
  }
  return lines;
}

void kyv::RegisterDiagramResetHook() {
  RegisterDocumentHook(DocumentHook::Diagram, [] {
    auto form = std::make_shared<DiagramFormRec>();
    // A new document starts in development mode.
    form->Main.ToolBar.Visible = !DistributableProgram();
    // The new form is complete before it replaces the old one.
    DocumentState().DiagramForm = std::move(form);
  });
}

namespace kyv {

// Every plot number the diagram holds: plot buttons' tags and objects'
// plot numbers.
template <class F>
static void ForEachPlotNumber(F&& f) {
  // Tested first because DiagramFormState would otherwise create a form just to visit nothing.
  if (!DocumentState().DiagramForm) return;
  DiagramFormRec& d = DiagramFormState();
  // Only a plot button's Tag is a plot number; the Tag of other buttons must not be renumbered.
  for (const auto& b : d.ButtonList)
    if (b->ButtonType == TButtonType::PlotBButton) f(b->Tag);
  for (const auto& o : d.ObjectList.Objects) f(o->DiagPlotWindowNo);
}

static void DiagramPlotsMoved(std::span<const std::int32_t> new_number) {
  const auto size = static_cast<std::int32_t>(new_number.size());
  ForEachPlotNumber([&](std::int32_t& n) {
    // The table is indexed by the old number, and 0 in it means unchanged. With {0, 2, 1}, plots 1
    // and 2 swap; each number is mapped once, so the swap needs no temporary.
    if (n < 1 || n >= size) return;
    const std::int32_t to = new_number[static_cast<std::size_t>(n)];
    if (to != 0) n = to;
  });
}

static void DiagramPlotDeleted(std::int32_t gone) {
  if (!DocumentState().DiagramForm) return;
  auto& buttons = DiagramFormState().ButtonList;
  // Done before the renumbering: with plot 3 gone, a button for plot 4 becomes 3 and would
  // otherwise be erased too.
  std::erase_if(buttons, [gone](const auto& b) {
    return b->ButtonType == TButtonType::PlotBButton && b->Tag == gone;
  });
  ForEachPlotNumber([gone](std::int32_t& n) {
    // With plot 3 gone, 2 stays, 3 becomes 0 for no plot, and 4 becomes 3.
    if (n == gone) n = 0;
    if (n > gone) --n;
  });
}

}  // namespace kyv

namespace kyv {

// Every main-block variable number the items hold, as a purge keeps and
// renumbers them.
template <class F>
static void ForEachVariableRef(F&& f) {
  // As with the plot numbers, a document without a diagram must not gain one here.
  if (!DocumentState().DiagramForm) return;
  DiagramFormRec& d = DiagramFormState();
  const auto four = [&f](FourFrom1<std::int32_t>& v) {
    for (std::size_t k = 1; k <= 4; ++k) f(v[k]);
  };
  for (const auto& o : d.ObjectList.Objects) {
    // Passed by address so that the callback can rewrite the numbers in place. A new variable
    // field of an object must be added here, or a purge will neither keep its variable nor
    // renumber it.
    for (std::int32_t* n : {&o->LineColorVarNo, &o->FillColorVarNo,
                            &o->AngleVarNo, &o->LineVarNo,
                            &o->TransparentVarNo, &o->FillStyleVarNo,
                            &o->HideVarNo}) {
      f(*n);
    }
    four(o->VarNo);
  }
  for (const auto& t : d.TextList) {
    // In other text types VarNo isn't taken as a variable number and must stay untouched.
    if (t->TextType == DiagTextType::inputvar ||
        t->TextType == DiagTextType::outputvar) {
      f(t->VarNo);
    }
    for (std::int32_t* n :
         {&t->VarNo_Left, &t->VarNo_Top, &t->ColorVarNo, &t->HideVarNo}) {
      f(*n);
    }
  }
  for (const auto& b : d.ButtonList) {
    four(b->VarNo);
    f(b->HideVarNo);
  }
  // Radio groups and check boxes share these fields through DiagramControlRec, so one visitor
  // serves both.
  const auto control = [&](DiagramControlRec& c) {
    f(c.HideVarNo);
    f(c.FillColorVarNo);
    f(c.FontColorVarNo);
    four(c.VarNo);
  };
  for (const auto& g : d.RadioGroupList) control(*g);
  for (const auto& c : d.CheckButtonList) control(*c);
}

}  // namespace kyv

void kyv::RegisterDiagramVariableRefs() {
  RegisterVariableRefHook(
      {[](std::vector<std::int32_t>& refs) {
         // Collecting and renumbering walk the same fields through ForEachVariableRef, so a
         // variable reported as used is also renumbered. One used twice is listed twice.
         ForEachVariableRef([&refs](std::int32_t& n) {
           if (n > 0) refs.push_back(n);
         });
       },
       [](std::span<const std::int32_t> renumber) {
         const auto size = static_cast<std::int32_t>(renumber.size());
         ForEachVariableRef([&](std::int32_t& n) {
           if (n <= 0) return;
           // With the table {0, 1, 0, 2}, variable 3 becomes 2 and variable 2 becomes 0. A number
           // beyond the table, such as 7, also becomes 0, which unbinds the item.
           n = n < size ? renumber[static_cast<std::size_t>(n)] : 0;
         });
       }});
}

void kyv::RegisterDiagramPlotHooks() {
  // Plain assignments: whatever these two hooks held before is replaced, not chained.
  PlotHooks().PlotsMoved = DiagramPlotsMoved;
  PlotHooks().PlotDeleted = DiagramPlotDeleted;
}
