// DiagramSection.cpp - section 11 of a document: diagram windows, text
// items, hot areas and buttons.
#include "files/DiagramSection.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/SearchFolders.h"
#include "core/style/Colours.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRunInputs.h"
#include "diagram/DiagramWindow.h"
#include "files/DiagramRecords.h"
#include "files/DocumentSections.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

// Versions at which the stored form changed.
static constexpr Real kItemsVersion = 4.06999L;
// From this version on, the first stored record is the main window's and is read by
// ReadMainRecord.
static constexpr Real kWindowRecordVersion = 4.81L;
static constexpr Real kToolBarVersion = 4.884L;
static constexpr Real kDropDownStringsVersion = 4.815L;
static constexpr Real kCountedTextVersion = 4.202L;
// Files up to and including this version give the text colour as a colour number; later ones store
// both colours as halves in CopyRect.
static constexpr Real kColourHalvesVersion = 5.15L;
static constexpr Real kPictureInFileVersion = 5.5L;
// Before this version the main window's record describes a calculate button, and a hidden
// calculate button is not made on reading.
static constexpr Real kOldCalcButtonVersion = 6.757L;
static constexpr Real kAnimationVersion = 7.0L;
static constexpr Real kHideVarVersion = 7.02L;
static constexpr Real kDiagramSectionPrefixedVersion = 9.37L;

// Written in front of a picture. The reader tests only for a value above zero, and a stored 0
// means that no picture follows.
static constexpr std::int32_t kPictureBlockMark = 16;
// Joins two strings in the one text field of a record: a button's caption and link file, or the
// captions of the two navigation buttons. SplitAtMark cuts at the first occurrence.
static constexpr char kCaptionSplit = '\x01';
// Left edge given to the records that hold drop-down entries; ReadDropDownStrings uses nothing of
// those records but Len and the text.
static constexpr std::int32_t kDroppedStringLeft = -100;
static constexpr std::int32_t kDiagramSectionWhite = 0xFFFFFF;
// A stored slider width outside these two limits is ignored in FinishItems, and the slider keeps
// the width TSlider starts with.
static constexpr std::int32_t kMinSliderWidth = 50;
static constexpr std::int32_t kMaxSliderWidth = 200;
static constexpr std::int32_t kDiagramSectionScreenDpi = 96;

// Record kinds told by WindowNo.
static constexpr std::int32_t kAreaRecord = -1;
// The negative WindowNo values also tell WriteDiagramItem to leave CopyRect alone, since these
// records keep geometry or captions there instead of colours.
static constexpr std::int32_t kPictureRecord = -2;
static constexpr std::int32_t kButtonsRecord = -3;

// Offset of HF, which a picture record uses for the mapping mode.
static constexpr std::size_t kItemHFAt = 382;

// A compatible save stores the fields through Len, which end at byte 75. Whatever must survive
// such a save has to sit in that part or in the text behind the record.
static std::size_t ItemSize(const DocumentWriteContext& c) {
  return c.Compatible ? kShortDiagramTextRecBytes : kDiagramTextRecBytes;
}

// ================================================================ writing

static bool WriteChecked(DocumentWriteContext& c,
                         std::span<const std::uint8_t> bytes) {
  // The growth of the output is compared with the size asked for, so CheckWrite can tell a short
  // write from a whole one.
  const std::size_t before = c.Out.size();
  c.Out.PutBytes(bytes);
  return CheckWrite(c, bytes.size(), c.Out.size() - before);
}

static bool WriteCheckedI32(DocumentWriteContext& c, std::int32_t v) {
  const std::size_t before = c.Out.size();
  c.Out.PutI32(v);
  return CheckWrite(c, 4, c.Out.size() - before);
}

// A 16-bit half of a colour as its stored SmallInt.
static std::int32_t Half(std::int32_t colour, int shift) {
  // Example: for colour 0x00FF8040 the low half 0x8040 is stored as -32704 and the high half
  // 0x00FF as 255. ColourOf puts them together again.
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>((static_cast<std::uint32_t>(colour) >> shift) &
                                 0xFFFF));
}

// `len` + 1 bytes of a string[255]: its length byte (at most `len`), its
// characters and zeros up to `len`.
static std::vector<std::uint8_t> TextBytes(const std::string& text,
                                           std::int32_t len) {
  // A negative `len` counts as 0 and still gives the length byte. With `len` 120 and a text of 5
  // characters the result is 121 bytes: the length 5, the characters and 115 zeros.
  const auto n = static_cast<std::size_t>(std::max(len, 0));
  std::vector<std::uint8_t> bytes(n + 1, 0);
  const std::size_t used = std::min(text.size(), n);
  bytes[0] = static_cast<std::uint8_t>(std::min<std::size_t>(used, 255));
  std::copy_n(text.begin(), std::min<std::size_t>(used, 255), bytes.begin() + 1);
  return bytes;
}

// The record image of `t` cut to the save's size, then its text.
static bool WriteRecordAndText(DocumentWriteContext& c,
                               const DiagramTextRec& t, bool drop_down,
                               std::vector<std::uint8_t>* image = nullptr) {
  // A given image is moved from, so the caller must not use it afterwards. It lets a caller patch
  // bytes that have no field of their own in DiagramTextRec.
  std::vector<std::uint8_t> bytes =
      image ? std::move(*image) : EncodeDiagramTextRec(t, drop_down);
  // For a compatible save this drops theText and VarName from the record; the item's text is still
  // stored, because it follows on its own.
  bytes.resize(ItemSize(c));
  return WriteChecked(c, bytes) && WriteChecked(c, TextBytes(t.theText, t.Len));
}

// Stores each entry as a record with its text, directly behind the item that owns the list. The
// reader knows how many follow from the owner's NDropDownStrings, so that must equal the number of
// entries.
static bool WriteDropDownStrings(DocumentWriteContext& c,
                                 const TDropDown& list) {
  for (const std::string& entry : list.Items) {
    DiagramTextRec s;
    s.theRect = RectToSmallRect({kDroppedStringLeft, 0, 0, 0});
    s.CopyRect = s.theRect;
    s.Hidden = true;
    s.theText = CutText(entry, kItemTextCapacity);
    // One more than the text, so a zero byte ends it: "abc" gets Len 4 and takes five bytes, the
    // length 3, three letters and the zero.
    s.Len = static_cast<std::int32_t>(s.theText.size()) + 1;
    if (!WriteRecordAndText(c, s, /*drop_down=*/false)) return false;
  }
  return true;
}

}  // namespace kyv

