// DiagramButtonPlacingTools.cpp - the tool bar's speed buttons that place
// a new button on the window, and the set-up of an existing one.
#include <QAbstractScrollArea>
#include <QByteArray>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <string>

#include "core/model/SettingsArea.h"
#include "diagram/DiagramButtonDialogs.h"
#include "diagram/DiagramButtonPlacing.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/ui/DiagramAnimationBarView.h"
#include "diagram/ui/DiagramMoviePlayer.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "diagram/ui/TButtonSetupDlg.h"
#include "diagram/ui/TCalcStartBtnDlg.h"
#include "diagram/ui/TDiagAVIDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "plots/model/PlotList.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// A snapshot of the window's number, canvas size and scroll. The placing tools take it before
// their dialog opens, so the new button is placed by the window as it was at the click.
PlacingWindow TDiagramForm::Placing() const {
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  const QWidget* port = Canvas()->viewport();
  return PlacingWindow{window_no_, port->width(), port->height(), w.Scroll};
}

// The object name alone picks the handler, so renaming a tool button disconnects it without an
// error. Buttons with other names are left alone. Call it once for each button, as a second call
// would make every click act twice.
void TDiagramForm::ConnectPlacingButton(QToolButton* b) {
  const QString name = b->objectName();
  if (name == QLatin1String("MakeCalcButton"))
    connect(b, &QToolButton::clicked, this, [this] { MakeCalcButtonClick(); });
  else if (name == QLatin1String("MakePrintButton"))
    connect(b, &QToolButton::clicked, this, [this] { MakePrintButtonClick(); });
  else if (name == QLatin1String("MovieButton"))
    connect(b, &QToolButton::clicked, this, [this] { MovieButtonClick(); });
  else if (name == QLatin1String("PlotButton"))
    connect(b, &QToolButton::clicked, this, [this] { PlotButtonClick(); });
  else if (name == QLatin1String("KYVLink"))
    connect(b, &QToolButton::clicked, this, [this] { KYVLinkClick(); });
  else if (name == QLatin1String("AddHelpBtn"))
    connect(b, &QToolButton::clicked, this, [this] { AddHelpBtnClick(); });
  else if (name == QLatin1String("MakeSaveButton"))
    connect(b, &QToolButton::clicked, this, [this] { MakeSaveButtonClick(); });
  else if (name == QLatin1String("MakeLoadButton"))
    connect(b, &QToolButton::clicked, this, [this] { MakeLoadButtonClick(); });
}

namespace {

// The set-up dialog of `kind` on `values`; its modal result, the values
// handed back through `values` on OK.
int RunButtonDialog(QWidget* parent, ButtonDlgKind kind, ButtonDlgValues& values) {
  TButtonSetupDlg dialog(parent, kind, values);
  const int result = dialog.exec();
  // On any other result the caller's values stay untouched.
  if (result == kPlacingOk) values = dialog.Values();
  return result;
}

// The modal dialog over a model the set-ups already opened.
int RunOnModel(QWidget* parent, ButtonDlgModel& m) {
  TButtonSetupDlg dialog(parent, m.Kind(), m.Values());
  // The constructor takes only the kind and the values, so the edits already made to the model are
  // copied in separately before the dialog is shown.
  dialog.Model().Edits = m.Edits;
  const int result = dialog.exec();
  // Unlike RunButtonDialog, this copies the model back whatever the result, so the set-up that
  // called it sees the state the dialog ended in and must go by the result itself.
  m = dialog.Model();
  return result;
}

// The plot's picture as the Plot window hands it to the Diagram: scalable
// strokes, so that the box it is shown in keeps solid lines and the whole
// frame (a picture of pixels made for paper lost them when shrunk).
std::vector<std::uint8_t> PlotPictureBytes(std::int32_t plot_no) {
  PlotFormRec& plots = PlotFormState();
  // Plot numbers count from one: with three plots, 0 and 4 give an empty picture, and 3 uses index
  // 2.
  if (plot_no < 1 || plot_no > static_cast<std::int32_t>(plots.PlotList.size()))
    return {};
  const auto k = static_cast<std::size_t>(plot_no - 1);
  MultiplePlotRec& plot = *plots.PlotList[k];
  // The tab's name is preferred; a plot beyond the end of the tab list falls back on its own
  // caption.
  const std::string& caption =
      k < plots.PlotTabs.size() ? plots.PlotTabs[k] : plot.UserCaption;
  const PlotPictureOptions o =
      PictureOptionsFromPreferences(SettingsState().FormatInfo, caption);
  QByteArray bytes;
  // A failed encoding gives the same empty result as a bad number, so callers need just one test
  // for a missing picture.
  if (!EncodePlotPicture(plot, PlotFileFormat::Svg, o, bytes)) return {};
  return {bytes.begin(), bytes.end()};
}

}  // namespace

