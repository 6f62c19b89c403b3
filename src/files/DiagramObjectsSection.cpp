// DiagramObjectsSection.cpp - section 13 of a document: diagram objects,
// the Report text, check boxes, radio groups and group members.
#include "files/DiagramObjectsSection.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/StringRefs.h"
#include "diagram/DiagramButtonPaint.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRichTexts.h"
#include "files/DiagramRecords.h"
#include "files/DiagramSection.h"
#include "files/DocumentSections.h"
#include "files/PlotRecords.h"
#include "platform/CheckedInt.h"
#include "plots/model/PlotList.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"

namespace kyv {

// Stores the Diagram window's object lists as a counted run of records with their payloads, and
// rebuilds them when a document is opened. WriteObjectList and ReadObjectList mirror each other
// and recurse through WriteObject and ReadPayloads for lists nested in figures, so a change of
// byte order on one side needs the same change on the other. The document version decides which
// record size, fields and links the reader accepts. The Report text, check boxes and radio groups
// travel as object records too, but the reader sends them to their own stores. Group members are
// read as plain positions, and the finish step then calls RelinkGroups.
static constexpr Real kOldObjectsVersion = 5.5L;  // 67-byte records
static constexpr Real kListsVersion = 6.12L;      // group lists, separators
static constexpr Real kPrefixedVersion = 9.37L;
static constexpr Real kCheckedStateVersion = 7.809L;
// Marks the one PRTF record that holds the Report instead of a drawn text: WriteReportRecord sets
// it and ReadPayloads tests for it.
static constexpr std::int32_t kReportWindowNo = -999;
static constexpr std::int32_t kScreenDpi = 96;
// Offset of a four-byte link: PutRecord sets its first byte to 1, and ReadEntry takes any nonzero
// byte among 103 to 106 as a link.
static constexpr std::size_t kGroupListAt = 103;  // link in the record
static constexpr const char* kDiagramObjectsSectionNoCaption = "NO CAPTION";
// Object lists nested in pictures are read recursively: a damaged document
// nesting them deeper than any drawing does must not exhaust the stack.
static constexpr std::int32_t kMaxNestedObjectLists = 64;

// Upper bound for DiagPlotWindowNo: with 3 tabs, 3 is kept and 4 is reset to 0.
static std::int32_t PlotTabCount() {
  return static_cast<std::int32_t>(PlotFormState().PlotTabs.size());
}

// ================================================================ writing

static void PutSized(ByteWriter& out, std::span<const std::uint8_t> bytes) {
  out.PutI32(static_cast<std::int32_t>(bytes.size()));
  out.PutBytes(bytes);
}

// The link says whether a member list or nested list follows the record, so `list_link` must agree
// with what the caller writes next; otherwise the reader takes payload bytes for records.
static void PutRecord(DocumentWriteContext& c, const PlotObjectRec& o,
                      bool list_link) {
  std::vector<std::uint8_t> bytes = EncodePlotObjectRec(o);
  if (list_link) bytes[kGroupListAt] = 1;
  bytes.resize(c.Compatible ? kCompatibleObjectRecBytes : kPlotObjectRecBytes);
  c.Out.PutBytes(bytes);
}

// A caption or item string: an Integer L, then the text and a zero.
static void PutCaption(ByteWriter& out, const std::string& text) {
  // The length counts the closing zero, so "Run" is stored as 4, then R, u, n and 0, and an empty
  // text as 1 and a 0.
  out.PutI32(static_cast<std::int32_t>(text.size()) + 1);
  for (const char ch : text) out.PutU8(static_cast<std::uint8_t>(ch));
  out.PutU8(0);
}

// The stored form of a caption: a long-text reference, the empty text for
// a blank one, and `empty` (when given) for none.
static std::string CaptionRef(const std::string& caption, const char* empty) {
  const std::string_view text =
      caption.empty() && empty ? std::string_view(empty) : caption;
  if (text.find_first_not_of(' ') == std::string_view::npos) return {};
  std::string ref;
  MakeStringRef(text, ref);
  return ref;
}

// The lines are joined into one text whose length counts no closing zero, unlike PutCaption;
// ReadEquations relies on that and takes every byte as text.
static void PutEquations(ByteWriter& out,
                         const std::vector<std::string>& lines) {
  const std::string text = JoinEquationLines(lines);
  out.PutI32(static_cast<std::int32_t>(text.size()));
  for (const char ch : text) out.PutU8(static_cast<std::uint8_t>(ch));
}

// Position of `member` in `list`, -1 when absent.
template <class T>
static std::int32_t PositionIn(const std::vector<std::unique_ptr<T>>& list,
                               const T* member) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == member) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// An entry not yet relinked already holds its position. For a live one the section number `s`
