// DiagramButtonDialogs.h - the set-up dialogs of the diagram's buttons
// without their windows: one model for the six kinds (calculate, plot,
// print, load/save, help, link) with what they share (caption or picture,
// place and size read as whole numbers, the name that binds the button's
// properties) and each kind's own controls; and the button editing that
// fills a dialog from a button and applies its result.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagram/DiagramButtonPlacing.h"
#include "diagram/DiagramCalcButtonDialog.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramMovies.h"
#include "diagram/DiagramRecs.h"
#include "platform/Real.h"

namespace kyv {

class PlotTextMetrics;

enum class ButtonDlgKind : std::uint8_t { Calculate, Plot, Print, LoadSave, Help, Link };

// The field a refused OK leaves the focus in.
enum class ButtonDlgField : std::uint8_t { None, Left, Top, Width, Height, Name };

// Glyph choices.
inline constexpr std::int32_t kGlyphPlain = 0;
inline constexpr std::int32_t kGlyphStandard = 1;
inline constexpr std::int32_t kGlyphPicture = 2;
inline constexpr std::int32_t kGlyphTransparent = 3;  // link buttons only

// What a dialog is given and hands back on OK.
struct ButtonDlgValues {
  std::string theCaption;
  std::int32_t GlyphChoice = kGlyphStandard;
  std::string GlyphFileName;
  std::int32_t LB = 10, TB = 10, WB = 75, HB = 25;
  FourFrom1<std::int32_t> VarNo{};
  std::int32_t HideVarNo = 0;
  bool isHidden = false;
  // calculate
  std::int32_t theAction = 0;  // print: 0 no confirmation, 1 print dialog
  bool SkipConfirms = false;
  std::int32_t TableID = 0;
  // plot
  std::int32_t PlotWindowNo = -1;  // 1-based, -1 none chosen
  bool isButton = true;
  bool isNew = true;
  bool MaintainAspect = false;
  // load/save: 1 load, 2 save
  std::int32_t ButtonType = 1;
  std::string LinkButtonFileName;
  std::int32_t FileNameVarNo = 0;
  // help: the file the button opens
  std::string theFileName;
  // link: the kind 1..6 (outside 0..10 for a new button), what it opens,
  // the standard icon
  std::int32_t ButtonNo = -1;
  std::string FileName;
  std::int32_t BitMapNo = 2;
};

// A picture chosen for a picture button: its file and size [px]; an empty
// path when none was chosen.
struct PictureInfo {
  std::string path;
  std::int32_t width = 0;
  std::int32_t height = 0;
};
using PictureChooser = std::function<PictureInfo()>;

// The edits and boxes of a dialog as text, as the view shows them.
struct ButtonDlgEdits {
  std::string Caption;  // Edit1
  std::string Left, Top, Width, Height;
  std::string Name;
  bool Hide = false;
};

class ButtonDlgModel {
 public:
  // The dialog of `kind` opened on `values` (its activation).
  ButtonDlgModel(ButtonDlgKind kind, const ButtonDlgValues& values);

  ButtonDlgKind Kind() const { return kind_; }
  std::string Title() const;
  std::int32_t HelpContext() const;
  // The modal result of Delete, and whether Delete shows.
  int DeleteResult() const;
  bool DeleteShown() const;
  std::int32_t GlyphChoices() const { return kind_ == ButtonDlgKind::Link ? 4 : 3; }

  ButtonDlgEdits Edits;

  // Caption or picture.
  std::int32_t GlyphChoice() const { return glyph_; }
  std::string CaptionLabel() const;
  void GlyphChange(std::int32_t choice, const PictureChooser& choose);
  // Entering the caption field while the choice is the picture asks for one.
  void CaptionEnter(const PictureChooser& choose);
  // "Hide" shows except for a transparent link button.
  bool HideShown() const;

  // A typed name underlines the labels of the properties it binds.
  void NameChange(const std::string& name);
  bool NameUnderlined() const;

  // OK: every field read before anything changes; a refused one shows its
  // message with the error sound and is returned. Values() then holds what
  // the caller applies.
  ButtonDlgField Ok();
  const ButtonDlgValues& Values() const { return v_; }

  // Calculate: the Parametric tables, the action and its table.
  const CalcTableList& Tables() const { return tables_; }
  std::int32_t TableEntry = 0;
  std::int32_t Action() const { return v_.theAction; }
  void SetAction(std::int32_t action);
  bool TableListShown() const;
  bool Skip = false;
  bool SkipEnabled() const;

  // Plot: the plots offered, button or picture, the ratio kept.
  const std::vector<std::string>& PlotEntries() const { return plots_; }
  std::int32_t PlotEntry = 0;
  void ChoosePlot(std::int32_t entry);
  bool LinkMode() const { return link_mode_; }
  bool ModeEnabled() const { return v_.isNew; }
  void ChooseLinkMode();
  void ChoosePictureMode();
  bool MaintainAspect = false;
  bool AspectEnabled() const { return NameTrimmedEmpty(); }
  Real Aspect() const { return aspect_; }
  void WidthExit();
  void HeightExit();