bool kyv::WriteDiagramItem(DocumentWriteContext& c,
                           const DiagramTextRec& item) {
  // The changes below go to a copy, because the stored form reuses fields for other values and the
  // live item must keep its own.
  DiagramTextRec s = item;
  if (s.DropDown) {
    // The count and the selected index come from the live list, not from the item's fields, which
    // may be out of step with it.
    s.NDropDownStrings = static_cast<std::int32_t>(s.DropDown->Items.size());
    s.DropDownIndex = s.DropDown->ItemIndex;
    KYV_GCC12_STRING_WARNINGS_OFF
    s.theText = "1";
    KYV_GCC12_STRING_WARNINGS_ON
  }
  // TextColor and FillColor lie behind byte 75 and are missing from a compatible save, so the
  // colours travel in CopyRect. Window records use CopyRect for their tool bar and are left out by
  // their type, ToolbarButton.
  if (s.WindowNo >= 0 && s.TextType != DiagTextType::ToolbarButton) {
    s.CopyRect = RectToSmallRect({Half(s.FillColor, 0), Half(s.FillColor, 16),
                                  Half(s.TextColor, 0), Half(s.TextColor, 16)});
  }
  // For an item linked to a file, the stored text is the file's name. When the file is not found
  // the link is dropped and the item keeps its present text.
  if (s.FileNo > 0) {
    const std::string name = StringTableText(s.FileNo);
    if (FileFound(name)) {
      s.theText = CutText(name, kItemTextCapacity);
    } else {
      s.FileNo = 0;
    }
  }
  s.theText = CutText(s.theText, kItemTextCapacity);
  // Set after the last change of theText, as the reader takes Len + 1 bytes behind the record. A
  // slider replaces it with its width below, and TextBytes pads the text to match.
  s.Len = static_cast<std::int32_t>(s.theText.size());
  if (s.Slider) {
    // The index doubles as the slider mark, its sign telling whether the slider gives integers.
    // FinishItems builds the slider again from this index and Len.
    s.DropDownIndex = s.Slider->IntegersOnly ? -kSliderIndex : kSliderIndex;
    // The text's length byte holds the width: wider sliders are kept at
    // 255 pixels.
    s.Len = std::clamp(s.Slider->Width, 0, kItemTextCapacity);
  }
  // The link flag must agree with what follows: the reader expects string records behind the text
  // just when the flag is set.
  if (!WriteRecordAndText(c, s, s.DropDown.has_value())) return false;
  return !s.DropDown || WriteDropDownStrings(c, *s.DropDown);
}