// tells which of its pointers to use, and that pointer is looked up in the window's current list,
// so positions follow the order in which the lists stand at the time of writing.
static std::int32_t MemberPosition(const GroupEntry& e, std::int32_t s) {
  if (e.kind == GroupEntry::Kind::Stored) return e.Stored;
  const DiagramFormRec& form = DiagramFormState();
  switch (static_cast<GroupSection>(s)) {
    case GroupSection::Objects:
      return PositionIn(form.ObjectList.Objects,
                        static_cast<const DiagramObjectRec*>(e.Object));
    case GroupSection::Items:
      return PositionIn(form.TextList,
                        static_cast<const DiagramTextRec*>(e.Item));
    case GroupSection::Buttons:
      return PositionIn(form.ButtonList,
                        static_cast<const TPlotButton*>(e.Button));
    case GroupSection::CheckBoxes:
      return PositionIn(form.CheckButtonList,
                        static_cast<const TmyCheckBox*>(e.CheckBox));
    case GroupSection::RadioGroups:
      return PositionIn(form.RadioGroupList,
                        static_cast<const TmyRadioGroup*>(e.RadioGroup));
  }
  return -1;
}

// The entries of the five sections; those of any further section cannot
// be stored and are left out of the count as well.
static void WriteGroupMembers(ByteWriter& out,
                              const std::vector<GroupEntry>& list) {
  std::vector<std::int32_t> stored;
  // Sections count from 1 and each marker ends one. Two objects, a marker and a text item give two
  // object positions, the separator value, then a position in TextList.
  std::int32_t s = 1;
  for (const GroupEntry& e : list) {
    if (s > kGroupSections) break;
    if (e.kind == GroupEntry::Kind::Marker) {
      stored.push_back(kGroupSeparator);
      ++s;
      continue;
    }
    stored.push_back(MemberPosition(e, s));
  }
  // The count comes from the collected values, not from `list`, so it still matches when the loop
  // stopped early.
  out.PutI32(static_cast<std::int32_t>(stored.size()));
  for (const std::int32_t v : stored) out.PutI32(v);
}

static void WriteObjectList(DocumentWriteContext& c, DiagramObjectList& list,
                            bool top);

// The order is record, member or nested list, then the payload of the type; ReadPayloads takes
// them in exactly this order.
static void WriteObject(DocumentWriteContext& c, DiagramObjectRec& o) {
  const bool group = o.ObjectType == PlotObjecttype::PGroup;
  if (o.ObjectType == PlotObjecttype::PMeta) {
    // Brought up to date before the record is encoded, so that the record and the bytes written
    // behind it agree on the size.
    o.aMetaSize = static_cast<std::int32_t>(o.aMeta.size());
  }
  // A group's link stands for its member list, and any other type's for a nested figure. A group
  // with an empty but present list still sets the link and writes a count of 0.
  PutRecord(c, o, group ? o.GroupList.has_value() : o.Figure != nullptr);
  ByteWriter& out = c.Out;
  if (group && o.GroupList) WriteGroupMembers(out, *o.GroupList);
  if (!group && o.Figure) WriteObjectList(c, *o.Figure, /*top=*/false);
  switch (o.ObjectType) {
    case PlotObjecttype::PPolyLine:
      PutSized(out, EncodePolyLinePoints(o.Pts));
      break;
    case PlotObjecttype::PMeta:
      if (o.DiagPlotWindowNo > PlotTabCount()) o.DiagPlotWindowNo = 0;
      PutSized(out, o.aMeta);
      break;
    case PlotObjecttype::PRTF:
      PutSized(out, o.RichText);
      break;
    default:
      break;
  }
}