// The placing itself is done by the free function of the same name. It is called as
// kyv::PlotButtonClick because the bare name would find this member first.
void TDiagramForm::PlotButtonClick() {
  const QtPlotTextMetrics metrics(Canvas()->viewport());
  const auto plot_count = static_cast<std::int32_t>(PlotFormState().PlotList.size());
  (void)kyv::PlotButtonClick(
      Placing(), plot_count, metrics,
      [this](PlotButtonValues& p) {
        ButtonDlgValues v = ValuesOf(p);
        // Returning false without TakeValues leaves p as it was, so a dialog closed by anything
        // but OK changes none of the values.
        if (RunButtonDialog(this, ButtonDlgKind::Plot, v) != kPlacingOk) return false;
        TakeValues(v, p);
        return true;
      },
      [this](std::int32_t plot_no) {
        return PlotPictureOf(plot_no);
      });
  UnselectAll(mouse_.Selection());
  InvalidateAllWindows();
}

// Both the placing of plots and their later refresh fetch pictures here, so a PlotPicture
// function, when set, replaces the built-in encoder for all of them.
std::vector<std::uint8_t> TDiagramForm::PlotPictureOf(std::int32_t plot_no) const {
  return PlotPicture ? PlotPicture(plot_no) : PlotPictureBytes(plot_no);
}

// Renews the pictures that are linked to a plot by number. It does not redraw; the windows show
// the new pictures when they are next painted.
void TDiagramForm::UpdateDiagPlots() {
  const auto plot_count = static_cast<std::int32_t>(PlotFormState().PlotList.size());
  if (plot_count == 0) return;
  for (const auto& o : DiagramFormState().ObjectList.Objects) {
    // Objects that are not plot pictures, have no plot number or name a plot past the end of the
    // list are passed over and keep the picture they have.
    if (o->ObjectType != PlotObjecttype::PMeta || o->DiagPlotWindowNo < 1 ||
        o->DiagPlotWindowNo > plot_count)
      continue;
    std::vector<std::uint8_t> bytes = PlotPictureOf(o->DiagPlotWindowNo);
    // If no new picture could be made, the old one stays rather than leaving an empty box.
    if (!bytes.empty()) o->aMeta = std::move(bytes);
  }
}

void TDiagramForm::EditPlotPicture(DiagramObjectRec& o) {
  // exec() runs its own event loop, in which this form can be destroyed. The guarded pointer turns
  // null in that case, and no member may be used afterwards.
  QPointer<TDiagramForm> guard(this);
  TButtonSetupDlg dialog(this, ButtonDlgKind::Plot, ValuesFromPlotPicture(o));
  const int result = dialog.exec();
  if (!guard) return;
  const auto& objects = DiagramFormState().ObjectList.Objects;
  // The object may also have been deleted meanwhile. Only its address is compared, so o is not
  // read until it has been found in the list again.
  if (std::any_of(objects.begin(), objects.end(), [&o](const auto& e) { return e.get() == &o; }))
    (void)ApplyPlotPictureDialog(o, result, dialog.Values(), [this](std::int32_t plot_no) {
      return PlotPictureOf(plot_no);
    });
  UnselectAll(mouse_.Selection());
  // The object may have changed, so hit results from before the dialog can no longer be relied on.
  mouse_.InvalidateHits();
  UpdateToolbarButtons();
  InvalidateAllWindows();
}

void TDiagramForm::KYVLinkClick() {
  (void)MakeLinkButton(Placing(), [this](LinkButtonValues& l) {
    // The link's values are turned into the general dialog values and back, and l receives them
    // only after OK.
    ButtonDlgValues v = ValuesOf(l);
    if (RunButtonDialog(this, ButtonDlgKind::Link, v) != kPlacingOk) return false;
    TakeValues(v, l);
    return true;
  });
  UnselectAll(mouse_.Selection());
  InvalidateAllWindows();
}