namespace kyv {

// Adding the scroll position makes the stored place independent of how far the window is scrolled.
// With Left 10, Width 80 and a scroll of 40 the stored edges are 50 and 130.
static SmallRect BoundsRect(const ControlBounds& b, const PlotPoint& scroll) {
  const std::int32_t left = b.Left + scroll.X;
  const std::int32_t top = b.Top + scroll.Y;
  return RectToSmallRect({left, top, left + b.Width, top + b.Height});
}

// Packs the settings of a window into the fields of an item. theRect is no rectangle here: Left
// and Top place the animation bar, Right and Bottom are the two grid spacings. ReadWindowSettings
// and ApplyMainRecord unpack them.
static DiagramTextRec WindowRecord(const DiagramWindowRec& w) {
  const DiagramFormRec& form = DiagramFormState();
  DiagramTextRec r;
  r.TextType = DiagTextType::ToolbarButton;
  r.theRect =
      RectToSmallRect({form.AnimationBar.Left, form.AnimationBar.Top,
                       w.DiagramGridSpacing[1], w.DiagramGridSpacing[2]});
  r.CopyRect = RectToSmallRect({w.ToolBar.Left, w.ToolBar.Top,
                                w.ToolBar.Left + w.ToolBar.Width,
                                w.ToolBar.Top + w.ToolBar.Height});
  r.ColorVarNo = w.DiagramGridColorNo;
  r.Opaque = w.DrawGrid;
  r.Box = w.ToolBar.Visible;
  r.WindowNo = w.DiagramWindowNo;
  r.theText = "Calculate";
  // The animation belongs to the main window alone, so the comparison is by address. For a
  // hot-area window these fields keep their defaults.
  if (&w != &form.Main) return r;
  r.HideVarNo = form.Animation.Interval;
  r.Selected = form.Animation.Loop;
  r.Hidden = !form.AnimationBar.Visible;
  r.VarNameWidth = form.Animation.Action;
  r.UnitsWidth = form.Animation.Table;
  return r;
}

// Describes a hot area together with its window. The reader makes the window from this record, so
// it has to come before the buttons, picture and settings records of the same area.
static DiagramTextRec AreaRecord(const HotAreaRec& a) {
  const DiagramWindowRec& w = *a.theForm;
  DiagramTextRec r;
  r.VarNo = a.inWindowNo;
  r.DropDownIndex = -1;
  r.theRect = RectToSmallRect(
      {a.theRect.Left, a.theRect.Top, a.theRect.Right, a.theRect.Bottom});
  // Width and height take the places of Right and Bottom; ReadAreaRecord reads them as sizes and
  // scales them to the screen.
  r.CopyRect = RectToSmallRect(
      {w.Bounds.Left, w.Bounds.Top, w.Bounds.Width, w.Bounds.Height});
  r.ColorVarNo = a.VarNo[1];
  r.SizeNo = a.VarNo[2];
  r.FontNo = a.VarNo[3];
  r.StyleNo = a.VarNo[4];
  r.Box = w.ToolBar.Visible;
  r.VarNameWidth = w.ToolBar.Left;
  r.UnitsWidth = w.ToolBar.Top;
  r.WindowNo = kAreaRecord;
  // Stored inverted: a set Hidden means that the button GotoDBtn is not shown.
  r.Hidden = !w.GotoDBtn.Visible;
  r.Selected = a.Enabled;
  r.theText = a.Name;
  return r;
}

// Holds the places and captions of the two navigation buttons. It names its window by inWindowNo
// only, so the reader gives it to the area record read last.
static DiagramTextRec ButtonsRecord(const HotAreaRec& a) {
  const DiagramWindowRec& w = *a.theForm;
  DiagramTextRec r;
  r.VarNo = a.inWindowNo;
  r.DropDownIndex = -1;
  r.WindowNo = kButtonsRecord;
  r.theRect = BoundsRect(w.GotoDBtn, w.Scroll);
  r.CopyRect = BoundsRect(w.UpaLevelBtn, w.Scroll);
  r.Box = w.ToolBar.Visible;
  r.VarNameWidth = w.ToolBar.Left;
  r.UnitsWidth = w.ToolBar.Top;
  r.theText = w.GotoDCaption;
  r.theText += kCaptionSplit;
  r.theText.append(w.UpaLevelCaption);
  return r;
}

// The picture file name older programs used for a window's picture.
static std::string PictureFileName(const DiagramWindowRec& w) {
  // The document's name in capitals, cut at ".KYV", plus the window number: "pump.kyv" and window
  // 2 give "PUMP_2.WMF".
  std::string name = UpperAscii(
      std::filesystem::path(NormalizeSeparators(
                                DocumentState().DocumentFileName))
          .filename()
          .string());
  if (const std::size_t at = name.find(".KYV"); at != std::string::npos) {
    name.resize(at);
  }
  name += '_';
  name.append(std::to_string(w.DiagramWindowNo));
  name.append(".WMF");
  return name;
}

// Layout: the 4-byte mark, four 16-bit values, the 4-byte length of the bits, then the bits.
// ReadPictureBlock takes them in the same order.
static bool WritePictureBlock(DocumentWriteContext& c,
                              const OldDiagramPicture& p) {
  if (!WriteCheckedI32(c, kPictureBlockMark)) return false;
  ByteWriter& out = c.Out;
  out.PutI16(p.MappingMode);
  out.PutI16(p.XExt);
  out.PutI16(p.YExt);
  out.PutI16(0);  // the low half of a handle
  if (!WriteCheckedI32(c, static_cast<std::int32_t>(p.Bits.size()))) {
    return false;
  }
  return WriteChecked(c, p.Bits);
}

static bool WritePictureRecord(DocumentWriteContext& c,
                               const DiagramWindowRec& w) {
  const OldDiagramPicture& p = *w.OldPicture;
  DiagramTextRec r;
  r.WindowNo = kPictureRecord;
  // Left and Top hold the window's diagram offset, Right and Bottom the picture's extents.
  // ReadPictureRecord takes the offset from here and the extents from the block.
  r.CopyRect =
      RectToSmallRect({w.DiagramOffset.X, w.DiagramOffset.Y, p.XExt, p.YExt});
  r.theText = CutText(PictureFileName(w), kItemTextCapacity);
  r.Len = static_cast<std::int32_t>(r.theText.size());
  std::vector<std::uint8_t> image = EncodeDiagramTextRec(r, false);
  ByteWriter hf;
  hf.PutI32(p.MappingMode);
  // HF starts at byte 382, so a compatible save cuts the mapping mode off with it. The picture
  // block behind the record carries the mode as well, and that copy is the one read back.
  std::copy(hf.bytes().begin(), hf.bytes().end(), image.begin() + kItemHFAt);
  return WriteRecordAndText(c, r, false, &image) && WritePictureBlock(c, p);
}

// "Caption or file": the glyph's file name with Justification -1 when the
// button has one, else the caption with `glyph_mark`.
static void CaptionOrFile(const TPlotButton& b, DiagramTextRec& r,
                          std::int32_t glyph_mark) {
  if (!b.GlyphFileName.empty()) {
    r.theText = b.GlyphFileName;
    r.Justification = -1;
    return;
  }
  r.theText = b.Caption;
  r.Justification = glyph_mark;
}

// Must run after CaptionOrFile, which assigns theText and would wipe out an appended name.
static void AppendLinkFile(const TPlotButton& b, DiagramTextRec& r) {
  r.theText += kCaptionSplit;
  r.theText.append(b.LinkButtonFileName);
}

// The fields shared by help, save and load buttons. Opaque is stored as the absence of a glyph,
// and ReadOwnWindowButton inverts it again.
static void OwnWindowButton(const TPlotButton& b, DiagramTextRec& r) {
  CaptionOrFile(b, r, 0);
  r.WindowNo = b.WindowNo;
  r.Opaque = !b.HasGlyph;
  r.Hidden = b.Hidden;
  r.VarNo_Left = b.VarNo[1];
  r.VarNo_Top = b.VarNo[2];
  AppendLinkFile(b, r);
}

// Turns a button into an item record. The button types reuse the same fields for different values,
// so each case here has a reader below that must be changed along with it.
static DiagramTextRec ButtonRecord(const TPlotButton& b) {
  DiagramTextRec r;
  const PlotPoint scroll = DiagramWindowOf(b.WindowNo).Scroll;
  r.theRect = BoundsRect(b.Bounds, scroll);
  r.Box = b.Bounds.Visible;
  // Calculate buttons replace this below with the absence of a glyph; for the other types it stays
  // true.
  r.SliderShowValue = true;
  switch (b.ButtonType) {
    case TButtonType::PlotBButton:
      r.TextType = DiagTextType::PlotButton;
      r.VarNo = b.Tag;
      // Plot, link, print and movie buttons keep their window number in DropDownIndex. Calculate
      // buttons need that field for their table and, like help, save and load buttons, use
      // WindowNo. ButtonKept makes the same split.
      r.DropDownIndex = b.WindowNo;
      CaptionOrFile(b, r, b.HasGlyph ? 1 : 0);
      r.VarNo_Left = b.VarNo[1];
      r.VarNo_Top = b.VarNo[2];
      r.HideVarNo = b.HideVarNo;
      break;
    case TButtonType::LinkBButton:
      r.TextType = DiagTextType::LinkButton;
      r.VarNo = b.LinkButtonNo;
      r.DropDownIndex = b.WindowNo;
      CaptionOrFile(b, r, b.LinkBitmapNo);
      // Comes after CaptionOrFile, since it overrides the value set there. The reader tests for -3
      // before it treats other negative values as a glyph file.
      if (b.GlyphInd == 3) r.Justification = -3;
      r.VarNo_Left = b.VarNo[1];
      r.VarNo_Top = b.VarNo[2];
      r.HideVarNo = b.HideVarNo;
      r.Hidden = b.Hidden;
      AppendLinkFile(b, r);
      break;
    case TButtonType::PrintBButton:
      r.TextType = DiagTextType::PrintButton;
      r.VarNo = b.LinkButtonNo;
      r.DropDownIndex = b.WindowNo;
      CaptionOrFile(b, r, b.HasGlyph ? 1 : 0);
      break;
    case TButtonType::MovieBButton:
      r.TextType = DiagTextType::MovieButton;
      r.VarNo = b.LinkButtonNo;
      r.DropDownIndex = b.WindowNo;
      r.Justification = b.LinkBitmapNo;
      // The movie options borrow flags that mean something else for text items: Hidden is
      // ShowButtons, WithUnits is AutoRepeat, ShowVar is LockAspect and Opaque is WithSound.
      r.Hidden = b.ShowButtons;
      r.WithUnits = b.AutoRepeat;
      r.ShowVar = b.LockAspect;
      r.Opaque = b.WithSound;
      r.VarNameWidth = b.NativeW;
      r.UnitsWidth = b.NativeH;
      r.ColorVarNo = b.VarNo[1];
      r.SizeNo = b.VarNo[2];
      r.FontNo = b.VarNo[3];
      r.StyleNo = b.VarNo[4];
      r.theText = b.LinkButtonFileName;
      break;
    case TButtonType::CalcBButton:
      r.TextType = DiagTextType::CalcButton;
      r.VarNo = b.Tag;
      // This field holds the table, so the owning window goes to WindowNo on the next line.
      r.DropDownIndex = b.CalcButtonTableID;
      r.WindowNo = b.WindowNo;
      CaptionOrFile(b, r, 0);
      r.SliderShowValue = !b.HasGlyph;
      r.Hidden = b.Hidden;
      r.Opaque = b.SkipCalcButtonConfirms;
      r.HideVarNo = b.HideVarNo;
      r.VarNo_Left = b.VarNo[1];
      r.VarNo_Top = b.VarNo[2];
      break;
    case TButtonType::HelpBButton:
      r.TextType = DiagTextType::HelpButton;
      OwnWindowButton(b, r);
      break;
    case TButtonType::SaveBButton:
      r.TextType = DiagTextType::SaveButton;
      r.VarNo = b.LinkButtonNo;
      OwnWindowButton(b, r);
      break;
    case TButtonType::LoadBButton:
      r.TextType = DiagTextType::LoadButton;
      r.VarNo = b.LinkButtonNo;
      OwnWindowButton(b, r);
      break;
  }
  // Caption, split mark and link file share one text of at most 255 characters, so the cut comes
  // after they are joined.
  r.theText = CutText(r.theText, kItemTextCapacity);
  return r;
}

// Writes the count, the record size, the main window's record, the text items, the hot areas and
// the buttons. The reader depends on this order: the first record is taken as the main window's,
// and buttons look up areas that must exist by then.
static bool WriteDiagramItems(DocumentWriteContext& c) {
  const DiagramFormRec& form = DiagramFormState();
  const std::size_t before = c.Out.size();
  c.Out.PutI16(StoredItemCount());
  if (!CheckWrite(c, 2, c.Out.size() - before)) return false;
  // A compatible save has no size in front of the records; its reader takes their length from the
  // version.
  if (!c.Compatible &&
      !WriteCheckedI32(c, static_cast<std::int32_t>(kDiagramTextRecBytes))) {
    return false;
  }
  if (!WriteDiagramItem(c, WindowRecord(form.Main))) return false;
  for (const auto& item : form.TextList) {
    if (!WriteDiagramItem(c, *item)) return false;
  }
  // The area record comes first in its group, because the reader attaches the buttons, picture and
  // window settings that follow to the newest area.
  for (const auto& a : form.HotAreaList) {
    if (!WriteDiagramItem(c, AreaRecord(*a)) ||
        !WriteDiagramItem(c, ButtonsRecord(*a))) {
      return false;
    }
    if (a->theForm->OldPicture && !WritePictureRecord(c, *a->theForm)) {
      return false;
    }
    if (!WriteDiagramItem(c, WindowRecord(*a->theForm))) return false;
  }
  for (const auto& b : form.ButtonList) {
    if (!WriteDiagramItem(c, ButtonRecord(*b))) return false;
  }
  return true;
}

}  // namespace kyv