  // Print: the action's items.
  static const std::vector<std::string>& PrintActions();

  // Load/save: the file the button uses, shown.
  const std::string& FileNameShown() const { return v_.LinkButtonFileName; }

  // Help: the file; OK only with one.
  std::string HelpFile;
  bool OkEnabled() const;

  // Link: the kind's controls.
  std::int32_t LinkKind = 1;  // 1..6
  std::string ExternalEdit, OpenKYVEdit = "*.KYV", DistribEdit = "1",
                            MacroInfoEdit = "*.EMF : Par1, Par2, ....";
  std::int32_t LookupChoice = 0;
  static const std::vector<std::string>& LookupChoices();
  const std::vector<std::string>& ChildNames() const { return children_; }
  std::int32_t ChildEntry = 0;
  bool ChildKindEnabled() const { return !children_.empty(); }
  std::int32_t BitMap = 0;
  void SetLinkKind(std::int32_t kind);

 private:
  bool NameTrimmedEmpty() const;
  void PickPicture(const PictureChooser& choose);
  void SetWidthHeight();
  ButtonDlgField ReadPlace(ButtonDlgValues& v) const;
  bool BindName(ButtonDlgValues& v) const;

  ButtonDlgKind kind_;
  ButtonDlgValues v_;
  std::int32_t glyph_ = kGlyphStandard;
  std::int32_t last_glyph_ = kGlyphStandard;
  std::string picture_;
  CalcTableList tables_;
  std::vector<std::string> plots_;
  bool link_mode_ = true;
  Real aspect_ = 0.0L;
  std::vector<std::string> children_;
};

// ---------------------------------------------------------- button editing

// The kind of dialog that sets up `b`; false for a kind without one here
// (the movie button has its own).
bool ButtonDlgKindOf(const TPlotButton& b, ButtonDlgKind& kind);

// The dialog's values filled from an existing button.
ButtonDlgValues ValuesFromButton(const TPlotButton& b);

// Applies a set-up dialog's result to an existing button: OK (or, for a
// calculate button, any result but Cancel and Delete) writes the values;
// Delete takes the button out of the list, which the caller frees.
std::unique_ptr<TPlotButton> ApplyButtonDialog(TPlotButton& b, ButtonDlgKind kind,
                                               int result, const ButtonDlgValues& v,
                                               const PlotTextMetrics& metrics);

// The plot button dialog on a plot picture (a picture object showing a
// plot): its values from the object, in picture mode.
ButtonDlgValues ValuesFromPlotPicture(const DiagramObjectRec& o);

// The dialog's result on the plot picture `o`: OK takes the place, size,
// ratio choice, bindings, Hide and plot, with the picture `picture` gives
// for the plot's number (the old one kept when it gives none); Delete (6)
// takes the object out of the list, which the caller frees; Cancel
// changes nothing.
using PlotPictureSource = std::function<std::vector<std::uint8_t>(std::int32_t)>;
std::unique_ptr<DiagramObjectRec> ApplyPlotPictureDialog(DiagramObjectRec& o, int result,
                                                         const ButtonDlgValues& v,
                                                         const PlotPictureSource& picture);

// OK of the movie dialog on an existing movie button.
void ApplyMovieDialog(TPlotButton& b, const AVIDlgModel& f);

// The set-up of a help, save-inputs or load-inputs button, new (invisible)
// or existing: `dialog` runs the model and returns its modal result. OK
// applies the values; Delete, or Cancel of a new button, takes it out
// (FinishButtonSetup). Returns the modal result.
using ButtonDialogRun = std::function<int(ButtonDlgModel&)>;
int HelpButtonSetup(TPlotButton& b, const ButtonDialogRun& dialog, PlotPoint scroll);
int LoadSaveButtonSetup(TPlotButton& b, const ButtonDialogRun& dialog, PlotPoint scroll);

// The status text of a button under the pointer in development mode.
std::string DescribeButton(const TPlotButton& b);

// Development mode: a press on `b` (Ctrl toggles, Shift or a selected
// button adds, otherwise the window's items are unselected first; a
// grouped button selects its group).
void PressButtonForEdit(DiagramSelection& sel, TPlotButton& b, bool shift, bool ctrl);
// The drag of a pressed button by (dx, dy): a locked one stays; its own
// held place may go negative, the other selected controls of its window
// stop at 0 unless grouped.
void DragButton(TPlotButton& b, std::int32_t dx, std::int32_t dy, PlotPoint scroll);

// Conversions for the tool bar's new plot and link items.
ButtonDlgValues ValuesOf(const PlotButtonValues& p);
void TakeValues(const ButtonDlgValues& v, PlotButtonValues& p);
ButtonDlgValues ValuesOf(const LinkButtonValues& l);
void TakeValues(const ButtonDlgValues& v, LinkButtonValues& l);

}  // namespace kyv