// Controls borrow the fields of a drawn object: font size goes into LineNo, font style into
// ArrowHead, the run-on-change flag into SingleArrow. TakeControlFields undoes this mapping, so
// the two must change together.
static PlotObjectRec ControlRecord(const DiagramControlRec& k,
                                   PlotObjecttype type) {
  PlotObjectRec r;
  r.ObjectType = type;
  // Right and Bottom carry the width and height here, not edges; the reader scales them as
  // lengths.
  r.theRect =
      RectToSmallRect({k.HoldLeft, k.HoldTop, k.Bounds.Width, k.Bounds.Height});
  r.LineNo = k.FontSize;
  r.LineColor = k.FontColor;
  r.FillColor = k.Color;
  r.LineColorVarNo = k.FontColorVarNo;
  r.FillColorVarNo = k.FillColorVarNo;
  r.ArrowHead = static_cast<ArrowHeadType>(k.FontStyle);
  r.SingleArrow = k.ExecuteonChange;
  r.WindowNo = k.WindowNo;
  r.HideVarNo = k.HideVarNo;
  r.Hide = k.Hidden;
  r.VarNo = k.VarNo;
  r.AspectRatio = 0.0L;
  return r;
}

static void WriteCheckBoxes(DocumentWriteContext& c) {
  for (const auto& box : DiagramFormState().CheckButtonList) {
    PlotObjectRec r = ControlRecord(*box, PlotObjecttype::PCheckBox);
    // AnimateSkip carries the checked state of a box.
    r.AnimateSkip = box->Checked;
    PutRecord(c, r, false);
    PutCaption(c.Out,
               CaptionRef(box->Caption, kDiagramObjectsSectionNoCaption));
    // The equations for the unchecked state come first; ReadCheckBox depends on this order because
    // nothing in the bytes tells the two texts apart.
    PutEquations(c.Out, box->DowhenNotChecked);
    PutEquations(c.Out, box->DoWhenChecked);
  }
}

static void WriteRadioGroups(DocumentWriteContext& c) {
  for (const auto& g : DiagramFormState().RadioGroupList) {
    // Four fields are reused beyond those of ControlRecord: oldColorNo for the chosen item,
    // FillColor for NativeColor, Angle for the item count and AngleVarNo for the columns. The
    // reader takes the item count from the payload, not from Angle.
    PlotObjectRec r = ControlRecord(*g, PlotObjecttype::PRadioGroup);
    r.oldColorNo = g->ItemIndex;
    r.FillColor = g->NativeColor;
    r.Angle = static_cast<std::int32_t>(g->Items.size());
    r.AngleVarNo = g->Columns;
    PutRecord(c, r, false);
    PutCaption(c.Out, CaptionRef(g->Caption, nullptr));
    c.Out.PutI32(static_cast<std::int32_t>(g->Items.size()));
    for (const RadioItem& item : g->Items) {
      PutCaption(c.Out, CaptionRef(item.Text, nullptr));
      PutEquations(c.Out, item.DowhenChecked);
    }
  }
}

static void WriteReportRecord(DocumentWriteContext& c) {
  PlotObjectRec r;
  r.ObjectType = PlotObjecttype::PRTF;
  r.WindowNo = kReportWindowNo;
  r.AspectRatio = 1.0L;
  PutRecord(c, r, false);
  PutSized(c.Out, ReportRtfBytes());
}

// Must equal the number of steps the reader's counter makes. At the top level, 4 objects, the
// Report, 2 check boxes and 1 radio group make 8; a separator with 3 text items makes 12; a
// drop-down of 5 strings among those items makes 17.
static std::int32_t EntryCount(const DiagramObjectList& list, bool top) {
  auto n = static_cast<std::int32_t>(list.Objects.size());
  if (top) {
    const DiagramFormRec& form = DiagramFormState();
    n += 1 + static_cast<std::int32_t>(form.CheckButtonList.size() +
                                       form.RadioGroupList.size());
  }
  if (!list.Separator) return n;
  n += 1 + static_cast<std::int32_t>(list.Items.size());
  // The reader counts each drop-down string as an entry.
  for (const auto& item : list.Items) {
    if (item->DropDown) {
      n += static_cast<std::int32_t>(item->DropDown->Items.size());
    }
  }
  return n;
}

