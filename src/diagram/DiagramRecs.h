// DiagramRecs.h - the records of the Diagram window without its controls:
// text items (DiagramTextRec) with the state of their drop-down lists and
// sliders, hot areas with their child windows' settings, buttons, check
// boxes, radio groups, drawing objects with their pictures, rich texts,
// figures and group members, and the window that holds all their lists.
// Pictures and rich texts are kept as the bytes stored. Group members are
// tagged entries, never numbers standing in for addresses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Real.h"
#include "diagram/DiagramRichText.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

enum class DiagTextType : std::uint8_t {
  justtext,
  inputvar,
  outputvar,
  CalcButton,
  PlotButton,
  SaveButton,
  HelpButton,
  LinkButton,
  LoadButton,
  PrintButton,
  MovieButton,
  ToolbarButton,
};

enum class TButtonType : std::uint8_t {
  PlotBButton,
  LinkBButton,
  PrintBButton,
  MovieBButton,
  CalcBButton,
  HelpBButton,
  SaveBButton,
  LoadBButton,
};

// The link kind (LinkButtonNo) of a link button that opens a lookup file.
inline constexpr std::int32_t kLookupFileLink = 6;

// DropDownIndex of an item that has a slider: 99, or -99 when the slider
// takes integers only.
inline constexpr std::int32_t kSliderIndex = 99;
inline constexpr std::int32_t kMaxDiagramWindowNo = 999;
// Right and Bottom of an item not sized yet.
inline constexpr std::int32_t kUnsizedItem = 9999;
inline constexpr std::int32_t kItemTextCapacity = 255;
inline constexpr std::int32_t kMaxRadioColumns = 8;

struct DiagramObjectRec;

// A control's place and size in its window.
struct ControlBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool Visible = true;
  bool operator==(const ControlBounds&) const = default;
};

// The drop-down list of an input item.
struct TDropDown {
  std::vector<std::string> Items;  // 255 characters each at most
  std::int32_t ItemIndex = -1;
  std::int32_t ParentWindowNo = 0;  // the window that shows it
  std::int32_t Color = 0;           // brush colour, 0x00BBGGRR
  // When the entries' file was last read; none until then.
  std::filesystem::file_time_type DateTime{};
};

// The slider of a numeric input item.
struct TSlider {
  std::int32_t Min = -100;
  std::int32_t Max = 100;
  std::int32_t Position = 0;
  std::int32_t Width = 100;  // [px]
  bool IntegersOnly = false;
  std::int32_t OwnerWindowNo = 0;
  std::int32_t VarNo = 0;  // main-block variable it sets
};

// One text item: plain text, input or output field.
struct DiagramTextRec {
  DiagTextType TextType = DiagTextType::justtext;
  std::int32_t VarNo = 0;
  std::int32_t DropDownIndex = 0;
  std::optional<TDropDown> DropDown;
  Real Value = 0.0L;
  SmallRect theRect;
  SmallRect CopyRect;
  std::int32_t VarNo_Left = 0;
  std::int32_t VarNo_Top = 0;
  std::int32_t ColorVarNo = 0;
  std::int32_t SizeNo = 0;
  std::int32_t FontNo = 0;
  std::int32_t StyleNo = 0;
  std::int32_t Justification = 0;
  bool Opaque = false;
  bool Box = false;
  bool SliderShowValue = false;
  bool WithUnits = false;
  bool ShowVar = false;
  OrientationType Orientation = OrientationType::Horizontal;
  std::int32_t VarNameWidth = 0;  // [px]
  std::int32_t UnitsWidth = 0;    // [px]
  std::int32_t Angle = 0;         // [deg]
  std::int32_t WindowNo = 0;
  std::int32_t AlignID = 0;
  std::int32_t NDropDownStrings = 0;
  bool Hidden = false;
  bool Selected = false;
  std::int32_t FileNo = 0;  // string number of a drop-down's file
  std::int32_t HideVarNo = 0;
  std::int32_t Len = 0;
  std::string theText;  // at most 255 characters
  std::string VarName;  // at most 30 characters
  std::int32_t PurgeVarNo = 0;
  std::int32_t TextColor = 0;
  std::int32_t FillColor = 0;
  std::int32_t DropDownWidth = 0;
  std::optional<TSlider> Slider;
  DiagramObjectRec* inGroup = nullptr;
  bool Locked = false;
  bool HoldHidden = false;
  bool HoldLocked = false;
};

// The background picture of older documents: a metafile with its mapping
// mode and extents (in 0.01 mm), kept as the bytes stored.
struct OldDiagramPicture {
  std::int32_t MappingMode = 0;
  std::int32_t XExt = 0;
  std::int32_t YExt = 0;
  std::vector<std::uint8_t> Bits;
};

// The extent's Left and Top before a painting widens it.
inline constexpr std::int32_t kExtentStart = 10000;

// Default place of a window's tool bar, and its size as laid out.
inline constexpr std::int32_t kToolBarHome = 15;
inline constexpr std::int32_t kToolBarWidth = 420;
inline constexpr std::int32_t kToolBarHeight = 30;