void kyv::WriteDiagramSection(DocumentWriteContext& c) {
  const DiagramFormRec& form = DiagramFormState();
  c.Out.Reserve((form.TextList.size() + form.ButtonList.size() + 1) *
                (kDiagramTextRecBytes + 64));
  // While EmptyHint is set, the main picture is not stored and a 0 takes the place of the block.
  // Reading a picture clears EmptyHint.
  if (!form.Main.OldPicture || form.EmptyHint) {
    if (!WriteCheckedI32(c, 0)) return;
  } else if (!WritePictureBlock(c, *form.Main.OldPicture)) {
    return;
  }
  (void)WriteDiagramItems(c);
}

namespace kyv {

// ================================================================ reading

// Reads `size` bytes over the start of a zeroed record image and skips
// `excess` more.
[[nodiscard]] static bool ReadRecordImage(ByteReader& in, std::size_t size,
                                          std::int32_t excess,
                                          std::vector<std::uint8_t>& image) {
  // Fields beyond a short record read as zero: of 397 bytes a 75-byte record fills the first 75,
  // so theText and VarName decode as empty.
  image.assign(kDiagramTextRecBytes, 0);
  if (size > in.remaining()) return FileCorrupt();
  const std::span<const std::uint8_t> bytes = TakeBytes(in, size);
  std::copy_n(bytes.begin(), std::min(size, image.size()), image.begin());
  // Records may be longer than this program knows. The extra bytes are skipped, or the item's text
  // would be read from the wrong place.
  if (excess > 0) {
    if (static_cast<std::size_t>(excess) > in.remaining()) return FileCorrupt();
    in.Skip(static_cast<std::size_t>(excess));
  }
  return true;
}

// The `len` + 1 text bytes behind a record: a string[255] (the first
// min(length byte, len) characters), or before 4.202 a zero-terminated
// text. A length beyond the bytes left is error 801.
[[nodiscard]] static bool ReadItemText(DocumentReadContext& c,
                                       std::int32_t len, std::string& text) {
  ByteReader& in = c.In;
  // The sign is tested before the cast, which would turn a negative length into a huge one. The
  // extra byte is the length byte, or the closing zero in older files.
  if (len < 0 || static_cast<std::size_t>(len) + 1 > in.remaining()) {
    return FileCorrupt();
  }
  const std::span<const std::uint8_t> bytes =
      TakeBytes(in, static_cast<std::size_t>(len) + 1);
  if (c.V < kCountedTextVersion) {
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    text.assign(bytes.begin(), end);
  } else {
    // For a slider `len` is a width and exceeds the text: with 120 and a length byte of 5, 121
    // bytes are consumed and 5 characters kept.
    const std::size_t n =
        std::min<std::size_t>(bytes[0], static_cast<std::size_t>(len));
    text.assign(bytes.begin() + 1, bytes.begin() + 1 + n);
  }
  text = CutText(text, kItemTextCapacity);
  return true;
}

[[nodiscard]] static bool DiagramSectionReadRecord(
    DocumentReadContext& c, const DiagramItemReading& reading,
    DiagramTextRec& t, bool& drop_down) {
  std::vector<std::uint8_t> image;
  if (!ReadRecordImage(c.In, reading.Size, reading.Excess, image)) {
    return false;
  }
  // Decoding fails when a counted text claims more than its capacity. FileCorrupt then sets the
  // error and supplies the false result.
  return DecodeDiagramTextRec(image, t, drop_down) || FileCorrupt();
}

static std::int32_t ColourOf(std::int32_t low, std::int32_t high) {
  // The casts to 16 bits stop a negative half from spreading its sign: -32704 and 255 give
  // 0x00FF8040, while without them the low half would fill the upper bits with ones.
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
}

// Runs on each record before its kind is looked at. For area, button and picture records CopyRect
// is geometry, so the colours computed there mean nothing and are not used.
static void TakeColours(const DocumentReadContext& c, DiagramTextRec& t) {
  if (c.V <= kColourHalvesVersion) {
    t.FillColor = kDiagramSectionWhite;
    const RGBColour rgb = ColorNoToColor(t.ColorVarNo);
    // Red is the lowest byte, then green, then blue.
    t.TextColor = rgb.Red | (rgb.Green << 8) | (rgb.Blue << 16);
    return;
  }
  t.FillColor = ColourOf(t.CopyRect.Left, t.CopyRect.Top);
  t.TextColor = ColourOf(t.CopyRect.Right, t.CopyRect.Bottom);
}

// Tests whether the name can be found; the path itself is thrown away.
static bool Locatable(std::string_view name) {
  std::filesystem::path found;
  return LocateFile(name, found);
}

// The part after "//" of a drop-down entry follows the user's separators.
static std::string ConvertEntry(std::string entry) {
  // An entry without "//" is returned unchanged. In "low//1.5" only "1.5" goes to the conversion,
  // so marks in the visible part stay as they are.
  const std::size_t at = entry.find("//");
  if (at == std::string::npos) return entry;
  std::string rest = CutText(entry.substr(at + 2), kItemTextCapacity);
  ConvertListSeparators(rest, DocumentState().DocumentDecimalSeparator);
  entry.resize(at + 2);
  entry.append(rest);
  return CutText(entry, kItemTextCapacity);
}

// Needs t.DropDown to be set already. Takes NDropDownStrings records with their texts from the
// input and adds them to the list in stored order.
[[nodiscard]] static bool ReadDropDownStrings(DocumentReadContext& c,
                                              const DiagramItemReading& r,
                                              DiagramTextRec& t,
                                              std::int32_t& counter) {
  TDropDown& list = *t.DropDown;
  list.Color = t.FillColor;
  if (t.NDropDownStrings < 0) return FileCorrupt();
  for (std::int32_t k = 0; k < t.NDropDownStrings; ++k) {
    // The stored item count includes the entries, so each one must move the caller's loop on;
    // otherwise the loop would read past the last record.
    ++counter;
    DiagramTextRec s;
    bool unused = false;
    std::string entry;
    if (!DiagramSectionReadRecord(c, r, s, unused) ||
        !ReadItemText(c, s.Len, entry)) {
      return false;
    }
    list.Items.push_back(ConvertEntry(std::move(entry)));
  }
  list.ItemIndex = t.DropDownIndex;
  // A file that does not read leaves the stored entries.
  if (!RereadDropDownFile(t)) ClearError();
  return true;
}

// ------------------------------------------------------------ pictures

[[nodiscard]] static bool ReadPictureBlock(ByteReader& in,
                                           std::optional<OldDiagramPicture>&
                                               picture) {
  // A mark of zero or less means that there is no picture: the result is true and `picture` stays
  // as it was.
  const std::int32_t p = in.GetI32();
  if (!in.ok()) return FileCorrupt();
  if (p <= 0) return true;
  OldDiagramPicture pic;
  pic.MappingMode = in.GetI16();
  pic.XExt = in.GetI16();
  pic.YExt = in.GetI16();
  (void)in.GetI16();
  const std::int32_t n = in.GetI32();
  // The length is checked against the bytes left before they are taken, so a damaged length cannot
  // ask for more than the file has.
  if (!in.ok() || n < 0 || static_cast<std::size_t>(n) > in.remaining()) {
    return FileCorrupt();
  }
  const std::span<const std::uint8_t> bits = TakeBytes(in, static_cast<std::size_t>(n));
  pic.Bits.assign(bits.begin(), bits.end());
  // Handed over only once the whole block is read, so a damaged block leaves `picture` unchanged.
  picture = std::move(pic);
  return true;
}

// Older documents kept a window's picture in a file of its own beside the
// document; only its file-name part is used.
static void ReadPictureFile(const std::string& text, DiagramWindowRec& w) {
  const std::string name =
      std::filesystem::path(NormalizeSeparators(text)).filename().string();
  if (name.empty()) return;
  const std::filesystem::path folder =
      std::filesystem::path(NormalizeSeparators(DocumentState().DocumentFileName))
          .parent_path();
  // A document name without a folder gives an empty parent path, and the current folder is
  // searched instead. A picture file that is missing or cannot be read raises no error.
  const auto file = ResolveExisting(name, folder.empty() ? "." : folder);
  if (!file) return;
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(*file, bytes) != 0) return;
  ByteReader in(bytes);
  std::optional<OldDiagramPicture> picture;
  // Remembers whether an error was already set, so that clearing the one a damaged picture causes
  // does not erase an earlier one.
  const std::int32_t error_before = ErrorNumber();
  if (ReadPictureBlock(in, picture)) {
    w.OldPicture = std::move(picture);
  } else if (error_before == 0) {
    ClearError();  // a damaged picture file leaves the picture out
  }
}

