// DiagramButtonDialogs.cpp - the button set-up dialogs' rules and the
// editing of an existing button.
#include "diagram/DiagramButtonDialogs.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/NumberText.h"
#include "core/text/StringRefs.h"
#include "core/text/TextRoutines.h"
#include "diagram/DiagramButtonPaint.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramNames.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"

namespace kyv {

namespace {

// Turns buttons and plot pictures into dialog values and back, holds the rules that apply while a
// set-up dialog is open, and edits buttons in place. ValuesFromButton or ValuesFromPlotPicture
// fills a ButtonDlgValues, ButtonDlgModel is built on it and keeps the fields as text, and its Ok
// checks them and stores the result. ApplyButtonDialog, ApplyPlotPictureDialog or RunSetup then
// writes the accepted values to the item and marks the document changed. Positions are kept twice:
// HoldLeft and HoldTop are diagram coordinates, while Bounds is the place on screen after
// scrolling. The rest describes, selects and drags buttons, and converts between the plot and link
// records and the shared values.
constexpr std::size_t kButtonNameCapacity = 30;
constexpr std::size_t kButtonTextCapacity = 255;
constexpr std::int32_t kPlotButtonWidth = 75;
constexpr std::int32_t kPlotButtonHeight = 25;
// Must agree with the 6 that DeleteResult returns for the plot and link kinds.
constexpr int kPlotPictureDeleted = 6;  // the plot and link dialogs' Delete

std::string TrimmedText(std::string_view s) { return std::string(TrimSpaces(s)); }

// A place or size field: a whole number.
bool ReadWhole(const std::string& text, std::int32_t& value) {
  // The text is trimmed first, and `value` is written only on success, so a refused field leaves
  // the caller's number as it was.
  const std::string t = TrimmedText(text);
  std::int32_t n = 0;
  if (t.empty() || !ShortStrToInt(t, n)) return false;
  value = n;
  return true;
}

// Shows the message and hands the same field back, so that ReadPlace can report and return in one
// statement.
ButtonDlgField RefuseField(ButtonDlgField field, const char* label) {
  ShowMessageDlg(MessageWithArgs(kMsgIllegalDiagramInput, label), 0,
                 /*sound=*/true);
  return field;
}

// Variable numbers run from 1 to NVars; 0, the value of an unbound item, gives null like any other
// number out of range.
const VariableRec* MainVariable(std::int32_t n) {
  const BlockRec* main = G().MainBlock;
  if (main == nullptr || n < 1 || n > main->NVars) return nullptr;
  return VariableAt(*main, n);
}

// The name a button's first binding shows.
std::string BoundItemName(std::int32_t var_no) {
  const VariableRec* v = MainVariable(var_no);
  return v ? ItemNameOfVariable(v->Name, ".left") : std::string();
}

// `word` has to be in upper case because it is sought in an upper-case copy of the name. The
// result is cut from the name itself and keeps its case: "Pump.left" with ".LEFT" gives "Pump". A
// missing variable or word gives an empty string.
std::string NameBeforeWord(std::int32_t var_no, std::string_view word) {
  const VariableRec* v = MainVariable(var_no);
  if (v == nullptr) return {};
  const std::size_t at = UpperAscii(v->Name).find(word);
  return at == std::string::npos ? std::string() : v->Name.substr(0, at);
}

// The fallback is returned when the value cannot be rounded to a 32-bit integer.
std::int32_t RoundHalfEven(Real x, std::int32_t fallback) {
  const auto n = RoundToInt32(x);
  return n ? *n : fallback;
}

// The order must match LookupChoices: the chosen index picks the pattern stored as the link's file
// name, and the constructor looks the index up again from that pattern.
const std::array<const char*, 4> kLookupPatterns = {"*.LKT", "*.TXT", "*.CSV", "*.*"};

}  // namespace

// Fills the edit fields from the values for every kind, then loads what the given kind needs. The
// values stay in v_ as the starting point that Ok copies, so anything the dialog does not edit
// passes through unchanged.
ButtonDlgModel::ButtonDlgModel(ButtonDlgKind kind, const ButtonDlgValues& values)
    : kind_(kind), v_(values) {
  Edits.Caption = v_.theCaption;
  Edits.Left = std::to_string(v_.LB);
  Edits.Top = std::to_string(v_.TB);
  Edits.Width = std::to_string(v_.WB);
  Edits.Height = std::to_string(v_.HB);
  Edits.Hide = v_.isHidden;
  Edits.Name = BoundItemName(v_.VarNo[1]);
  // last_glyph_ starts equal to glyph_, so the first GlyphChange compares against the choice the
  // dialog opened with.
  glyph_ = last_glyph_ = std::clamp(v_.GlyphChoice, 0, GlyphChoices() - 1);
  picture_ = v_.GlyphFileName;
  // With a picture chosen the caption field shows the file's path; CaptionLabel changes its label
  // to match.
  if (glyph_ == kGlyphPicture) Edits.Caption = picture_;
  switch (kind_) {
    case ButtonDlgKind::Calculate: {
      std::vector<std::string> names;
      for (const auto& t : TableData().TableLists[kParametricKind]) names.push_back(t->Name);
      tables_ = CalcButtonTableList(names, TableData().CurrentTableID[kParametricKind] - 1);
      // Skip has to be set before SetAction, which clears it again when the action does not allow
      // skipping.
      Skip = v_.SkipConfirms;
      SetAction(v_.theAction);
      // TableListShown reads the action that SetAction has just clamped, so this line must come
      // after it.
      TableEntry = TableListShown() ? CalcTableEntry(tables_, v_.TableID) : tables_.Selected;
      break;
    }
    case ButtonDlgKind::Plot: {
      const PlotFormRec& plots = PlotFormState();
      for (std::size_t i = 0; i < plots.PlotList.size(); ++i)
        plots_.push_back(std::to_string(i + 1) + ". " + plots.PlotList[i]->UserCaption);
      // PlotWindowNo counts from 1 and PlotEntry from 0: window 3 is entry 2. A number without a
      // plot falls back to the first entry and the default caption.
      const bool valid = v_.PlotWindowNo >= 1 &&
                         v_.PlotWindowNo <= static_cast<std::int32_t>(plots_.size());
      PlotEntry = valid ? v_.PlotWindowNo - 1 : 0;
      if (!valid) Edits.Caption = "Show plot";
      // A new item starts as a link button; only an existing plot picture opens in picture mode
      // with its stored ratio.
      link_mode_ = v_.isButton || v_.isNew;
      if (!link_mode_) {
        MaintainAspect = v_.MaintainAspect;
        // Height over width: 200 wide and 100 high gives 0.5. A zero width gives 0, which
        // WidthExit and HeightExit take as no ratio, so neither multiplies nor divides by it.
        aspect_ = v_.WB != 0 ? static_cast<Real>(v_.HB) / static_cast<Real>(v_.WB) : 0.0L;
      }
      break;
    }
    case ButtonDlgKind::Help:
      HelpFile = v_.theFileName;
      break;
    case ButtonDlgKind::Link: {
      for (const auto& h : DiagramFormState().HotAreaList) {
        // The main window is entry 0 and is added only if there is at least one hot area, so hot
        // area n is entry n and an empty list means that there is no child window to open.
        if (children_.empty()) children_.push_back("Main Diagram Window");
        children_.push_back(h->Name);
      }
      BitMap = v_.BitMapNo;
      // A ButtonNo outside 0 to 10 marks a link that has not been set up yet; DeleteShown makes
      // the same test the other way round.
      const bool is_new = v_.ButtonNo < 0 || v_.ButtonNo > 10;
      if (is_new) {
        LinkKind = 1;
        Edits.Caption = "Link";
        break;
      }
      // Of the accepted numbers, 0 becomes 1, and 7 to 10 become 6, the lookup kind.
      LinkKind = std::clamp(v_.ButtonNo, 1, 6);
      switch (LinkKind) {
        case 1: ExternalEdit = v_.FileName; break;
        case 2: OpenKYVEdit = v_.FileName; break;
        case 3: DistribEdit = v_.FileName; break;
        case 4: {
          std::int32_t n = 0;
          // Kind 4 keeps the child's entry number as text in FileName, as Ok writes it. Text that
          // is no number, or a number outside the list, selects entry 0.
          ChildEntry = ShortStrToInt(TrimmedText(v_.FileName), n) &&
                               n >= 0 && n < static_cast<std::int32_t>(children_.size())
                           ? n
                           : 0;
          // Opening a child window cannot stay chosen when there is none, the rule SetLinkKind
          // keeps later on.
          if (children_.empty()) LinkKind = 1;
          break;
        }
        case 5: MacroInfoEdit = v_.FileName; break;
        default: {
          const std::string upper = UpperAscii(TrimmedText(v_.FileName));
          // Choice 0 also serves for text that matches no pattern, so the loop starts at 1.
          // "*.csv" is compared in upper case and gives 2.
          LookupChoice = 0;
          for (std::size_t i = 1; i < kLookupPatterns.size(); ++i)
            if (upper == kLookupPatterns[i]) LookupChoice = static_cast<std::int32_t>(i);
          break;
        }
      }
      break;
    }
    default:
      break;
  }
}

std::string ButtonDlgModel::Title() const {
  switch (kind_) {
    case ButtonDlgKind::Calculate: return "Calculate Button Characteristics";
    case ButtonDlgKind::Plot: return "Show Plot Window Button";
    case ButtonDlgKind::Print: return "Print Button Characteristics";
    case ButtonDlgKind::LoadSave:
      // ButtonType is 2 for a save button and 1 for a load button, as ValuesFromButton sets it.
      return v_.ButtonType == 2 ? "Save Button Information" : "Load Button Information";
    case ButtonDlgKind::Help: return "Help Button Information";
    case ButtonDlgKind::Link: return "Link Button Properties";
  }
  return {};
}

std::int32_t ButtonDlgModel::HelpContext() const {
  static constexpr std::array<std::int32_t, 6> kContexts = {247, 246, 339, 308, 312, 320};
  // The kind's numeric value is the index, so the numbers must follow the order of the
  // enumeration, and a new kind needs an entry here.
  return kContexts[static_cast<std::size_t>(kind_)];
}

// The result code that means Delete depends on the kind; ApplyButtonDialog makes the same
// distinction, and both must change together.
int ButtonDlgModel::DeleteResult() const {
  return kind_ == ButtonDlgKind::Plot || kind_ == ButtonDlgKind::Link ? 6 : kPlacingDelete;
}

// Delete is offered for a plot item only while its plot exists and for a link only once it has
// been set up; the other kinds always offer it.
bool ButtonDlgModel::DeleteShown() const {
  switch (kind_) {
    case ButtonDlgKind::Plot:
      return v_.PlotWindowNo >= 1 &&
             v_.PlotWindowNo <= static_cast<std::int32_t>(plots_.size());
    case ButtonDlgKind::Link: return v_.ButtonNo >= 0 && v_.ButtonNo <= 10;
    default: return true;
  }
}

std::string ButtonDlgModel::CaptionLabel() const {
  return glyph_ == kGlyphPicture ? "Picture:" : "Caption:";
}

// An empty path, as from a chooser that was cancelled, leaves path, size and caption alone. A
// chosen picture also sets the width and height fields to its own size.
void ButtonDlgModel::PickPicture(const PictureChooser& choose) {
  if (!choose) return;
  const PictureInfo p = choose();
  if (p.path.empty()) return;
  picture_ = p.path;
  Edits.Width = std::to_string(p.width);
  Edits.Height = std::to_string(p.height);
  Edits.Caption = p.path;
}

void ButtonDlgModel::GlyphChange(std::int32_t choice, const PictureChooser& choose) {
  // The clamp keeps the index within the choices that this kind offers.
  glyph_ = std::clamp(choice, 0, GlyphChoices() - 1);
  if (glyph_ == kGlyphPicture) {
    // The earlier path is shown first, so it remains in the field if no new picture is chosen.
    Edits.Caption = picture_;
    PickPicture(choose);
  }
  // The field held a path, no caption.
  if (last_glyph_ == kGlyphPicture && glyph_ != kGlyphPicture) Edits.Caption.clear();
  if (kind_ == ButtonDlgKind::Link) {
    // A transparent link is always set to hidden, and HideShown takes the check box away
    // meanwhile. Leaving the transparent choice clears the flag, whatever it was before.
    if (glyph_ == kGlyphTransparent) Edits.Hide = true;
    else if (last_glyph_ == kGlyphTransparent) Edits.Hide = false;
  }
  // Updated last, because the tests above need the choice that was in force before this call.
  last_glyph_ = glyph_;
}

// Entering the field opens the chooser only while it holds a picture path; otherwise it is an
// ordinary caption.
void ButtonDlgModel::CaptionEnter(const PictureChooser& choose) {
  if (glyph_ == kGlyphPicture) PickPicture(choose);
}

bool ButtonDlgModel::HideShown() const {
  return !(kind_ == ButtonDlgKind::Link && glyph_ == kGlyphTransparent);
}

bool ButtonDlgModel::NameTrimmedEmpty() const { return TrimmedText(Edits.Name).empty(); }

void ButtonDlgModel::NameChange(const std::string& name) {
  Edits.Name = name;
  // A named plot item also binds its width and height in BindName, so the size can follow
  // variables and the fixed ratio is switched off.
  if (kind_ == ButtonDlgKind::Plot && !NameTrimmedEmpty()) MaintainAspect = false;
}

bool ButtonDlgModel::NameUnderlined() const { return !NameTrimmedEmpty(); }

// The action is stored before SkipEnabled is asked, since that reads the new value; an action that
// cannot skip confirmations drops the Skip flag.
void ButtonDlgModel::SetAction(std::int32_t action) {
  v_.theAction = std::clamp(action, 0, 5);
  if (!SkipEnabled()) Skip = false;
}

bool ButtonDlgModel::TableListShown() const {
  return CalcButtonActionLook(v_.theAction).TableListShown;
}

bool ButtonDlgModel::SkipEnabled() const {
  return CalcButtonActionLook(v_.theAction).SkipEnabled;
}

// Only a picture takes the size of the chosen plot; a link button keeps the size in its fields.
void ButtonDlgModel::ChoosePlot(std::int32_t entry) {
  PlotEntry = entry;
  if (!link_mode_) SetWidthHeight();
}

// Replaces the size fields with the fixed button size, 75 by 25; ChoosePictureMode replaces them
// with the plot's size.
void ButtonDlgModel::ChooseLinkMode() {
  link_mode_ = true;
  Edits.Width = std::to_string(kPlotButtonWidth);
  Edits.Height = std::to_string(kPlotButtonHeight);
}

void ButtonDlgModel::ChoosePictureMode() {
  link_mode_ = false;
  SetWidthHeight();
}

// The plot rectangle's size; a new picture keeps its ratio.
void ButtonDlgModel::SetWidthHeight() {
  const PlotFormRec& plots = PlotFormState();
  if (plots.PlotList.empty()) return;
  // An entry outside the list uses the first plot; the list is known not to be empty here.
  const std::size_t n =
      PlotEntry >= 0 && PlotEntry < static_cast<std::int32_t>(plots.PlotList.size())
          ? static_cast<std::size_t>(PlotEntry)
          : 0;
  const MultiplePlotRec& p = *plots.PlotList[n];
  const std::int32_t w = p.HMax - p.H0;
  const std::int32_t h = p.V0 - p.VMax;
  Edits.Width = std::to_string(w);
  Edits.Height = std::to_string(h);
  // Only a new item takes its ratio from the plot. An existing picture keeps the ratio of its
  // stored size, even when another plot fills the fields.
  if (v_.isNew && w != 0) aspect_ = static_cast<Real>(h) / static_cast<Real>(w);
}

void ButtonDlgModel::WidthExit() {
  std::int32_t w = 0;
  // Nothing is changed in link mode, with the aspect unlocked, without a ratio, or while the field
  // holds no whole number; the last case shows no message, as Ok reports it later.
  if (link_mode_ || !MaintainAspect || aspect_ == 0.0L || !ReadWhole(Edits.Width, w)) return;
  // With a ratio of 0.5, a width of 300 gives a height of 150, and 25 gives 12.5, which rounds to
  // the even 12.
  Edits.Height = std::to_string(RoundHalfEven(static_cast<Real>(w) * aspect_, 0));
}

void ButtonDlgModel::HeightExit() {
  std::int32_t h = 0;
  if (link_mode_ || !MaintainAspect || aspect_ == 0.0L || !ReadWhole(Edits.Height, h)) return;
  // The inverse of WidthExit: with a ratio of 0.5, a height of 90 gives a width of 180. The test
  // for a zero ratio above also guards this division.
  Edits.Width = std::to_string(RoundHalfEven(static_cast<Real>(h) / aspect_, 0));
}

const std::vector<std::string>& ButtonDlgModel::PrintActions() {
  static const std::vector<std::string> items = {
      "Print Diagram Window with no confirmation", "Bring up Print Dialog Window"};
  return items;
}

// A help button needs a file before it can be accepted; the other kinds have no such condition.
bool ButtonDlgModel::OkEnabled() const {
  return kind_ != ButtonDlgKind::Help || !HelpFile.empty();
}

const std::vector<std::string>& ButtonDlgModel::LookupChoices() {
  static const std::vector<std::string> items = {
      "Prompt for *.LKT files", "Prompt for *.TXT files", "Prompt for *.CSV files",
      "Prompt for any file (*.*)"};
  return items;
}

void ButtonDlgModel::SetLinkKind(std::int32_t kind) {
  // A request for the child window kind is ignored while there is none to open, and the kind
  // chosen before stays.
  if (kind == 4 && !ChildKindEnabled()) return;
  LinkKind = std::clamp(kind, 1, 6);
}

// Stops at the first bad field. Fields read before it are already written to `v`, which is why Ok
// passes a copy.
ButtonDlgField ButtonDlgModel::ReadPlace(ButtonDlgValues& v) const {
  if (!ReadWhole(Edits.Left, v.LB)) return RefuseField(ButtonDlgField::Left, "Left");
  if (!ReadWhole(Edits.Top, v.TB)) return RefuseField(ButtonDlgField::Top, "Top");
  if (!ReadWhole(Edits.Width, v.WB)) return RefuseField(ButtonDlgField::Width, "Width");
  if (!ReadWhole(Edits.Height, v.HB)) return RefuseField(ButtonDlgField::Height, "Height");
  return ButtonDlgField::None;
}

// An emptied name leaves no binding behind, whatever the kind.
bool ButtonDlgModel::BindName(ButtonDlgValues& v) const {
  const std::string name = CutText(TrimmedText(Edits.Name), kButtonNameCapacity);
  if (name.empty()) {
    v.VarNo = {};
    v.HideVarNo = 0;
    v.FileNameVarNo = 0;
    return true;
  }
  // Each entry pairs a name suffix with the place for its variable number: VarNo holds left, top,
  // width and height in elements 1 to 4. The pointers refer to `v`, so it must outlive the call to
  // BindItemName.
  std::vector<NameBinding> b = {{".left", &v.VarNo[1], false},
                                {".top", &v.VarNo[2], false}};
  if (kind_ == ButtonDlgKind::Plot) {
    b.push_back({".width", &v.VarNo[3], false});
    b.push_back({".height", &v.VarNo[4], false});
  }
  b.push_back({".hide", &v.HideVarNo, true});
  if (kind_ == ButtonDlgKind::LoadSave) b.push_back({".filename$", &v.FileNameVarNo, false});
  // Clears any earlier error, so that the number tested after a failure can only come from this
  // binding.
  ClearError();
  if (!BindItemName(name, b)) {
    // A failure that set no error of its own is reported as an illegal name.
    if (ErrorNumber() == 0) SetError(kErrIllegalName, name);
    ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
    ClearError();
    return false;
  }
  // These kinds bind no width or height, so numbers left over from earlier values are removed.
  if (kind_ != ButtonDlgKind::Plot && kind_ != ButtonDlgKind::Print) {
    v.VarNo[3] = 0;
    v.VarNo[4] = 0;
  }
  // A hide variable of zero means shown, so a newly bound link does not vanish in run mode because
  // of an old value.
  if (kind_ == ButtonDlgKind::Link) VariableAt(*G().MainBlock, v.HideVarNo)->Value = 0.0L;
  return true;
}

// Works on a copy and replaces v_ only when every check has passed, so the dialog can stay open
// after a refusal with its stored values intact. The name is bound last, after the place fields
// are known to be good. The returned field is the one to correct, or None on success.
ButtonDlgField ButtonDlgModel::Ok() {
  ButtonDlgValues v = v_;
  if (const ButtonDlgField f = ReadPlace(v); f != ButtonDlgField::None) return f;
  v.theCaption = CutText(Edits.Caption, kButtonTextCapacity);
  v.GlyphChoice = glyph_;
  // A path left from an earlier choice is not stored unless the picture is still the chosen glyph.
  v.GlyphFileName = glyph_ == kGlyphPicture ? picture_ : std::string();
  v.isHidden = Edits.Hide;
  switch (kind_) {
    case ButtonDlgKind::Calculate:
      v.SkipConfirms = Skip;
      v.TableID = TableEntry;
      break;
    case ButtonDlgKind::Plot:
      v.PlotWindowNo = PlotEntry + 1;
      v.isButton = link_mode_;
      // In link mode the stored setting is passed on unchanged, because the ratio concerns
      // pictures only.
      if (!link_mode_) v.MaintainAspect = MaintainAspect;
      break;
    case ButtonDlgKind::Help:
      v.theFileName = HelpFile;
      break;
    case ButtonDlgKind::Link:
      v.ButtonNo = LinkKind;
      switch (LinkKind) {
        case 1: v.FileName = ExternalEdit; break;
        case 2: v.FileName = OpenKYVEdit; break;
        case 3: v.FileName = DistribEdit; break;
        // The entry number is stored as text and read back by the constructor: entry 2 becomes
        // "2".
        case 4: v.FileName = std::to_string(ChildEntry); break;
        case 5: v.FileName = MacroInfoEdit; break;
        default:
          v.FileName = kLookupPatterns[static_cast<std::size_t>(std::clamp(LookupChoice, 0, 3))];
          break;
      }
      v.FileName = CutText(v.FileName, kButtonTextCapacity);
      v.BitMapNo = glyph_ == kGlyphPlain ? 0 : BitMap;
      break;
    default:
      break;
  }
  if (!BindName(v)) return ButtonDlgField::Name;
  v_ = std::move(v);
  return ButtonDlgField::None;
}

// ---------------------------------------------------------- button editing

bool ButtonDlgKindOf(const TPlotButton& b, ButtonDlgKind& kind) {
  // Returns false for a type without a dialog here, such as a movie button, and leaves `kind`
  // untouched.
  switch (b.ButtonType) {
    case TButtonType::CalcBButton: kind = ButtonDlgKind::Calculate; return true;
    case TButtonType::PlotBButton: kind = ButtonDlgKind::Plot; return true;
    case TButtonType::PrintBButton: kind = ButtonDlgKind::Print; return true;
    case TButtonType::SaveBButton:
    case TButtonType::LoadBButton: kind = ButtonDlgKind::LoadSave; return true;
    case TButtonType::HelpBButton: kind = ButtonDlgKind::Help; return true;
    case TButtonType::LinkBButton: kind = ButtonDlgKind::Link; return true;
    default: return false;
  }
}

ButtonDlgValues ValuesFromButton(const TPlotButton& b) {
  ButtonDlgValues v;
  v.theCaption = b.Caption;
  const bool transparent_kind =
      b.ButtonType == TButtonType::PlotBButton || b.ButtonType == TButtonType::LinkBButton;
  // Transparency is tested first because GlyphFromValues stores it with HasGlyph false, which
  // would otherwise read as plain.
  if (transparent_kind && b.GlyphInd == kGlyphTransparent) v.GlyphChoice = kGlyphTransparent;
  else if (!b.HasGlyph) v.GlyphChoice = kGlyphPlain;
  else if (!b.GlyphFileName.empty()) v.GlyphChoice = kGlyphPicture;
  else v.GlyphChoice = kGlyphStandard;
  v.GlyphFileName = v.GlyphChoice == kGlyphPicture ? b.GlyphFileName : std::string();
  // The place comes from the unscrolled Hold fields, so the dialog shows the same numbers wherever
  // the window is scrolled.
  v.LB = b.HoldLeft;
  v.TB = b.HoldTop;
  v.WB = b.Bounds.Width;
  v.HB = b.Bounds.Height;
  v.VarNo = b.VarNo;
  v.HideVarNo = b.HideVarNo;
  v.isHidden = b.Hidden;
  v.isNew = false;
  switch (b.ButtonType) {
    case TButtonType::CalcBButton:
      // Tag and LinkButtonNo change meaning with the type: Tag is the action here and the plot
      // number for a plot button, while LinkButtonNo is an action, a variable number or a link
      // kind below.
      v.theAction = b.Tag;
      v.SkipConfirms = b.SkipCalcButtonConfirms;
      v.TableID = b.CalcButtonTableID;
      break;
    case TButtonType::PlotBButton:
      v.PlotWindowNo = b.Tag;
      v.isButton = true;
      break;
    case TButtonType::PrintBButton: v.theAction = b.LinkButtonNo; break;
    case TButtonType::SaveBButton:
    case TButtonType::LoadBButton:
      v.ButtonType = b.ButtonType == TButtonType::SaveBButton ? 2 : 1;
      v.FileNameVarNo = b.LinkButtonNo;
      v.LinkButtonFileName = b.LinkButtonFileName;
      break;
    case TButtonType::HelpBButton:
      // The button stores a string reference; the dialog gets the text it stands for, and RunSetup
      // turns the edited text back into a reference.
      v.theFileName = ResolveStringRef(b.LinkButtonFileName);
      break;
    case TButtonType::LinkBButton:
      v.ButtonNo = b.LinkButtonNo;
      v.BitMapNo = b.LinkBitmapNo;
      v.FileName = b.LinkButtonFileName;
      break;
    default:
      break;
  }
  return v;
}

namespace {

void PlaceFromValues(TPlotButton& b, const ButtonDlgValues& v, PlotPoint scroll) {
  b.HoldLeft = v.LB;
  b.HoldTop = v.TB;
  // The screen place is the diagram place less the scroll offset: LB 500 with a scroll of 120
  // gives 380.
  b.Bounds.Left = v.LB - scroll.X;
  b.Bounds.Top = v.TB - scroll.Y;
  b.Bounds.Width = v.WB;
  b.Bounds.Height = v.HB;
}

// Glyph by choice: the standard picture, the file (no caption then), none.
void GlyphFromValues(TPlotButton& b, const ButtonDlgValues& v) {
  // Old picture bytes are dropped first, so they cannot outlast a change of glyph.
  b.GlyphBytes.clear();
  if (v.GlyphChoice == kGlyphStandard) {
    // A glyph without a file name is what ValuesFromButton reads back as the standard choice.
    b.HasGlyph = true;
    b.GlyphFileName.clear();
  } else if (v.GlyphChoice == kGlyphPicture && !v.GlyphFileName.empty()) {
    b.HasGlyph = true;
    b.GlyphFileName = v.GlyphFileName;
    // The file name is set before this call, which gets nothing but the button to work from.
    AssignGlyph(b);
  } else {
    b.HasGlyph = false;
    b.GlyphFileName.clear();
  }
}

// Passes ownership of the removed button to the caller; the document is marked changed only if one
// was really taken out.
std::unique_ptr<TPlotButton> TakeOutButton(const TPlotButton& b) {
  std::unique_ptr<TPlotButton> gone = TakeOutDiagramButton(b);
  if (gone) MarkChanged(StatusReason::DiagramEdited);
  return gone;
}

}  // namespace

// Returns the button when it was deleted, so the caller owns it and `b` lives only as long as that
// pointer. In all other cases it returns null, whether or not values were applied.
std::unique_ptr<TPlotButton> ApplyButtonDialog(TPlotButton& b, ButtonDlgKind kind,
                                               int result, const ButtonDlgValues& v,
                                               const PlotTextMetrics& metrics) {
  const int deleted = kind == ButtonDlgKind::Plot || kind == ButtonDlgKind::Link ? 6 : kPlacingDelete;
  if (result == deleted) return TakeOutButton(b);
  // For a calculate button any result other than Cancel or Delete applies the values; the other
  // kinds need OK.
  const bool applies = kind == ButtonDlgKind::Calculate
                           ? result != kPlacingCancel
                           : result == kPlacingOk;
  if (!applies) return nullptr;
  // With a zero scroll offset, Bounds gets the same left and top as the Hold fields.
  const PlotPoint no_scroll{};
  PlaceFromValues(b, v, no_scroll);
  b.VarNo = v.VarNo;
  b.HideVarNo = v.HideVarNo;
  b.Hidden = v.isHidden;
  switch (kind) {
    case ButtonDlgKind::Plot:
      b.Tag = v.PlotWindowNo;
      b.Caption = v.theCaption;
      GlyphFromValues(b, v);
      // The width grows to fit the caption but never shrinks below the one entered: 75 entered
      // with a caption needing 90 gives 90.
      b.Bounds.Width = std::max(b.Bounds.Width,
                                SizeButtonCaption(b.Caption, !b.HasGlyph, metrics));
      break;
    case ButtonDlgKind::Link:
      b.LinkButtonNo = v.ButtonNo;
      b.LinkBitmapNo = v.BitMapNo;
      b.Caption = v.theCaption;
      b.LinkButtonFileName = v.FileName;
      if (v.GlyphChoice == kGlyphStandard) {
        // The standard glyph is applied only with a bitmap number of 1 or more; otherwise the
        // glyph fields stay as they are.
        if (b.LinkBitmapNo >= 1) {
          GlyphFromValues(b, v);
          b.GlyphInd = kGlyphStandard;
        }
      } else {
        GlyphFromValues(b, v);
        b.GlyphInd = v.GlyphChoice;
      }
      break;
    case ButtonDlgKind::Print:
    case ButtonDlgKind::Calculate: {
      if (kind == ButtonDlgKind::Print) {
        b.LinkButtonNo = v.theAction;
      } else {
        b.Tag = v.theAction;
        b.CalcButtonTableID = v.TableID;
        b.SkipCalcButtonConfirms = v.SkipConfirms;
      }
      GlyphFromValues(b, v);
      // With a picture chosen, theCaption holds the file's path, so the button keeps the caption
      // it had.
      if (v.GlyphChoice != kGlyphPicture) b.Caption = v.theCaption;
      const std::int32_t w = SizeButtonCaption(b.Caption, !b.HasGlyph, metrics);
      // A calculate button with a picture keeps the entered width from PlaceFromValues; a print
      // button is widened to its caption in either case.
      if (kind == ButtonDlgKind::Print || v.GlyphChoice != kGlyphPicture)
        b.Bounds.Width = std::max(v.WB, w);
      break;
    }
    default:
      break;
  }
  MarkChanged(StatusReason::DiagramEdited);
  return nullptr;
}

ButtonDlgValues ValuesFromPlotPicture(const DiagramObjectRec& o) {
  ButtonDlgValues v;
  const Rect32 r = SmallRectToRect(o.theRect);
  v.PlotWindowNo = o.DiagPlotWindowNo;
  v.isNew = false;
  v.isButton = false;
  v.LB = r.Left;
  v.TB = r.Top;
  v.WB = r.Right - r.Left;
  v.HB = r.Bottom - r.Top;
  // For a plot picture, SingleArrow holds the setting that keeps the aspect ratio;
  // ApplyPlotPictureDialog writes it back there.
  v.MaintainAspect = o.SingleArrow;
  v.HideVarNo = o.HideVarNo;
  v.VarNo = o.VarNo;
  v.isHidden = o.Hide;
  return v;
}

// Follows the same ownership rule as ApplyButtonDialog: a deleted object is returned to the
// caller, and null means it is still in place.
std::unique_ptr<DiagramObjectRec> ApplyPlotPictureDialog(DiagramObjectRec& o, int result,
                                                         const ButtonDlgValues& v,
                                                         const PlotPictureSource& picture) {
  if (result == kPlotPictureDeleted) {
    std::unique_ptr<DiagramObjectRec> gone = TakeOutDiagramObject(o);
    if (gone) MarkChanged(StatusReason::DiagramEdited);
    return gone;
  }
  if (result != kPlacingOk) return nullptr;
  // The dialog edits a width and height, the object stores edges: left 40 and width 200 give a
  // right edge of 240.
  o.theRect = RectToSmallRect({v.LB, v.TB, v.LB + v.WB, v.TB + v.HB});
  o.SingleArrow = v.MaintainAspect;
  o.HideVarNo = v.HideVarNo;
  o.VarNo = v.VarNo;
  o.Hide = v.isHidden;
  // A zero width would divide by zero, so the earlier ratio is kept.
  if (v.WB != 0) o.AspectRatio = static_cast<Real>(v.HB) / static_cast<Real>(v.WB);
  o.DiagPlotWindowNo = v.PlotWindowNo;
  if (picture) {
    std::vector<std::uint8_t> bytes = picture(v.PlotWindowNo);
    // When no bytes come back, the object keeps its previous picture instead of losing it.
    if (!bytes.empty()) o.aMeta = std::move(bytes);
  }
  o.aMetaWidth = v.WB;
  o.aMetaHeight = v.HB;
  MarkChanged(StatusReason::DiagramEdited);
  return nullptr;
}

void ApplyMovieDialog(TPlotButton& b, const AVIDlgModel& f) {
  b.LinkButtonFileName = f.AVIFileName;
  b.WithSound = f.WithSound;
  b.AutoRepeat = f.AutoRepeat;
  b.ShowButtons = f.ShowButtons;
  b.NativeW = f.NativeW;
  b.NativeH = f.NativeH;
  b.LockAspect = f.LockAspect;
  // Without a frame size the standard movie picture stands for the film.
  if (f.NativeW == 0 || f.NativeH == 0) b.HasGlyph = true;
  // No scroll offset is taken off here: the screen place and the diagram place get the same value.
  b.Bounds.Left = b.HoldLeft = f.Left;
  b.Bounds.Top = b.HoldTop = f.Top;
  b.Bounds.Width = f.Width;
  b.Bounds.Height = f.Height;
  b.VarNo = f.VarNo;
  MarkChanged(StatusReason::DiagramEdited);
}

namespace {

// Runs the dialog on a copy of the button's values and changes the button only on OK. Any other
// result, Delete included, is just returned for the caller to act on.
int RunSetup(TPlotButton& b, ButtonDlgKind kind, const ButtonDialogRun& dialog,
             PlotPoint scroll) {
  ButtonDlgValues values = ValuesFromButton(b);
  // A button that is not visible yet counts as new.
  values.isNew = !b.Bounds.Visible;
  ButtonDlgModel m(kind, values);
  // Without a dialog to run, the call ends as if cancelled.
  const int result = dialog ? dialog(m) : kPlacingCancel;
  if (result == kPlacingOk) {
    const ButtonDlgValues& v = m.Values();
    MarkChanged(StatusReason::DiagramEdited);
    b.Caption = v.theCaption;
    PlaceFromValues(b, v, scroll);
    GlyphFromValues(b, v);
    if (kind == ButtonDlgKind::Help) {
      MakeStringRef(TrimmedText(v.theFileName), b.LinkButtonFileName);
    } else {
      // A load or save button keeps the number of its file name variable in LinkButtonNo, where
      // ValuesFromButton reads it.
      b.LinkButtonNo = v.FileNameVarNo;
      // With a picture chosen, the caption assigned above is the file's path and must not remain
      // as button text.
      if (v.GlyphChoice == kGlyphPicture) b.Caption.clear();
    }
    b.VarNo = v.VarNo;
    b.HideVarNo = v.HideVarNo;
    b.Hidden = v.isHidden;
  }
  return result;
}

}  // namespace

int HelpButtonSetup(TPlotButton& b, const ButtonDialogRun& dialog, PlotPoint scroll) {
  return RunSetup(b, ButtonDlgKind::Help, dialog, scroll);
}

int LoadSaveButtonSetup(TPlotButton& b, const ButtonDialogRun& dialog, PlotPoint scroll) {
  return RunSetup(b, ButtonDlgKind::LoadSave, dialog, scroll);
}

std::string DescribeButton(const TPlotButton& b) {
  std::string s;
  const std::string table = std::to_string(b.CalcButtonTableID);
  switch (b.ButtonType) {
    case TButtonType::PlotBButton: s = " Show plot " + std::to_string(b.Tag); break;
    case TButtonType::LinkBButton: {
      static constexpr std::array<const char*, 7> kLinks = {
          "",           " Run ",           " Run KYV file ", " Run distributable file ",
          " Open child window ", " Play macro ", " Open Lookup file "};
      // Index 0 of the table is only a filler so that link kinds 1 to 6 index it directly; other
      // numbers give no text.
      if (b.LinkButtonNo >= 1 && b.LinkButtonNo <= 6)
        s = std::string(kLinks[static_cast<std::size_t>(b.LinkButtonNo)]) + b.LinkButtonFileName;
      break;
    }
    case TButtonType::PrintBButton: s = " Print "; break;
    case TButtonType::MovieBButton: s = " Audio-visual: " + b.LinkButtonFileName; break;
    case TButtonType::CalcBButton:
      switch (b.Tag) {
        case 0: s = " Solve "; break;
        case 1: s = " Solve table " + table; break;
        case 2: s = "Min/Max "; break;
        case 3: s = "Min/Max table " + table; break;
        case 4: s = "Uncertainty calculation "; break;
        case 5: s = "Uncertainty table " + table; break;
        default: break;
      }
      break;
    case TButtonType::HelpBButton:
      s = " Open help file " + ResolveStringRef(b.LinkButtonFileName);
      break;
    case TButtonType::SaveBButton: s = " Save "; break;
    case TButtonType::LoadBButton: s = " Load "; break;
    default: break;
  }
  if (b.inGroup != nullptr) {
    // For a grouped button the group's name replaces the description. It is the part of the hide
    // variable's name before ".HIDE".
    s = " Group " + NameBeforeWord(b.inGroup->HideVarNo, ".HIDE");
  } else {
    // An ungrouped button adds its own bound name: a variable "PUMP.LEFT" adds "PUMP", and an
    // unbound button adds nothing.
    s += NameBeforeWord(b.VarNo[1], ".LEFT");
  }
  return CutText(s, kButtonTextCapacity);
}

// Ctrl toggles this button alone, without its group. A plain press on a button already selected
// keeps the whole selection, so that several items can be dragged together; on an unselected one
// it starts a new selection, unless Shift is held.
void PressButtonForEdit(DiagramSelection& sel, TPlotButton& b, bool shift, bool ctrl) {
  if (ctrl) {
    b.Selected = !b.Selected;
  } else {
    if (!shift && !b.Selected) UnselectAll(sel);
    b.Selected = true;
    if (b.inGroup != nullptr) SelectGroup(sel, b.inGroup);
  }
}

void DragButton(TPlotButton& b, std::int32_t dx, std::int32_t dy, PlotPoint scroll) {
  // A locked button stops the whole drag, so the other selected items stay as well.
  if (b.Locked) return;
  b.HoldLeft += dx;
  b.HoldTop += dy;
  // The screen place is worked out anew from the moved diagram place.
  b.Bounds.Left = b.HoldLeft - scroll.X;
  b.Bounds.Top = b.HoldTop - scroll.Y;
  // Moves the other selected, unlocked items of the same window by the same distance, for any of
  // the three lists.
  const auto follow = [&](auto& list) {
    for (auto& c : list) {
      if (c->WindowNo != b.WindowNo || !c->Selected || c->Locked) continue;
      // The dragged button has already moved and would move twice. The address test is compiled
      // only for the button list, since the other lists hold other types.
      if constexpr (std::is_same_v<std::decay_t<decltype(*c)>, TPlotButton>)
        if (c.get() == &b) continue;
      c->Bounds.Left += dx;
      c->Bounds.Top += dy;
      c->HoldLeft += dx;
      c->HoldTop += dy;
      // Items outside a group stop at the diagram's left and top edge: 5 moved by -10 becomes 0.
      // Group members are not held back, since stopping them one by one would alter their spacing.
      if (c->inGroup == nullptr) {
        c->HoldLeft = std::max(c->HoldLeft, 0);
        c->HoldTop = std::max(c->HoldTop, 0);
      }
    }
  };
  DiagramFormRec& form = DiagramFormState();
  follow(form.ButtonList);
  follow(form.RadioGroupList);
  follow(form.CheckButtonList);
  MarkChanged(StatusReason::DiagramEdited);
}

// ------------------------------------------------------------ conversions

// The fields the plot and link dialogs' records share with the dialog's.
template <class Values>
void CommonFrom(const Values& s, ButtonDlgValues& v) {
  v.PlotWindowNo = s.PlotWindowNo;
  v.theCaption = s.Caption;
  v.GlyphChoice = s.GlyphChoice;
  v.GlyphFileName = s.PicturePath;
  v.LB = s.LB;
  v.TB = s.TB;
  v.WB = s.WB;
  v.HB = s.HB;
  v.VarNo = s.VarNo;
  v.HideVarNo = s.HideVarNo;
}

// The way back from CommonFrom, except that the plot number is left out; the plot version of
// TakeValues copies it itself.
template <class Values>
void CommonTo(const ButtonDlgValues& v, Values& s) {
  s.Caption = v.theCaption;
  s.GlyphChoice = v.GlyphChoice;
  s.PicturePath = v.GlyphFileName;
  s.LB = v.LB;
  s.TB = v.TB;
  s.WB = v.WB;
  s.HB = v.HB;
  s.VarNo = v.VarNo;
  s.HideVarNo = v.HideVarNo;
}

ButtonDlgValues ValuesOf(const PlotButtonValues& p) {
  ButtonDlgValues v;
  CommonFrom(p, v);
  v.isNew = p.isNew;
  v.isButton = p.isButton;
  v.MaintainAspect = p.MaintainAspect;
  v.isHidden = p.isHidden;
  return v;
}

// isNew is not written back: it describes how the dialog was opened and is nothing the user edits.
void TakeValues(const ButtonDlgValues& v, PlotButtonValues& p) {
  CommonTo(v, p);
  p.PlotWindowNo = v.PlotWindowNo;
  p.isButton = v.isButton;
  p.MaintainAspect = v.MaintainAspect;
  p.isHidden = v.isHidden;
}

ButtonDlgValues ValuesOf(const LinkButtonValues& l) {
  ButtonDlgValues v;
  CommonFrom(l, v);
  v.ButtonNo = l.ButtonNo;
  v.BitMapNo = l.BitMapNo;
  v.FileName = l.FileName;
  return v;
}

void TakeValues(const ButtonDlgValues& v, LinkButtonValues& l) {
  CommonTo(v, l);
  l.ButtonNo = v.ButtonNo;
  l.BitMapNo = v.BitMapNo;
  l.FileName = v.FileName;
}

}  // namespace kyv