// What the main Diagram window and every hot-area window keep.
struct DiagramWindowRec {
  std::int32_t DiagramWindowNo = 0;
  std::int32_t InWindowNo = 0;  // where the up-a-level button returns
  PlotPoint DiagramOffset;
  ControlBounds ToolBar{kToolBarHome, kToolBarHome, kToolBarWidth,
                        kToolBarHeight, false};
  FourFrom1<std::int32_t> DiagramGridSpacing{};  // entries 1..2
  std::int32_t DiagramGridColorNo = 0;
  bool DrawGrid = false;  // DrawGridB is down
  std::optional<OldDiagramPicture> OldPicture;
  // Hot-area windows only: caption, place, navigation buttons, scroll.
  std::string Caption;
  ControlBounds Bounds{0, 0, 0, 0, false};
  ControlBounds GotoDBtn;
  ControlBounds UpaLevelBtn;
  std::string GotoDCaption;
  std::string UpaLevelCaption;
  PlotPoint GotoDRect;  // left and top only
  PlotPoint UpaLevelRect;
  PlotPoint Scroll;  // horizontal and vertical scroll positions
  // Neither stored nor copied: what the last painting found.
  bool StatusBar = true;  // shown in development mode only
  Rect32 MinMax{kExtentStart, kExtentStart, 0, 0};  // drawing's extent
  PlotPoint ScrollRange;  // horizontal and vertical scroll ranges [px]
  // Where the last print button placed on this window lay, and its caption.
  PlotPoint PrintButtonPt{-999, -999};
  std::string PrintButtonCaption = "Print";
};

struct HotAreaRec {
  std::string Name;  // also the caption of its window
  TRect theRect;
  std::unique_ptr<DiagramWindowRec> theForm;
  bool Enabled = false;
  bool doPrint = false;
  std::int32_t inWindowNo = 0;
  bool MenuItemSet = false;
  bool AccessBtn = false;
  FourFrom1<std::int32_t> VarNo{};
};

// A button of the diagram.
struct TPlotButton {
  TButtonType ButtonType = TButtonType::PlotBButton;
  std::int32_t WindowNo = 0;
  ControlBounds Bounds;
  std::string Caption;
  std::int32_t Tag = 0;
  std::int32_t LinkButtonNo = 0;
  std::string LinkButtonFileName;  // at most 255 characters
  std::int32_t LinkBitmapNo = 0;
  bool WithSound = false;
  bool AutoRepeat = false;
  bool LockAspect = false;
  bool ShowButtons = false;
  std::int32_t NativeW = 0;
  std::int32_t NativeH = 0;
  FourFrom1<std::int32_t> VarNo{};
  std::int32_t HoldLeft = 0;
  std::int32_t HoldTop = 0;
  bool SkipCalcButtonConfirms = false;
  std::int32_t CalcButtonTableID = 0;
  std::int32_t HideVarNo = 0;
  bool Hidden = false;
  std::int32_t GlyphInd = 0;
  bool Enabled = true;        // set by each painting, never stored
  bool HasGlyph = false;      // shows a glyph picture
  std::string GlyphFileName;  // the glyph's file, never opened on reading
  std::vector<std::uint8_t> GlyphBytes;  // its picture (AssignGlyph), never stored
  DiagramObjectRec* inGroup = nullptr;
  bool Locked = false;
  bool HoldHidden = false;
  bool HoldLocked = false;
  bool Selected = false;  // never stored
};

// Colour of a control that sets none (clBtnFace).
inline constexpr std::int32_t kControlFaceColour =
    static_cast<std::int32_t>(0xFF00000F);

// Fields check boxes and radio groups share.
struct DiagramControlRec {
  std::int32_t WindowNo = 0;
  ControlBounds Bounds;
  std::int32_t HoldLeft = 0;
  std::int32_t HoldTop = 0;
  std::string Caption;  // a "@@n" reference until the long texts are read
  bool Hidden = false;
  std::int32_t HideVarNo = 0;
  FourFrom1<std::int32_t> VarNo{};
  bool ExecuteonChange = false;
  std::int32_t FontColor = 0;
  std::int32_t FontSize = 0;
  std::uint8_t FontStyle = 0;  // the style set as one byte
  std::int32_t Color = kControlFaceColour;
  std::int32_t FillColorVarNo = 0;
  std::int32_t FontColorVarNo = 0;
  DiagramObjectRec* inGroup = nullptr;
  bool Locked = false;
  bool HoldHidden = false;
  bool HoldLocked = false;
};

struct TmyCheckBox : DiagramControlRec {
  std::vector<std::string> DowhenNotChecked;
  std::vector<std::string> DoWhenChecked;
  bool Checked = false;
  bool Selected = false;  // never stored
};

// One button of a radio group with the equations it runs.
struct RadioItem {
  std::string Text;
  std::vector<std::string> DowhenChecked;
};

struct TmyRadioGroup : DiagramControlRec {
  std::vector<RadioItem> Items;  // every item keeps its equations
  std::int32_t ItemIndex = -1;
  std::int32_t LastButtonChecked = -1;
  std::int32_t Columns = 1;
  std::int32_t NativeColor = 0;
  bool Selected = false;
};