// Top level: objects, the report, check boxes and radio groups; then, in
// every list, a separator with the text items behind it.
static void WriteObjectList(DocumentWriteContext& c, DiagramObjectList& list,
                            bool top) {
  const std::size_t before = c.Out.size();
  c.Out.PutI16(EntryCount(list, top));
  if (!CheckWrite(c, 2, c.Out.size() - before)) return;
  // The size prefix lets a reader cope with records of another length. Compatible output leaves it
  // out, and ReadObjectList looks for it only above kPrefixedVersion.
  if (!c.Compatible) c.Out.PutI32(static_cast<std::int32_t>(kPlotObjectRecBytes));
  for (const auto& o : list.Objects) WriteObject(c, *o);
  if (top) {
    WriteReportRecord(c);
    WriteCheckBoxes(c);
    WriteRadioGroups(c);
  }
  // The separator has to come after all objects and controls, because newer documents treat every
  // entry behind it as a text item.
  if (!list.Separator) return;
  PutRecord(c, *list.Separator, false);
  for (const auto& item : list.Items) {
    if (!WriteDiagramItem(c, *item)) return;
  }
}

// Bytes of the objects and their payloads, near enough to grow the buffer
// once.
static std::size_t SectionBytesEstimate(const DiagramObjectList& list) {
  // Six bytes for the count and size prefix, and two records for the Report and the separator. The
  // Report's text and the controls are not counted, which is acceptable because the result only
  // sizes the reservation.
  std::size_t bytes = 6 + 2 * kPlotObjectRecBytes;
  for (const auto& o : list.Objects) {
    bytes += kPlotObjectRecBytes + 8 + o->aMeta.size() + o->RichText.size();
    if (o->ObjectType == PlotObjecttype::PPolyLine) bytes += kPolyLineBytes;
    if (o->Figure) bytes += SectionBytesEstimate(*o->Figure);
  }
  return bytes + list.Items.size() * (kDiagramTextRecBytes + 256);
}

}  // namespace kyv

void kyv::WriteDiagramObjectsSection(DocumentWriteContext& c) {
  DiagramFormRec& form = DiagramFormState();
  c.Out.Reserve(SectionBytesEstimate(form.ObjectList));
  WriteObjectList(c, form.ObjectList, /*top=*/true);
}