// ------------------------------------------------------------- windows

static void DiagramSectionPlaceNavigationButtons(DiagramWindowRec& w) {
  // A position of 0, 0 counts as not placed. GotoDBtn then goes to the bottom right corner and
  // UpaLevelBtn to its left: in a 400 by 300 window with buttons of 60 by 20 and 50 by 20 they
  // land at 340, 280 and 290, 280.
  if (w.GotoDBtn.Left == 0 && w.GotoDBtn.Top == 0) {
    w.GotoDBtn.Left = w.Bounds.Width - w.GotoDBtn.Width;
    w.GotoDBtn.Top = w.Bounds.Height - w.GotoDBtn.Height;
  }
  if (w.UpaLevelBtn.Left == 0 && w.UpaLevelBtn.Top == 0) {
    w.UpaLevelBtn.Left =
        w.Bounds.Width - w.GotoDBtn.Width - w.UpaLevelBtn.Width;
    w.UpaLevelBtn.Top = w.Bounds.Height - w.UpaLevelBtn.Height;
  }
}

// Turns stored edges back into position and size, the reverse of BoundsRect. Visible is left as it
// is.
static void SetBounds(ControlBounds& b, const SmallRect& r) {
  b.Left = r.Left;
  b.Top = r.Top;
  b.Width = r.Right - r.Left;
  b.Height = r.Bottom - r.Top;
}

// Text up to the character of code 1, and the rest.
static std::pair<std::string, std::string> SplitAtMark(const std::string& t) {
  // Without the mark the whole text is the first part and the second is empty.
  const std::size_t at = t.find(kCaptionSplit);
  if (at == std::string::npos) return {t, {}};
  return {t.substr(0, at), t.substr(at + 1)};
}

static void ReadButtonsRecord(const DiagramTextRec& t, DiagramWindowRec* w) {
  // No area record has been read yet, so there is no window for the buttons and the record is
  // ignored.
  if (!w) return;
  SetBounds(w->GotoDBtn, t.theRect);
  SetBounds(w->UpaLevelBtn, t.CopyRect);
  // Both points are taken before the default placement, so for a button stored at 0, 0 they keep
  // that value while the button moves.
  w->GotoDRect = PlotPoint{w->GotoDBtn.Left, w->GotoDBtn.Top};
  w->UpaLevelRect = PlotPoint{w->UpaLevelBtn.Left, w->UpaLevelBtn.Top};
  DiagramSectionPlaceNavigationButtons(*w);
  auto [go, up] = SplitAtMark(t.theText);
  w->GotoDCaption = std::move(go);
  w->UpaLevelCaption = std::move(up);
}

// Window sizes are stored for 96 pixels per inch: a length of 400 becomes 500 on a screen with
// 120. A result that does not fit gives 0.
static std::int32_t DiagramSectionScaledSide(std::int32_t length) {
  const std::int32_t ppi = WindowLinks().ScreenPixelsPerInch;
  return RoundToInt32(static_cast<Real>(length) * ppi /
                      kDiagramSectionScreenDpi)
      .value_or(0);
}

// Pump and pump come back as Pump and pump(1).
static std::string UniqueAreaName(std::string name) {
  const auto& areas = DiagramFormState().HotAreaList;
  // The suffix is the position of the area that matched, and the search goes on with the longer
  // name. A third area "PUMP" after "Pump" and "pump(1)" first becomes "PUMP(1)", then matches the
  // second and ends as "PUMP(1)(2)".
  for (std::size_t k = 0; k < areas.size(); ++k) {
    if (UpperAscii(areas[k]->Name) != UpperAscii(name)) continue;
    name += '(';
    name.append(std::to_string(k + 1));
    name += ')';
  }
  return CutText(name, kItemTextCapacity);
}

// Makes the hot area and its window, and leaves the window in `reading.Area` for the records that
// follow.
static void ReadAreaRecord(const DocumentReadContext& c,
                           const DiagramTextRec& t,
                           DiagramItemReading& reading) {
  DiagramFormRec& form = DiagramFormState();
  auto area = std::make_unique<HotAreaRec>();
  area->Name = UniqueAreaName(t.theText);
  area->theRect = TRect{t.theRect.Left, t.theRect.Top, t.theRect.Right,
                        t.theRect.Bottom};
  area->theForm = std::make_unique<DiagramWindowRec>();
  DiagramWindowRec& w = *area->theForm;
  area->Enabled = t.Selected;
  // Windows are numbered by their place in the list from 1, as 0 is the main window. The number is
  // taken before the area is added.
  w.DiagramWindowNo = static_cast<std::int32_t>(form.HotAreaList.size()) + 1;
  w.Caption = area->Name;
  w.Bounds = ControlBounds{t.CopyRect.Left, t.CopyRect.Top,
                           DiagramSectionScaledSide(t.CopyRect.Right),
                           DiagramSectionScaledSide(t.CopyRect.Bottom), false};
  if (c.V >= kToolBarVersion) {
    w.ToolBar.Left = t.VarNameWidth;
    w.ToolBar.Top = t.UnitsWidth;
    // The tool bar stays hidden in a distributable program, whatever the document says.
    w.ToolBar.Visible = t.Box && !DistributableProgram();
  }
  area->inWindowNo = c.V >= 5.032L ? t.VarNo : 0;
  // VarNo is used from index 1, so element 0 is filled with 0. In older files these four fields
  // are not taken as variable numbers.
  if (c.V > 6.72L) {
    area->VarNo = {0, t.ColorVarNo, t.SizeNo, t.FontNo, t.StyleNo};
  }
  w.InWindowNo = area->inWindowNo;
  // In these files the same four fields hold the places of the navigation buttons; newer files
  // bring them in a buttons record.
  if (c.V < 6.082L) {
    w.GotoDBtn.Left = t.ColorVarNo;
    w.GotoDBtn.Top = t.SizeNo;
    w.UpaLevelBtn.Left = t.FontNo;
    w.UpaLevelBtn.Top = t.StyleNo;
    w.GotoDRect = PlotPoint{t.ColorVarNo, t.SizeNo};
    w.UpaLevelRect = PlotPoint{t.FontNo, t.StyleNo};
    DiagramSectionPlaceNavigationButtons(w);
  }
  w.GotoDBtn.Visible = c.V < 7.58L || !t.Hidden;
  // The window is held by its own pointer inside the area, so its address stays valid when the
  // area moves into the list and the list grows.
  reading.Area = &w;
  form.HotAreaList.push_back(std::move(area));
}