// Lists a group's members come from, in the order of the stored sections.
enum class GroupSection : std::uint8_t {
  Objects = 1,
  Items,
  Buttons,
  CheckBoxes,
  RadioGroups,
};
inline constexpr std::int32_t kGroupSections = 5;
// The marker between sections in a stored member list.
inline constexpr std::int32_t kGroupSeparator = 88;

// One entry of a group's member list.
struct GroupEntry {
  enum class Kind : std::uint8_t { Marker, Stored, Member };
  Kind kind = Kind::Marker;
  std::int32_t Stored = 0;  // the stored position until relinked
  DiagramObjectRec* Object = nullptr;
  DiagramTextRec* Item = nullptr;
  TPlotButton* Button = nullptr;
  TmyCheckBox* CheckBox = nullptr;
  TmyRadioGroup* RadioGroup = nullptr;

  static GroupEntry Marker() { return GroupEntry{}; }
  static GroupEntry StoredAt(std::int32_t position) {
    GroupEntry e;
    e.kind = Kind::Stored;
    e.Stored = position;
    return e;
  }
};

struct DiagramObjectList;

// A drawing object of the diagram.
struct DiagramObjectRec : PlotObjectRec {
  // PRTF: the rich text as the RTF bytes stored.
  std::vector<std::uint8_t> RichText;
  // PRTF: the source read and the display built from it.
  DiagramRichText Rich;
  // PGroup: its members; none when the stored record announced no list.
  std::optional<std::vector<GroupEntry>> GroupList;
  // Any other kind that carries a list (a figure): its own objects and
  // text items.
  std::unique_ptr<DiagramObjectList> Figure;
  DiagramObjectRec* InGroup = nullptr;
};

// An object list: drawing objects in stacking order and, when a
// TextSeparator record ends them, the text items behind it.
struct DiagramObjectList {
  std::vector<std::unique_ptr<DiagramObjectRec>> Objects;
  std::unique_ptr<DiagramObjectRec> Separator;
  std::vector<std::unique_ptr<DiagramTextRec>> Items;
};

// The animation settings of the main window.
struct DiagramAnimation {
  std::int32_t Interval = 0;  // [ms]
  bool Loop = false;
  std::int32_t Action = 0;
  std::int32_t Table = 0;
};

// The one-level undo copy of the items, taken before an edit.
struct DiagramUndoCopy {
  std::vector<std::unique_ptr<DiagramObjectRec>> Objects;
  std::vector<std::unique_ptr<DiagramTextRec>> Items;
  // The window that took the copy, its client size then, and its old
  // background picture with the picture's origin.
  std::int32_t LastWindowNo = 0;
  std::int32_t LastClientWidth = 0;
  std::int32_t LastClientHeight = 0;
  std::optional<OldDiagramPicture> OldPicture;
  PlotPoint DiagramOffset;
};

// The run-mode editor of one window: which input it edits, and what the last commit
// left.
struct DiagramEditorState {
  DiagramTextRec* ETextPtr = nullptr;      // the item being edited
  DiagramTextRec* LastETextPtr = nullptr;  // the item last committed
  DiagramTextRec* SelectedText = nullptr;  // the text item with the focus
  bool HasError = false;                   // the last commit was refused
  // [ms] of the program clock: the last box or commit; at first, long ago.
  std::int64_t LastErrorTime = -1001;
  bool Shown = false;                      // the editor is visible
};

// The items the last Find listed, by kind and address: an entry is used
// only while its item is still found in its list, so a cut or deleted
// item is skipped and dropped, never read.
struct DiagramFound {
  enum class Kind : std::uint8_t { Text, Object, CheckBox, RadioGroup, Button };
  Kind kind = Kind::Text;
  const void* item = nullptr;
  bool operator==(const DiagramFound&) const = default;
};
struct DiagramFindList {
  std::vector<DiagramFound> Items;
  std::int32_t Index = 0;  // 1-based, the entry shown last; 0 after a Find
};

// The Diagram window: the main window's settings and every list.
struct DiagramFormRec {
  DiagramWindowRec Main;
  ControlBounds AnimationBar{0, 0, 0, 0, false};
  bool StopAnimationDown = false;
  DiagramAnimation Animation;
  bool EmptyHint = false;  // the empty-diagram hint is showing
  DiagramObjectList ObjectList;
  std::vector<std::unique_ptr<DiagramTextRec>> TextList;
  std::vector<std::unique_ptr<TPlotButton>> ButtonList;
  std::vector<std::unique_ptr<TmyCheckBox>> CheckButtonList;
  std::vector<std::unique_ptr<TmyRadioGroup>> RadioGroupList;
  std::vector<std::unique_ptr<HotAreaRec>> HotAreaList;
  bool doPrint = false;  // the main window is chosen for printing
  std::unique_ptr<DiagramUndoCopy> UndoCopy;  // none until an edit
  std::map<std::int32_t, DiagramEditorState> Editors;  // never stored
  DiagramFindList FindList;  // never stored
};

}  // namespace kyv