void TDiagramForm::AddHelpBtnClick() {
  // Captured by value, so the position and the scroll passed to the set-up come from the same
  // snapshot.
  const PlacingWindow w = Placing();
  (void)MakeSetupButton(TButtonType::HelpBButton, w, [this, w](TPlotButton& b) {
    return HelpButtonSetup(b, [this](ButtonDlgModel& m) { return RunOnModel(this, m); },
                           w.Scroll);
  });
  InvalidateAllWindows();
}

// Save and Load buttons share one set-up routine and differ only in the button type given to
// MakeSetupButton.
void TDiagramForm::MakeSaveButtonClick() {
  const PlacingWindow w = Placing();
  (void)MakeSetupButton(TButtonType::SaveBButton, w, [this, w](TPlotButton& b) {
    return LoadSaveButtonSetup(b, [this](ButtonDlgModel& m) { return RunOnModel(this, m); },
                               w.Scroll);
  });
  InvalidateAllWindows();
}

void TDiagramForm::MakeLoadButtonClick() {
  const PlacingWindow w = Placing();
  (void)MakeSetupButton(TButtonType::LoadBButton, w, [this, w](TPlotButton& b) {
    return LoadSaveButtonSetup(b, [this](ButtonDlgModel& m) { return RunOnModel(this, m); },
                               w.Scroll);
  });
  InvalidateAllWindows();
}

TPlotButton* TDiagramForm::ButtonForEditAt(Point32 p) const {
  auto& list = DiagramFormState().ButtonList;
  // The search runs from the end of the list, so where buttons overlap the later one wins.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TPlotButton& b = **it;
    const ControlBounds& r = b.Bounds;
    // The left and top edges belong to the button, the right and bottom ones do not: with HoldLeft
    // 10 and Width 50, X from 10 to 59 hits and 60 misses. Hidden buttons and those of other
    // windows are skipped.
    if (b.WindowNo != window_no_ || !r.Visible || p.X < b.HoldLeft || p.Y < b.HoldTop ||
        p.X >= b.HoldLeft + r.Width || p.Y >= b.HoldTop + r.Height)
      continue;
    return &b;
  }
  return nullptr;
}

void TDiagramForm::EditButton(TPlotButton& button) {
  QPointer<TDiagramForm> guard(this);
  // Compares addresses only, so it can be asked about a button that was deleted while a dialog was
  // open.
  const auto still_there = [&button] {
    const auto& list = DiagramFormState().ButtonList;
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& b) { return b.get() == &button; });
  };
  // Any drag is dropped before a dialog opens, so that no pointer from before it is followed once
  // the button may be gone.
  dragged_ = nullptr;
  // A button in a group opens the dialog of the whole group instead of its own. The button is not
  // touched after exec(), as it may no longer exist.
  if (button.inGroup != nullptr) {
    TDiagGroupDlg dialog(this, *button.inGroup);
    dialog.exec();
    if (guard) InvalidateAllWindows();
    return;
  }
  if (button.ButtonType == TButtonType::MovieBButton) {
    EditMovieButton(button);
    return;
  }
  ButtonDlgKind kind{};
  // Button types without a set-up dialog end here, before the selection is changed.
  if (!ButtonDlgKindOf(button, kind)) return;
  UnselectAll(mouse_.Selection());
  int result = kPlacingCancel;
  if (kind == ButtonDlgKind::Help || kind == ButtonDlgKind::LoadSave) {
    // These two set-ups open the dialog themselves through this callback. They get a default
    // PlotPoint where the placing tools pass the window's scroll.
    const auto run = [this](ButtonDlgModel& m) { return RunOnModel(this, m); };
    result = kind == ButtonDlgKind::Help ? HelpButtonSetup(button, run, PlotPoint{})
                                         : LoadSaveButtonSetup(button, run, PlotPoint{});
    if (!guard) return;
    if (still_there()) (void)FinishButtonSetup(button, result);
  } else {
    // With no plots there is nothing such a button could show, so no dialog opens.
    if (kind == ButtonDlgKind::Plot && PlotFormState().PlotList.empty()) return;
    const QtPlotTextMetrics metrics(Canvas()->viewport());
    // The width may grow to fit the caption but never shrinks: 60 with a caption needing 85
    // becomes 85, while 100 stays 100. This comes before ValuesFromButton so that the dialog
    // starts from the fitted width.
    if (kind == ButtonDlgKind::Plot)
      button.Bounds.Width = std::max(
          button.Bounds.Width, SizeButtonCaption(button.Caption, !button.HasGlyph, metrics));
    ButtonDlgValues v = ValuesFromButton(button);
    TButtonSetupDlg dialog(this, kind, v);
    result = dialog.exec();
    if (!guard) return;
    // The raw result is passed on, so ApplyButtonDialog, not this method, tells OK from the other
    // outcomes.
    if (still_there()) (void)ApplyButtonDialog(button, kind, result, dialog.Values(), metrics);
  }
  InvalidateAllWindows();
}