static void ReadWindowSettings(const DiagramTextRec& t, DiagramWindowRec& w) {
  w.DiagramGridSpacing[1] = t.theRect.Right;
  w.DiagramGridSpacing[2] = t.theRect.Bottom;
  w.DiagramGridColorNo = t.ColorVarNo;
  w.DrawGrid = t.Opaque;
}

// -------------------------------------------------------------- buttons

// The window number of the owner `n` names: a hot area, else the main
// window (0).
static std::int32_t OwnerOf(std::int32_t n) {
  // A number that names no hot area read so far gives the main window, so this works properly only
  // after the area records are in.
  return IsHotAreaWindow(n) ? n : 0;
}

// Turns the caption into the glyph's file name. Callers use it last, after Caption and HasGlyph
// are set, because it overrides both.
static void UseGlyphFile(TPlotButton& b) {
  b.GlyphFileName = b.Caption;
  b.Caption.clear();
  b.HasGlyph = true;
}

static void SplitCaption(const DiagramTextRec& t, TPlotButton& b) {
  auto [caption, file] = SplitAtMark(t.theText);
  b.Caption = std::move(caption);
  b.LinkButtonFileName = std::move(file);
}

static void ReadPlotButton(const DocumentReadContext& c,
                           const DiagramTextRec& t, TPlotButton& b) {
  b.Caption = t.theText;
  b.Tag = t.VarNo;
  // Older plot buttons have no variable numbers to read, so the button keeps its defaults.
  if (c.V >= 8.189L) {
    b.VarNo[1] = t.VarNo_Left;
    b.VarNo[2] = t.VarNo_Top;
    b.HideVarNo = t.HideVarNo;
  }
  b.LinkButtonNo = -1;
  // Justification is 1 or more for a built-in glyph, 0 for a plain caption and negative when the
  // text is a glyph file.
  b.HasGlyph = t.Justification >= 1;
  if (t.Justification < 0) UseGlyphFile(b);
}

static void ReadLinkButton(const DocumentReadContext& c,
                           const DiagramTextRec& t, TPlotButton& b) {
  SplitCaption(t, b);
  b.LinkButtonNo = t.VarNo;
  b.Tag = 0;
  if (c.V >= 7.025L) {
    b.VarNo[1] = t.VarNo_Left;
    b.VarNo[2] = t.VarNo_Top;
    b.HideVarNo = t.HideVarNo;
  }
  b.Hidden = t.Hidden;
  b.LinkBitmapNo = t.Justification;
  b.HasGlyph = t.Justification >= 1;
  // -3 is the GlyphInd 3 case: the button starts invisible and its text remains a caption. Testing
  // it after the general negative case would take that caption for a file name.
  if (t.Justification == -3) {
    b.GlyphInd = 3;
    b.Bounds.Visible = false;
  } else if (t.Justification < 0) {
    UseGlyphFile(b);
  }
}

// Undoes the field borrowing of the movie case in ButtonRecord, so the two must stay in step.
static void ReadMovieButton(const DiagramTextRec& t, TPlotButton& b) {
  b.LinkButtonFileName = t.theText;
  b.LinkButtonNo = t.VarNo;
  b.ShowButtons = t.Hidden;
  b.AutoRepeat = t.WithUnits;
  b.LockAspect = t.ShowVar;
  b.WithSound = t.Opaque;
  b.NativeW = t.VarNameWidth;
  b.NativeH = t.UnitsWidth;
  b.VarNo = {0, t.ColorVarNo, t.SizeNo, t.FontNo, t.StyleNo};
}

static void ReadPrintButton(const DiagramTextRec& t, TPlotButton& b) {
  b.Caption = t.theText;
  b.Tag = t.VarNo;
  // Only 0 and 1 are accepted as the number; anything else becomes 0, while Tag keeps the stored
  // value.
  b.LinkButtonNo = t.VarNo >= 0 && t.VarNo <= 1 ? t.VarNo : 0;
  b.HasGlyph = true;
  if (t.Justification < 0) UseGlyphFile(b);
}

static void ReadCalcButton(const DiagramTextRec& t, TPlotButton& b) {
  b.Caption = t.theText;
  b.Tag = t.VarNo;
  b.CalcButtonTableID = t.DropDownIndex;
  b.Hidden = t.Hidden;
  b.SkipCalcButtonConfirms = t.Opaque;
  b.HideVarNo = t.HideVarNo;
  b.VarNo[1] = t.VarNo_Left;
  b.VarNo[2] = t.VarNo_Top;
  // SliderShowValue carries the absence of a glyph here. A negative Justification then overrides
  // this through UseGlyphFile.
  b.HasGlyph = !t.SliderShowValue;
  if (t.Justification < 0) UseGlyphFile(b);
}

// Save, load and help buttons; VarNo[1..2] from `var_version` on.
static void ReadOwnWindowButton(const DocumentReadContext& c,
                                const DiagramTextRec& t, TPlotButton& b,
                                Real var_version) {
  SplitCaption(t, b);
  b.Hidden = t.Hidden;
  b.LinkButtonNo = t.VarNo;
  if (c.V >= var_version) {
    b.VarNo[1] = t.VarNo_Left;
    b.VarNo[2] = t.VarNo_Top;
  }
  b.HasGlyph = !t.Opaque;
  if (t.Justification < 0) UseGlyphFile(b);
}

// Whether the button of record `t` is made, and its owner window number.
static bool ButtonKept(const DocumentReadContext& c, const DiagramTextRec& t,
                       std::int32_t& owner) {
  // The owner comes from DropDownIndex or WindowNo, depending on the type, as ButtonRecord stored
  // it.
  switch (t.TextType) {
    case DiagTextType::PlotButton:
    case DiagTextType::LinkButton:
    case DiagTextType::MovieButton:
      owner = OwnerOf(t.DropDownIndex);
      return true;
    case DiagTextType::PrintButton:
      owner = OwnerOf(t.DropDownIndex);
      // A print button for a window beyond the last hot area is dropped. The buttons are stored
      // behind the areas, so the list is complete at this point.
      return t.DropDownIndex <= static_cast<std::int32_t>(
                                    DiagramFormState().HotAreaList.size());
    case DiagTextType::CalcButton:
      owner = OwnerOf(t.WindowNo);
      // A calculate button without any size is not made; a sound is played instead.
      if (t.theRect.Right == t.theRect.Left &&
          t.theRect.Bottom == t.theRect.Top) {
        PlaySoundNo(SettingsState().FormatInfo.Sounds[4]);
        return false;
      }
      // In older files Hidden means that there is no such button. Newer files keep the button and
      // restore its hidden state. Save, load and help buttons follow the same rule with versions
      // of their own.
      return !(c.V < kOldCalcButtonVersion && t.Hidden);
    case DiagTextType::SaveButton:
    case DiagTextType::LoadButton:
      owner = OwnerOf(t.WindowNo);
      return !(c.V <= 7.143L && t.Hidden);
    case DiagTextType::HelpButton:
      owner = OwnerOf(t.WindowNo);
      return !(c.V <= 7.141L && t.Hidden);
    default:
      return false;
  }
}