namespace kyv {

// ================================================================ reading

struct ObjectsRead {
  DocumentReadContext& c;
  std::size_t size = kCompatibleObjectRecBytes;  // bytes of each record
  // Bytes that follow each record in the file and are skipped; zero when the document has no size
  // prefix.
  std::int32_t excess = 0;
  std::int32_t highest = 0;  // highest object type of the version
  std::int32_t depth = 0;    // nested lists being read
};

// `Bytes` is a byte vector or a picture's bytes.
template <class Bytes>
[[nodiscard]] static bool TakeSized(ByteReader& in, std::int32_t n,
                                    Bytes& bytes) {
  // The sign is tested before the cast, since a negative length would turn into a huge unsigned
  // one. Checking against the bytes left also keeps a damaged length from causing a large
  // allocation.
  if (n < 0 || static_cast<std::size_t>(n) > in.remaining())
    return FileCorrupt();
  const std::span<const std::uint8_t> b = TakeBytes(in, static_cast<std::size_t>(n));
  bytes.assign(b.begin(), b.end());
  return true;
}

[[nodiscard]] static bool ReadSized(ByteReader& in,
                                    std::vector<std::uint8_t>& bytes) {
  const std::int32_t n = in.GetI32();
  if (!in.ok()) return FileCorrupt();
  return TakeSized(in, n, bytes);
}

[[nodiscard]] static bool ReadCaption(ByteReader& in, std::string& text) {
  std::vector<std::uint8_t> bytes;
  if (!ReadSized(in, bytes)) return false;
  // The text ends at the first zero, which drops the one PutCaption adds; without a zero the whole
  // run is taken.
  const auto end = std::find(bytes.begin(), bytes.end(), 0);
  text.assign(bytes.begin(), end);
  return true;
}

// An equations text, with the document's separators turned into the
// user's.
[[nodiscard]] static bool ReadEquations(ByteReader& in,
                                        std::vector<std::string>& lines) {
  std::vector<std::uint8_t> bytes;
  if (!ReadSized(in, bytes)) return false;
  std::string text(bytes.begin(), bytes.end());
  const char written = DocumentState().DocumentDecimalSeparator;
  if (!text.empty() && written != SettingsState().DecimalSeparator) {
    ConvertListSeparators(text, written);
  }
  lines = SplitEquationLines(text);
  return true;
}

// Relies on the order of the PlotObjecttype values: ReadEntry compares the raw type byte with this
// limit and passes over anything higher.
static std::int32_t HighestObjectType(Real v) {
  if (v < 7.126L) return static_cast<std::int32_t>(PlotObjecttype::pNULL);
  if (v < 8.75L) return static_cast<std::int32_t>(PlotObjecttype::PRadioGroup);
  if (v < 9.26L) return static_cast<std::int32_t>(PlotObjecttype::PPolyBox);
  return static_cast<std::int32_t>(PlotObjecttype::PGroup);
}

// Replaces fields that a document of version `v` cannot be relied on to hold. The tests are
// cumulative: a 5.0 document passes through every block, while a 7.2 document meets only those for
// 7.451 and 9.093.
static void ApplyVersionDefaults(PlotObjectRec& o, Real v) {
  if (v < 7.0L) o.Locked = false;
  if (v < 5.014L && o.ObjectType == PlotObjecttype::PLine) {
    o.Curvature = 3;
    o.SingleArrow = true;
  }
  if (v < kOldObjectsVersion) {
    o.NormalizeH = o.NormalizeV = o.isTransparent = o.AutoSizeRTF = false;
    o.AnimateSkip = o.Hide = o.IsZoomPlotObj = o.Smooth = false;
    o.HideVarNo = o.AnimateOrder = 0;
    o.VarNo = {};
    o.AspectRatio = 1.0L;
    o.aMetaSize = 0;
  }
  if (v < 7.0L) {
    o.Angle = o.AngleVarNo = o.LineColorVarNo = o.FillColorVarNo = 0;
    o.VarNo = {};
  }
  if (v < 7.02L) {
    o.Hide = false;
    o.HideVarNo = 0;
  }
  if (v < 7.451L) {
    o.NPts = o.SelectedPt = o.LineVarNo = o.TransparentVarNo = 0;
    o.DiagPlotWindowNo = 0;
    o.Pts.clear();
    o.ExtraPORSI = {};
  }
  if (v < 9.093L) o.FlipHoriz = o.FlipVert = false;
  // From here on the resets apply to every version: state of a running session is cleared, and
  // references that cannot be followed are set to 0.
  o.RotatedRect = {};
  o.HoldLocked = o.HoldHidden = false;
  if (o.VarNo[1] <= 0) o.HideVarNo = 0;
  if (o.DiagPlotWindowNo > PlotTabCount()) o.DiagPlotWindowNo = 0;
}

// Converts a length to the present screen: 200 at 96 dots per inch becomes 250 on a 120-dot
// screen. A missing or negative source resolution counts as 96, and a result that does not fit
// gives 0.
static std::int32_t ScaledSide(std::int32_t length, std::int32_t from_dpi) {
  const std::int32_t ppi = WindowLinks().ScreenPixelsPerInch;
  if (from_dpi <= 0) from_dpi = kScreenDpi;
  return RoundToInt32(static_cast<Real>(length) * ppi / from_dpi).value_or(0);
}

// Only width and height are scaled to the screen; the position is taken as stored. FillColorVarNo
// is left to the callers, which treat it differently.
static void TakeControlFields(const DocumentReadContext& c,
                              const PlotObjectRec& r, DiagramControlRec& k) {
  const std::int32_t dpi = DocumentState().DocumentPixelsPerInch;
  k.WindowNo = r.WindowNo;
  k.VarNo = r.VarNo;
  k.HideVarNo = r.HideVarNo;
  k.Bounds = ControlBounds{r.theRect.Left, r.theRect.Top,
                           ScaledSide(r.theRect.Right, dpi),
                           ScaledSide(r.theRect.Bottom, dpi), true};
  k.HoldLeft = r.theRect.Left;
  k.HoldTop = r.theRect.Top;
  k.Hidden = r.Hide;
  k.FontColor = r.LineColor;
  k.FontSize = r.LineNo;
  k.FontStyle = static_cast<std::uint8_t>(r.ArrowHead);
  k.ExecuteonChange = r.SingleArrow;
  k.FontColorVarNo = c.V > 9.633L ? r.LineColorVarNo : 0;
}

[[nodiscard]] static bool ReadCheckBox(DocumentReadContext& c,
                                       const PlotObjectRec& r) {
  auto box = std::make_unique<TmyCheckBox>();
  TakeControlFields(c, r, *box);
  // Overrides the value TakeControlFields just set, because check boxes accept the font colour
  // variable from a slightly lower version than radio groups.
  box->FontColorVarNo = c.V > 9.632L ? r.LineColorVarNo : 0;
  box->FillColorVarNo = c.V > 9.633L ? r.FillColorVarNo : 0;
  ByteReader& in = c.In;
  if (!ReadCaption(in, box->Caption) ||
      !ReadEquations(in, box->DowhenNotChecked) ||
      !ReadEquations(in, box->DoWhenChecked)) {
    return false;
  }
  // Older documents do not use this flag for the checked state, so their boxes start unchecked.
  box->Checked = c.V > kCheckedStateVersion && r.AnimateSkip;
  DiagramFormState().CheckButtonList.push_back(std::move(box));
  return true;
}

[[nodiscard]] static bool ReadRadioGroup(DocumentReadContext& c,
                                         const PlotObjectRec& r) {
  auto g = std::make_unique<TmyRadioGroup>();
  TakeControlFields(c, r, *g);
  g->Columns = r.AngleVarNo;
  g->Color = g->NativeColor = r.FillColor;
  g->FillColorVarNo = r.FillColorVarNo;
  ByteReader& in = c.In;
  if (!ReadCaption(in, g->Caption)) return false;
  // Only the low 16 bits count, which keeps the number between 0 and 65535 and makes the size
  // check below free of negative values.
  const std::int32_t k = in.GetI32() & 0xFFFF;
  if (!in.ok()) return FileCorrupt();
  // Each item takes at least its two Integers.
  if (static_cast<std::size_t>(k) * 8 > in.remaining()) return FileCorrupt();
  for (std::int32_t i = 0; i < k; ++i) {
    RadioItem item;
    if (!ReadCaption(in, item.Text) || !ReadEquations(in, item.DowhenChecked)) {
      return false;
    }
    g->Items.push_back(std::move(item));
  }
  g->ItemIndex = r.oldColorNo;
  // Taken before the clamp below: a stored -1 leaves LastButtonChecked at -1 while ItemIndex
  // becomes 0.
  g->LastButtonChecked = g->ItemIndex;
  g->Selected = false;
  if (g->ItemIndex < 0) g->ItemIndex = 0;
  DiagramFormState().RadioGroupList.push_back(std::move(g));
  return true;
}

// Entries stay as stored positions, because the lists they refer to may not have been read yet;
// buttons, for one, are not part of this section.
[[nodiscard]] static bool ReadGroupMembers(ByteReader& in,
                                           DiagramObjectRec& o) {
  const std::int32_t m = in.GetI32() & 0xFFFF;
  if (!in.ok()) return FileCorrupt();
  // Each member takes 4 bytes, so 10 members need at least 40 bytes left. Checking first means the
  // loop cannot run past the end.
  if (static_cast<std::size_t>(m) * 4 > in.remaining()) return FileCorrupt();
  std::vector<GroupEntry>& list = o.GroupList.emplace();
  for (std::int32_t i = 0; i < m; ++i) {
    const std::int32_t v = in.GetI32();
    list.push_back(v == kGroupSeparator ? GroupEntry::Marker()
                                        : GroupEntry::StoredAt(v));
  }
  return true;
}

[[nodiscard]] static bool ReadObjectList(ObjectsRead& r,
                                         DiagramObjectList& list, bool top);

// The text items behind a separator fill the rest of the list's entries.
[[nodiscard]] static bool ReadSeparatorItems(ObjectsRead& r,
                                             DiagramObjectList& list,
                                             std::int32_t& k, std::int32_t n) {
  // One reading state serves all items of the list, so it must not be created anew inside the
  // loop.
  DiagramItemReading reading;
  reading.Size = r.c.V < kPrefixedVersion ? kShortDiagramTextRecBytes
                                          : kDiagramTextRecBytes;
  // `k` already counts the separator. It is passed on so that drop-down strings, which EntryCount
  // includes, can be counted as entries too.
  while (k < n) {
    ++k;
    std::unique_ptr<DiagramTextRec> item;
    if (!ReadDiagramItem(r.c, reading, k, &item)) return false;
    // An item may be read successfully and still yield nothing; it has used up its entry but is
    // not listed.
    if (item) list.Items.push_back(std::move(item));
  }
  return true;
}

// The payloads of object `o`; false when the file is damaged. `keep` is
// cleared for an object that leaves the list.
[[nodiscard]] static bool ReadPayloads(ObjectsRead& r, DiagramObjectRec& o,
                                       bool list_link, bool& keep) {
  ByteReader& in = r.c.In;
  // The list comes before the payload of the type, even for an object that is dropped afterwards;
  // its bytes must be consumed to keep the stream in step.
  if (list_link && r.c.V > kListsVersion) {
    if (o.ObjectType == PlotObjecttype::PGroup) {
      if (!ReadGroupMembers(in, o)) return false;
    } else {
      if (r.depth >= kMaxNestedObjectLists) return FileCorrupt();
      o.Figure = std::make_unique<DiagramObjectList>();
      // Depth is lowered again whether or not the nested read succeeds, so it counts open lists
      // and not lists seen: many figures side by side never reach the limit.
      ++r.depth;
      const bool read = ReadObjectList(r, *o.Figure, /*top=*/false);
      --r.depth;
      if (!read) return false;
    }
  }
  std::vector<std::uint8_t> bytes;
  switch (o.ObjectType) {
    case PlotObjecttype::PLine:
      keep = o.LineNo >= 1 && o.LineNo <= 8;
      return true;
    case PlotObjecttype::PPolyLine: {
      if (!ReadSized(in, bytes)) return false;
      // The decoder always gets kPolyLineBytes bytes: a shorter run is filled up with zeros and a
      // longer one is cut, though all its bytes have been consumed.
      std::vector<std::uint8_t> points(kPolyLineBytes, 0);
      std::copy_n(bytes.begin(), std::min(bytes.size(), kPolyLineBytes),
                  points.begin());
      o.Pts = DecodePolyLinePoints(points);
      return true;
    }
    case PlotObjecttype::PMeta: {
      const std::int32_t n = in.GetI32();
      if (!in.ok()) return FileCorrupt();
      // A picture without bytes leaves nothing to draw, so the object is dropped and reading goes
      // on; the file does not count as damaged.
      if (n <= 0) {
        keep = false;
        return true;
      }
      if (!TakeSized(in, n, o.aMeta)) return false;
      o.aMetaSize = n;
      // The rectangle is measured at 96 dots per inch: a span from 10 to 202 is 192 wide and
      // becomes 288 on a 144-dot screen.
      o.aMetaWidth = ScaledSide(o.theRect.Right - o.theRect.Left, kScreenDpi);
      o.aMetaHeight = ScaledSide(o.theRect.Bottom - o.theRect.Top, kScreenDpi);
      return true;
    }
    case PlotObjecttype::PRTF:
      if (!ReadSized(in, o.RichText)) return false;
      if (o.WindowNo != kReportWindowNo) return true;
      LoadReportRtf(std::move(o.RichText));
      keep = false;
      return true;
    case PlotObjecttype::PCheckBox:
      keep = false;
      return ReadCheckBox(r.c, o);
    case PlotObjecttype::PRadioGroup:
      keep = false;
      return ReadRadioGroup(r.c, o);
    default:
      return true;
  }
}

// One entry; false when the file is damaged.
[[nodiscard]] static bool ReadEntry(ObjectsRead& r, DiagramObjectList& list,
                                    std::int32_t& k, std::int32_t n) {
  // Records shorter than the present layout are copied into a zeroed image, so fields they lack
  // decode from zeros.
  std::vector<std::uint8_t> image(kPlotObjectRecBytes, 0);
  ByteReader& in = r.c.In;
  if (r.size > in.remaining()) return FileCorrupt();
  const std::span<const std::uint8_t> bytes = TakeBytes(in, r.size);
  std::copy_n(bytes.begin(), std::min(r.size, image.size()), image.begin());
  if (r.excess > 0) {
    if (static_cast<std::size_t>(r.excess) > in.remaining())
      return FileCorrupt();
    in.Skip(static_cast<std::size_t>(r.excess));
  }
  // A type the document's version does not know is passed over after its record alone. The entry
  // still counts, and no payload is read for it.
  if (image[0] > r.highest) return true;
  auto o = std::make_unique<DiagramObjectRec>();
  if (!DecodePlotObjectRec(image, *o)) return FileCorrupt();
  const bool list_link = r.c.V >= kOldObjectsVersion &&
                         std::any_of(image.begin() + kGroupListAt,
                                     image.begin() + kGroupListAt + 4,
                                     [](std::uint8_t b) { return b != 0; });
  // Has to run before ReadPayloads: it clears Pts and aMetaSize for old versions, and would
  // otherwise wipe what the payloads had just filled in.
  ApplyVersionDefaults(*o, r.c.V);
  if (o->ObjectType == PlotObjecttype::TextSeparator) {
    list.Separator = std::move(o);
    // Up to version 6.12 a separator is just one more entry, so the caller's loop carries on with
    // objects behind it.
    if (r.c.V <= kListsVersion) return true;
    return ReadSeparatorItems(r, list, k, n);
  }
  bool keep = true;
  if (!ReadPayloads(r, *o, list_link, keep)) return false;
  if (keep) list.Objects.push_back(std::move(o));
  return true;
}

bool ReadObjectList(ObjectsRead& r, DiagramObjectList& list, bool top) {
  ByteReader& in = r.c.In;
  if (top) {
    DiagramFormRec& form = DiagramFormState();
    form.CheckButtonList.clear();
    form.RadioGroupList.clear();
  }
  // The count is signed; zero or a negative value reads no entries and is not treated as damage.
  const std::int32_t n = in.GetI16();
  if (!in.ok()) return FileCorrupt();
  r.size = r.c.V < kOldObjectsVersion ? kOldObjectRecBytes
                                      : kCompatibleObjectRecBytes;
  r.excess = 0;
  if (r.c.V > kPrefixedVersion) {
    std::int32_t to_read = 0;
    if (!ReadSizePrefix(
            in, static_cast<std::int32_t>(kPlotObjectRecBytes),
            static_cast<std::int32_t>(kCompatibleObjectRecBytes), to_read,
            r.excess)) {
      return false;
    }
    r.size = static_cast<std::size_t>(to_read);
  }
  // Kept in locals because reading a nested list overwrites both fields of the shared ObjectsRead;
  // without restoring them, the next record here would be read with the nested list's size.
  const std::size_t size = r.size;
  const std::int32_t excess = r.excess;
  for (std::int32_t k = 0; k < n;) {
    ++k;
    // A nested list has its own record size.
    r.size = size;
    r.excess = excess;
    if (!ReadEntry(r, list, k, n)) return false;
    // ReadSeparatorItems has used up the remaining entries by now, so the list is complete.
    if (list.Separator && r.c.V > kListsVersion) return true;
  }
  return true;
}

}  // namespace kyv

// The old objects are disposed of first, since reading appends to the window's own list. The
// result is ignored: objects read before any damage stay in the list.
void kyv::ReadDiagramObjectsSection(DocumentReadContext& c) {
  DisposeDiagramObjects();
  ObjectsRead r{c};
  r.highest = HighestObjectType(c.V);
  (void)ReadObjectList(r, DiagramFormState().ObjectList, /*top=*/true);
}

void kyv::RegisterDiagramObjectsSection(DocumentSectionTable& table) {
  table.Register(kDiagramObjectsSection,
                 {{}, ReadDiagramObjectsSection, WriteDiagramObjectsSection});
  table.AddFinish([](DocumentReadContext& context, bool completed) {
    // These steps wait for the finish stage because groups refer to lists from other sections.
    // Relinking and rich texts also run for a document that did not load completely, while the
    // steps tested on `completed` need all of it.
    RelinkGroups();
    LoadRichTexts();
    if (context.LongStringsRead) SetupControlCaptions();
    if (completed) ConvertOldDiagramPictures();
    if (completed) AssignButtonGlyphs();
    // The Report's references are live as soon as the document is open.
    if (completed) CreateVarInfoList();
  });
}