void TDiagramForm::MakeCalcButtonClick() {
  const QtPlotTextMetrics metrics(Canvas()->viewport());
  (void)MakeCalcButton(Placing(), metrics, [this] {
    // AskSelectType, when set, answers in place of the dialog.
    if (AskSelectType) return AskSelectType();
    TCalcStartBtnDlg dialog(this);
    // The modal result is not looked at; Answer() alone carries the choice.
    dialog.exec();
    return dialog.Answer();
  });
  // The answer may have shown the animation bar.
  if (animation_bar_) animation_bar_->Sync();
  InvalidateAllWindows();
}

void TDiagramForm::MakePrintButtonClick() {
  const QtPlotTextMetrics metrics(Canvas()->viewport());
  (void)MakePrintButton(Placing(), metrics);
  InvalidateAllWindows();
}

void TDiagramForm::MovieButtonClick() {
  const TPlotButton* b = MakeMovieButton(Placing(), [this](AVIDlgModel& m) {
    TDiagAVIDlg dialog(this, m, /*existing=*/false);
    // The fields reach m only when the dialog is accepted; false tells MakeMovieButton that there
    // was no answer to use.
    if (dialog.exec() != QDialog::Accepted) return false;
    m = dialog.Fields();
    return true;
  });
  UnselectAll(mouse_.Selection());
  // The movies are stepped only when a button was really made; a null pointer means none was.
  if (b != nullptr) StepMovies();
  InvalidateAllWindows();
}

}  // namespace kyv

namespace kyv {

// The movie dialog on an existing movie button, its player stopped first.
void TDiagramForm::EditMovieButton(TPlotButton& button) {
  QPointer<TDiagramForm> guard(this);
  UnselectAll(mouse_.Selection());
  // The player is reached through the main window, which is this form for window 0 and the owner
  // for the others. The owner may be gone, hence the null tests.
  TDiagramForm* main = window_no_ == 0 ? this : owner_.data();
  if (main != nullptr && main->movie_ != nullptr) main->movie_->Stop();
  AVIDlgModel m;
  m.AVIFileName = button.LinkButtonFileName;
  m.WithSound = button.WithSound;
  m.AutoRepeat = button.AutoRepeat;
  m.ShowButtons = button.ShowButtons;
  m.LockAspect = button.LockAspect;
  m.NativeW = button.NativeW;
  m.NativeH = button.NativeH;
  // The position comes from the Hold fields but the size from Bounds, the same pairing that
  // ButtonForEditAt uses for its hit test.
  m.Left = button.HoldLeft;
  m.Top = button.HoldTop;
  m.Width = button.Bounds.Width;
  m.Height = button.Bounds.Height;
  m.VarNo = button.VarNo;
  TDiagAVIDlg dialog(this, m, /*existing=*/true);
  const int result = dialog.exec();
  const auto& list = DiagramFormState().ButtonList;
  // The form is tested first, then the button by address only; if either went away while the
  // dialog was open, nothing more is touched.
  if (!guard || std::none_of(list.begin(), list.end(),
                             [&](const auto& b) { return b.get() == &button; }))
    return;
  if (result == TDiagAVIDlg::kDeleted) {
    // Stopped a second time because events handled while the dialog was open may have started the
    // player again, and it must not go on with a button about to be removed.
    if (main != nullptr && main->movie_ != nullptr) main->movie_->Stop();
    (void)FinishButtonSetup(button, kPlacingDelete);
  } else if (result == QDialog::Accepted) {
    // The new fields are stored before StepMovies, so the movie goes on with the changed settings.
    ApplyMovieDialog(button, dialog.Fields());
    StepMovies();
  }
  InvalidateAllWindows();
}

}  // namespace kyv