static void ReadButton(const DocumentReadContext& c, const DiagramTextRec& t) {
  std::int32_t owner = 0;
  if (!ButtonKept(c, t, owner)) return;
  auto button = std::make_unique<TPlotButton>();
  TPlotButton& b = *button;
  b.WindowNo = owner;
  // A negative position moves to 0, but the size still comes from the stored edges: Left -10 and
  // Right 50 give Left 0 and Width 60.
  b.Bounds = ControlBounds{std::max<std::int32_t>(t.theRect.Left, 0),
                           std::max<std::int32_t>(t.theRect.Top, 0),
                           t.theRect.Right - t.theRect.Left,
                           t.theRect.Bottom - t.theRect.Top, true};
  b.HoldLeft = b.Bounds.Left;
  b.HoldTop = b.Bounds.Top;
  switch (t.TextType) {
    case DiagTextType::PlotButton:
      b.ButtonType = TButtonType::PlotBButton;
      ReadPlotButton(c, t, b);
      break;
    case DiagTextType::LinkButton:
      b.ButtonType = TButtonType::LinkBButton;
      ReadLinkButton(c, t, b);
      break;
    case DiagTextType::MovieButton:
      b.ButtonType = TButtonType::MovieBButton;
      ReadMovieButton(t, b);
      break;
    case DiagTextType::PrintButton:
      b.ButtonType = TButtonType::PrintBButton;
      ReadPrintButton(t, b);
      break;
    case DiagTextType::CalcButton:
      b.ButtonType = TButtonType::CalcBButton;
      ReadCalcButton(t, b);
      break;
    case DiagTextType::SaveButton:
      b.ButtonType = TButtonType::SaveBButton;
      ReadOwnWindowButton(c, t, b, 7.043L);
      break;
    case DiagTextType::LoadButton:
      b.ButtonType = TButtonType::LoadBButton;
      ReadOwnWindowButton(c, t, b, 7.043L);
      break;
    // ButtonKept has already turned away the types that are not buttons, so only help buttons
    // arrive here.
    default:
      b.ButtonType = TButtonType::HelpBButton;
      ReadOwnWindowButton(c, t, b, 7.04L);
      break;
  }
  DiagramFormState().ButtonList.push_back(std::move(button));
}

// ---------------------------------------------------------------- items

static std::int32_t MainVarCount() {
  const BlockRec* main = DocumentState().MainBlock;
  return main ? main->NVars : 0;
}

static VariableRec* MainVar(std::int32_t var_no) {
  // Variable numbers start at 1: number 1 is element 0. Numbers out of range, or a document
  // without a main block, give null.
  BlockRec* main = DocumentState().MainBlock;
  if (!main || var_no < 1 || var_no > main->NVars) return nullptr;
  return main->Variable[static_cast<std::size_t>(var_no - 1)].get();
}

// For a string variable the stored text wins and becomes the variable's value. For a numeric one
// the variable wins and its value is formatted into the text, unless it has none.
static void SetInputText(DiagramTextRec& t) {
  VariableRec* v = MainVar(t.VarNo);
  if (!v) return;
  if (v->isStringVar) {
    t.Value = StoreStringValue(t.theText);
    v->Value = t.Value;
    return;
  }
  if (v->Value != kNoValue) {
    t.theText = CutText(FormatNumber(v->DisplayF, v->Value), kItemTextCapacity);
  }
}

// Tidies a text item and stores it, either in `kept` for a caller that wants the item itself or at
// the end of the window's TextList.
static void KeepItem(const DocumentReadContext& c,
                     std::unique_ptr<DiagramTextRec> item,
                     std::unique_ptr<DiagramTextRec>* kept) {
  DiagramTextRec& t = *item;
  // A variable for the top position is kept only together with one for the left position.
  if (t.VarNo_Top > 0 && t.VarNo_Left == 0) t.VarNo_Top = 0;
  // The stored right and bottom edges are given up; only the item's left and top survive the read.
  t.theRect.Right = kUnsizedItem;
  t.theRect.Bottom = kUnsizedItem;
  // In these files a backslash followed by n loses the n: the four characters a, backslash, n, b
  // become a, backslash, b. Other characters pass unchanged.
  if (t.TextType == DiagTextType::justtext && c.V < 6.088L) {
    std::string text;
    for (std::size_t i = 0; i < t.theText.size(); ++i) {
      text += t.theText[i];
      if (t.theText[i] == '\\' && i + 1 < t.theText.size() &&
          t.theText[i + 1] == 'n') {
        ++i;
      }
    }
    t.theText = std::move(text);
  }
  // An item with a drop-down list is left out, because its stored text is only the "1" that
  // WriteDiagramItem puts there.
  if (t.TextType == DiagTextType::inputvar && !t.DropDown) SetInputText(t);
  if (kept) {
    *kept = std::move(item);
    return;
  }
  DiagramFormState().TextList.push_back(std::move(item));
}

// Sends a record to its reader by window number first and by type second. An item that is not kept
// is destroyed on return.
static void Dispatch(DocumentReadContext& c, DiagramItemReading& reading,
                     std::unique_ptr<DiagramTextRec> item,
                     std::unique_ptr<DiagramTextRec>* kept) {
  DiagramTextRec& t = *item;
  if (t.WindowNo == kButtonsRecord) {
    ReadButtonsRecord(t, reading.Area);
    return;
  }
  if (t.WindowNo == kAreaRecord) {
    ReadAreaRecord(c, t, reading);
    return;
  }
  // A window number out of range drops the record without an error. Its bytes are already
  // consumed, so the next record is read correctly.
  if (t.WindowNo < kButtonsRecord || t.WindowNo > kMaxDiagramWindowNo) return;
  // A hiding variable the main block does not have is cleared. The main window's record, which
  // keeps the animation interval in this field, does not pass through here.
  if (t.HideVarNo > MainVarCount()) t.HideVarNo = 0;
  switch (t.TextType) {
    case DiagTextType::justtext:
    case DiagTextType::inputvar:
    case DiagTextType::outputvar:
      KeepItem(c, std::move(item), kept);
      return;
    case DiagTextType::ToolbarButton:
      // Settings for a hot-area window need a current area; without one, or in older files, the
      // record has no effect.
      if (reading.Area && c.V > kAnimationVersion) {
        ReadWindowSettings(t, *reading.Area);
      }
      return;
    default:
      ReadButton(c, t);
      return;
  }
}

// The picture record of the current hot-area window, and its picture.
[[nodiscard]] static bool ReadPictureRecord(DocumentReadContext& c,
                                            const DiagramTextRec& t,
                                            DiagramItemReading& reading) {
  // Without a current area the block is still read, into a window that is thrown away, so that the
  // input stands at the next record.
  DiagramWindowRec scratch;
  DiagramWindowRec& w = reading.Area ? *reading.Area : scratch;
  w.DiagramOffset = PlotPoint{t.CopyRect.Left, t.CopyRect.Top};
  if (c.V >= kPictureInFileVersion) return ReadPictureBlock(c.In, w.OldPicture);
  ReadPictureFile(t.theText, w);
  return true;
}

}  // namespace kyv

bool kyv::ReadDiagramItem(DocumentReadContext& c, DiagramItemReading& reading,
                          std::int32_t& counter,
                          std::unique_ptr<DiagramTextRec>* kept) {
  // Takes a record from the input in the order the writer used: record, text, then drop-down
  // entries or a picture block. `reading` must be the same object for a whole run of items, since
  // it remembers the current hot area.
  auto item = std::make_unique<DiagramTextRec>();
  DiagramTextRec& t = *item;
  bool drop_down = false;
  if (!DiagramSectionReadRecord(c, reading, t, drop_down)) return false;
  // In these files no entries follow the item, so it gets an empty list; SetupDropDowns is told
  // about such files when the read ends.
  if (drop_down && c.V < kDropDownStringsVersion) t.DropDown.emplace();
  TakeColours(c, t);
  std::string text;
  if (!ReadItemText(c, t.Len, text)) return false;
  if (t.FileNo > 0) {
    // The stored number belonged to the string table of the saving session. If the file can be
    // located its name gets a new number; otherwise the link is dropped and the name stays as the
    // text.
    t.FileNo = Locatable(text) ? StoreStringValue(text) : 0;
  }
  if (c.V < kHideVarVersion) t.HideVarNo = 0;
  t.theText = std::move(text);
  if (drop_down && c.V > kDropDownStringsVersion) {
    t.DropDown.emplace();
    if (!ReadDropDownStrings(c, reading, t, counter)) return false;
  }
  // Handled before Dispatch because a picture block may follow in the input and a failure there
  // must end the read.
  if (t.WindowNo == kPictureRecord) return ReadPictureRecord(c, t, reading);
  Dispatch(c, reading, std::move(item), kept);
  return true;
}

namespace kyv {

// The main window's record: its tool bar, grid and animation settings, or
// before 6.757 a calculate button.
static void ApplyMainRecord(const DocumentReadContext& c,
                            const DiagramTextRec& t) {
  DiagramFormRec& form = DiagramFormState();
  // The record is copied and its type changed, so ReadButton treats it as a calculate button while
  // the rest of this function sees the original.
  if (c.V < kOldCalcButtonVersion) {
    DiagramTextRec calc = t;
    calc.TextType = DiagTextType::CalcButton;
    ReadButton(c, calc);
  }
  if (c.V >= kToolBarVersion) {
    form.Main.ToolBar.Left = t.CopyRect.Left;
    form.Main.ToolBar.Top = t.CopyRect.Top;
    form.Main.ToolBar.Visible = t.Box && !DistributableProgram();
  }
  // Older files have no grid or animation settings in this record, so the present ones are left
  // alone.
  if (c.V < kAnimationVersion) return;
  form.AnimationBar.Left = t.theRect.Left;
  form.AnimationBar.Top = t.theRect.Top;
  form.StopAnimationDown = true;
  ReadWindowSettings(t, form.Main);
  form.Animation.Interval = t.HideVarNo;
  form.Animation.Loop = t.Selected;
  form.AnimationBar.Visible = !t.Hidden;
  form.Animation.Action = t.VarNameWidth;
  form.Animation.Table = t.UnitsWidth;
}

[[nodiscard]] static bool ReadMainRecord(DocumentReadContext& c,
                                         const DiagramItemReading& reading) {
  DiagramTextRec t;
  bool drop_down = false;
  if (!DiagramSectionReadRecord(c, reading, t, drop_down)) return false;
  // This record's Len was never that of a slider.
  const std::int32_t len = t.Len > kItemTextCapacity ? 0 : t.Len;
  if (!ReadItemText(c, len, t.theText)) return false;
  TakeColours(c, t);
  ApplyMainRecord(c, t);
  return true;
}

// Runs after the last record, because text items are stored in front of the hot areas and the
// window numbers can be checked only when the areas exist.
static void FinishItems(const DocumentReadContext& c) {
  for (const auto& item : DiagramFormState().TextList) {
    DiagramTextRec& t = *item;
    if (c.V < kHideVarVersion) {
      t.Hidden = false;
      t.HideVarNo = 0;
    }
    if (t.DropDown && t.WindowNo > 0 && IsHotAreaWindow(t.WindowNo)) {
      t.DropDown->ParentWindowNo = t.WindowNo;
    }
    // Both signs of kSliderIndex mark a slider; items with another index are finished here.
    if (t.DropDownIndex != kSliderIndex && t.DropDownIndex != -kSliderIndex) {
      continue;
    }
    TSlider& s = t.Slider.emplace();
    s.OwnerWindowNo = OwnerOf(t.WindowNo);
    s.VarNo = t.VarNo;
    // Len carries the slider's width. The writer allows 0 to 255, but only 50 to 200 is taken
    // over.
    if (t.Len >= kMinSliderWidth && t.Len <= kMaxSliderWidth) s.Width = t.Len;
    s.IntegersOnly = t.DropDownIndex == -kSliderIndex;
    const VariableRec* v = MainVar(t.VarNo);
    // The slider starts at the value of its variable, or at the item's own stored value if the
    // variable does not exist.
    PlaceSlider(s, v ? v->Value : t.Value);
  }
}

[[nodiscard]] static bool ReadDiagramItems(DocumentReadContext& c) {
  DiagramFormRec& form = DiagramFormState();
  form.TextList.clear();
  ByteReader& in = c.In;
  DiagramItemReading reading;
  // The starting size follows from the version; in files newer than 9.37 the stored size prefix
  // replaces it below.
  reading.Size = c.V < kDiagramSectionPrefixedVersion
                     ? kShortDiagramTextRecBytes
                     : kDiagramTextRecBytes;
  std::int32_t n = in.GetI16();
  if (!in.ok()) return FileCorrupt();
  if (c.V > kDiagramSectionPrefixedVersion) {
    std::int32_t to_read = 0;
    if (!ReadSizePrefix(
            in, static_cast<std::int32_t>(kDiagramTextRecBytes),
            static_cast<std::int32_t>(kShortDiagramTextRecBytes), to_read,
            reading.Excess)) {
      return false;
    }
    reading.Size = static_cast<std::size_t>(to_read);
  }
  // Defaults go in before the main record is read, as older files have none or do not give a tool
  // bar position.
  form.Main.ToolBar.Left = form.Main.ToolBar.Top = kToolBarHome;
  form.Main.ToolBar.Visible = false;
  if (c.V >= kWindowRecordVersion && n > 0) {
    if (!ReadMainRecord(c, reading)) return false;
    // The main window's record is part of the stored count.
    --n;
  }
  // The index goes by reference and drop-down entries advance it too: with n = 5, an item with 3
  // entries uses up 4, and one more record is read.
  for (std::int32_t i = 0; i < n;) {
    ++i;
    if (!ReadDiagramItem(c, reading, i, nullptr)) return false;
  }
  FinishItems(c);
  return true;
}

}  // namespace kyv

void kyv::ReadDiagramSection(DocumentReadContext& c) {
  DiagramFormRec& form = DiagramFormState();
  std::optional<OldDiagramPicture> picture;
  // A damaged picture block ends the section, since the position of the items behind it is then
  // unknown.
  if (!ReadPictureBlock(c.In, picture)) return;
  if (picture) {
    form.EmptyHint = false;
    form.Main.OldPicture = std::move(picture);
  }
  // Documents older than this version have just the picture in this section.
  if (c.V >= kItemsVersion) (void)ReadDiagramItems(c);
}

void kyv::RegisterDiagramSection(DocumentSectionTable& table) {
  table.Register(kDiagramWindowsSection,
                 {{}, ReadDiagramSection, WriteDiagramSection});
  // The inputs show the values the document stored, not their old texts.
  table.AddFinish([](DocumentReadContext& c, bool completed) {
    // After a read that was broken off, the items and variables may be incomplete, so the inputs
    // are left alone.
    if (!completed) return;
    // The string numbers of older drop-downs name texts read after them.
    SetupDropDowns(c.V < kDropDownStringsVersion, DropDownScreenMetrics());
    // Comes after SetupDropDowns, so the drop-down lists are set up by the time the inputs are
    // refreshed.
    UpdateInputs();
  });
}
