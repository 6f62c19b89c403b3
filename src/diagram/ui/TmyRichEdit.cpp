// TmyRichEdit.cpp - rich-text objects' controls and their pop-up menu.
#include "diagram/ui/TmyRichEdit.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/model/DocumentArea.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRichTexts.h"
#include "diagram/ui/DiagramClipboardView.h"
#include "platform/ui/QtText.h"
#include "reports/ReportDialogModels.h"
#include "reports/ui/TReportDialogs.h"

namespace kyv {

// Keeps a text editor over each rich-text object of a diagram window and gives these editors one
// shared pop-up menu. Sync matches the controls_ map to the window's objects and creates, places,
// fills and retires editors. ShowFor loads the source text in development and the processed
// display otherwise; edits in development flow back through contentsChanged to Edited, which
// writes them to the object, while showing_ blocks that path when code fills the document.
// PreparePopup must run before the menu appears, as it records the object the menu is for and
// enables the items that suit its editor.
static constexpr char kUnreadableText[] =
    "This rich text cannot be read; it is kept as stored.";

// Keeps the address of the owner, not a copy, so the editor must not outlast the object in use;
// RichTextControls::Sync retires editors whose object has gone.
TmyRichEdit::TmyRichEdit(QWidget* parent, DiagramObjectRec& owner,
                         RichTextControls& controls)
    : TOLEEdit(parent), ownerObjectPtr(&owner), controls_(controls) {
  setObjectName(QStringLiteral("TmyRichEdit"));
  setLineWrapMode(QTextEdit::WidgetWidth);
  setTabChangesFocus(false);
  setFrameShape(QFrame::NoFrame);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // The signal comes for text set by code as well as for typing, which is why Edited has to test
  // showing_.
  connect(document(), &QTextDocument::contentsChanged, this,
          [this] { Edited(); });
}

// Fills the editor for one of the two modes and sets what the user may do in it. showing_ is held
// true around the filling, so neither the notice for unreadable text nor the processed display is
// written back over the stored text.
void TmyRichEdit::ShowFor(bool development) {
  development_ = development;
  DiagramObjectRec& o = *ownerObjectPtr;
  showing_ = true;
  o.Rich.EnsureLoaded(o.RichText);
  if (!o.Rich.Readable()) {
    setPlainText(QString::fromLatin1(kUnreadableText));
  } else if (development) {
    ShowDocument(o.Rich.Source());
  } else {
    (void)o.Rich.ProcessLines(o.RichText, DocumentState().CalcDone);
    // The display is shown whatever ProcessLines returned, because the editor has to be filled on
    // a change of mode. Refresh, by contrast, goes by that result.
    ShowDocument(o.Rich.Display());
  }
  showing_ = false;
  setReadOnly(!RichTextEditable(o, development));
  setVerticalScrollBarPolicy(development ? Qt::ScrollBarAlwaysOn
                                         : Qt::ScrollBarAlwaysOff);
}

// Serves run mode, where a false result from ProcessLines leaves the document alone, so the
// reader's cursor and scroll position are not disturbed for nothing.
void TmyRichEdit::Refresh() {
  DiagramObjectRec& o = *ownerObjectPtr;
  if (development_ || !o.Rich.ProcessLines(o.RichText, DocumentState().CalcDone))
    return;
  showing_ = true;
  ShowDocument(o.Rich.Display());
  showing_ = false;
}

void TmyRichEdit::Edited() {
  // Without these tests, filling the editor would count as an edit, and the run-mode display, with
  // its processed lines, would replace the source.
  if (showing_ || !development_ || isReadOnly()) return;
  DiagramObjectRec& o = *ownerObjectPtr;
  o.Rich.Edit(TakeDocument(), o.RichText);
  MarkChanged(StatusReason::DiagramEdited);
}

void TmyRichEdit::mousePressEvent(QMouseEvent* event) {
  // The base class goes first so that the text cursor is placed by the click as usual; selecting
  // the object comes on top of that.
  TOLEEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && development_ &&
      !ownerObjectPtr->Selected)
    controls_.Select(*ownerObjectPtr);
}

// Replaces the standard menu of the text editor with the shared one. Accepting the event keeps it
// from going on to the parent widget, which would otherwise get the same right click.
void TmyRichEdit::contextMenuEvent(QContextMenuEvent* event) {
  controls_.OpenPopup(*this, event->globalPos());
  event->accept();
}

// ------------------------------------------------------------ controls

RichTextControls::RichTextControls(QAbstractScrollArea& view,
                                   std::int32_t window_no)
    : QObject(&view), view_(view), window_no_(window_no) {
  BuildPopup();
}

// Null when the object has no entry or when its entry no longer holds an editor; Sync makes a new
// editor in both cases.
TmyRichEdit* RichTextControls::ControlOf(const DiagramObjectRec* o) const {
  const auto at = controls_.find(o);
  return at == controls_.end() ? nullptr : at->second.data();
}

// Works in two passes: first it drops the entries whose object has left this window or whose
// editor is gone, then it places an editor for every object that remains. Calling it again with
// nothing changed creates nothing.
void RichTextControls::Sync(bool development) {
  std::vector<DiagramObjectRec*> objects;
  ForEachRichText([&](DiagramObjectRec& o) {
    if (o.WindowNo == window_no_) objects.push_back(&o);
  });
  for (auto it = controls_.begin(); it != controls_.end();) {
    // The key is compared as an address and not read through, since the object behind it may no
    // longer exist.
    const bool kept =
        std::find(objects.begin(), objects.end(), it->first) != objects.end();
    if (kept && it->second) {
      ++it;
      continue;
    }
    // deleteLater waits for the event loop, so an editor whose own event is still being handled is
    // not destroyed in the middle of it.
    if (it->second) it->second->deleteLater();
    // The menu's object must not stay set to one that has left the map.
    if (SelectedRTF == it->first) SelectedRTF = nullptr;
    it = controls_.erase(it);
  }
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  for (DiagramObjectRec* o : objects) {
    TmyRichEdit* edit = ControlOf(o);
    const bool made = edit == nullptr;
    if (made) {
      edit = new TmyRichEdit(view_.viewport(), *o, *this);
      controls_[o] = edit;
    }
    const SmallRect& r = o->theRect;
    // Turns the object's diagram position into viewport coordinates and leaves a margin on each
    // side. With Left at 100 and the scroll at 40 the editor starts at 60 plus the inset; a width
    // smaller than two insets is raised to 1.
    edit->setGeometry(r.Left + kRichTextInset - w.Scroll.X,
                      r.Top + kRichTextInset - w.Scroll.Y,
                      std::max(r.Right - r.Left - 2 * kRichTextInset, 1),
                      std::max(r.Bottom - r.Top - 2 * kRichTextInset, 1));
    // A new editor or a change of mode needs a full load. In development an unchanged editor is
    // left as it is, because reloading it would upset the cursor and undo steps of someone typing.
    if (made || edit->Development() != development)
      edit->ShowFor(development);
    else if (!development)
      edit->Refresh();
    edit->setVisible(!o->Hide);
  }
}

// Marks this object and repaints; it neither unselects other objects nor sets the object of the
// pop-up menu, which PreparePopup does.
void RichTextControls::Select(DiagramObjectRec& o) {
  o.Selected = true;
  view_.viewport()->update();
}

// Builds the menu once for all editors. Its actions ask Selected for the editor at the moment they
// run, and the check marks are worked out when a submenu is about to show, so nothing here depends
// on a particular editor.
void RichTextControls::BuildPopup() {
  RichEdPopup = new QMenu(&view_);
  RichEdPopup->setObjectName(QStringLiteral("RichEdPopup"));
  const auto item = [](QMenu* menu, const char* caption, const char* name) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  PropertiesRTF = item(RichEdPopup, "Properties", "PropertiesRTF");
  PropertiesRTF->setEnabled(false);  // the object dialog opens it
  InsertVariableRTF = item(RichEdPopup, "Insert Variable", "InsertVariableRTF");
  connect(InsertVariableRTF, &QAction::triggered, this,
          [this] { InsertVariableRTFClick(); });
  RichEdPopup->addSeparator();
  CutRTF = item(RichEdPopup, "Cut", "CutRTF");
  CopyRTF = item(RichEdPopup, "Copy", "CopyRTF");
  PasteRTF = item(RichEdPopup, "Paste", "PasteRTF");
  UndoRTF = item(RichEdPopup, "Undo", "UndoRTF");
  // The window's clipboard, so that its Paste and a script see the text.
  connect(CutRTF, &QAction::triggered, this, [this] {
    // Without a selection the clipboard keeps what it holds.
    if (TmyRichEdit* e = Selected(); e && e->textCursor().hasSelection())
      (void)CopyRichTextSelection(*e, /*cut=*/true);
  });
  connect(CopyRTF, &QAction::triggered, this, [this] {
    if (TmyRichEdit* e = Selected(); e && e->textCursor().hasSelection())
      (void)CopyRichTextSelection(*e, /*cut=*/false);
  });
  connect(PasteRTF, &QAction::triggered, this, [this] {
    if (TmyRichEdit* e = Selected()) e->paste();
  });
  connect(UndoRTF, &QAction::triggered, this, [this] {
    if (TmyRichEdit* e = Selected()) e->undo();
  });
  RichEdPopup->addSeparator();
  FontRTF = RichEdPopup->addMenu(QStringLiteral("Font"));
  FontRTF->setObjectName(QStringLiteral("FontRTF"));
  for (const char* face :
       {"Default", "MS Sans Serif", "Arial", "Times New Roman", "Courier New",
        "MS LineDraw", "Century SchoolBk", "Bookman Old Style", "Symbol"}) {
    QAction* a = FontRTF->addAction(QString::fromLatin1(face));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this,
            [this, f = QString::fromLatin1(face)] { SetFace(f); });
  }
  connect(FontRTF, &QMenu::aboutToShow, this, [this] {
    TmyRichEdit* e = Selected();
    const QString face =
        e ? e->textCursor().charFormat().property(kPropFace).toString() : QString();
    // The comparison ignores case. With no editor or no stored face the string is empty and no
    // entry is checked.
    for (QAction* a : FontRTF->actions())
      a->setChecked(!face.isEmpty() && a->text().toUpper() == face.toUpper());
  });
  StyleRTF = RichEdPopup->addMenu(QStringLiteral("Style"));
  StyleRTF->setObjectName(QStringLiteral("StyleRTF"));
  const char* styles[] = {"Bold", "Italic", "Underline"};
  // The tag is both the place in styles, less one, and the number ToggleStyle tests: 2 is Italic
  // in each.
  for (int tag = 1; tag <= 3; ++tag) {
    QAction* a = StyleRTF->addAction(QString::fromLatin1(styles[tag - 1]));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, tag] { ToggleStyle(tag); });
  }
  StyleRTF->addSeparator();
  QAction* sub = StyleRTF->addAction(QStringLiteral("Subscript"));
  QAction* sup = StyleRTF->addAction(QStringLiteral("Superscript"));
  connect(sub, &QAction::triggered, this, [this] {
    if (TmyRichEdit* e = Selected()) e->ToggleScriptOnSelection(SubSupKind::Subscript);
  });
  connect(sup, &QAction::triggered, this, [this] {
    if (TmyRichEdit* e = Selected())
      e->ToggleScriptOnSelection(SubSupKind::Superscript);
  });
  connect(StyleRTF, &QMenu::aboutToShow, this, [this] {
    TmyRichEdit* e = Selected();
    if (!e) return;
    const QTextCharFormat f = e->textCursor().charFormat();
    // Read by position: Bold, Italic and Underline have to stay the first three actions of this
    // menu, ahead of the separator.
    const QList<QAction*> a = StyleRTF->actions();
    a[0]->setChecked(f.fontWeight() >= QFont::Bold);
    a[1]->setChecked(f.fontItalic());
    a[2]->setChecked(f.fontUnderline());
  });
  SizeRTF = RichEdPopup->addMenu(QStringLiteral("Size"));
  SizeRTF->setObjectName(QStringLiteral("SizeRTF"));
  for (const int points : {8, 10, 12, 14, 16, 18}) {
    QAction* a = SizeRTF->addAction(QString::number(points));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, points] { SetSize(points); });
  }
  SizeRTF->addSeparator();
  connect(SizeRTF->addAction(QStringLiteral("smaller")), &QAction::triggered,
          this, [this] { StepSize(-1); });
  connect(SizeRTF->addAction(QStringLiteral("larger")), &QAction::triggered,
          this, [this] { StepSize(1); });
  connect(SizeRTF, &QMenu::aboutToShow, this, [this] {
    TmyRichEdit* e = Selected();
    const double size = e ? e->textCursor().charFormat().fontPointSize() : 0;
    // The separator, "smaller" and "larger" convert to 0, which would equal the size used when
    // none is known, so the test for checkable items keeps them out.
    for (QAction* a : SizeRTF->actions())
      if (a->isCheckable()) a->setChecked(a->text().toDouble() == size);
  });
  ColorRTF = RichEdPopup->addMenu(QStringLiteral("Color"));
  ColorRTF->setObjectName(QStringLiteral("ColorRTF"));
  const std::pair<const char*, QColor> colours[] = {
      {"Black", QColor(0, 0, 0)},      {"Red", QColor(255, 0, 0)},
      {"Green", QColor(0, 128, 0)},    {"Blue", QColor(0, 0, 255)},
      {"Gray", QColor(128, 128, 128)}, {"Teal", QColor(0, 128, 128)},
      {"White", QColor(255, 255, 255)}};
  for (const auto& [caption, colour] : colours)
    connect(ColorRTF->addAction(QString::fromLatin1(caption)),
            &QAction::triggered, this, [this, c = colour] { SetColour(c); });
  Tabs1 = item(RichEdPopup, "Tabs", "Tabs1");
  connect(Tabs1, &QAction::triggered, this, [this] { Tabs1Click(); });
}

// Copy needs a selection and nothing more, so it works in a read-only editor too; the items that
// change the text also need an editable one.
void RichTextControls::PreparePopup(TmyRichEdit& edit) {
  SelectedRTF = edit.ownerObjectPtr;
  const bool selection = edit.textCursor().hasSelection();
  CopyRTF->setEnabled(selection);
  CutRTF->setEnabled(selection && !edit.isReadOnly());
  UndoRTF->setEnabled(edit.document()->isUndoAvailable() && !edit.isReadOnly());
  PasteRTF->setEnabled(!edit.isReadOnly());
  InsertVariableRTF->setEnabled(!edit.isReadOnly());
  // The display of run mode takes no formats: they would not be kept.
  for (QMenu* formats : {FontRTF, StyleRTF, SizeRTF, ColorRTF})
    formats->menuAction()->setEnabled(!edit.isReadOnly());
  Tabs1->setEnabled(!edit.isReadOnly());
}

void RichTextControls::OpenPopup(TmyRichEdit& edit, QPoint global) {
  PreparePopup(edit);
  // popup returns at once, unlike exec, so the object recorded by PreparePopup has to stay set
  // until an action is chosen.
  RichEdPopup->popup(global);
}

// With a selection the document itself changes; without one the format applies to what is typed
// next. Merging touches just the properties set in change, so bold text given a new size stays
// bold.
static void MergeOnSelection(TOLEEdit& e, const QTextCharFormat& change) {
  QTextCursor c = e.textCursor();
  if (c.hasSelection()) c.mergeCharFormat(change);
  else e.mergeCurrentCharFormat(change);
}

void RichTextControls::SetFace(const QString& face) {
  TmyRichEdit* e = Selected();
  if (!e || e->isReadOnly()) return;
  // Default is turned into the document's own font family, and that name is what gets stored. If
  // the family is Arial, the menu checks Arial the next time it opens, not Default.
  const QString shown = face == QStringLiteral("Default")
                            ? e->document()->defaultFont().family()
                            : face;
  QTextCharFormat change;
  change.setFontFamilies(QStringList{shown});
  change.setProperty(kPropFace, shown);
  change.setProperty(kPropCharset, 0);
  MergeOnSelection(*e, change);
}

void RichTextControls::ToggleStyle(int tag) {
  TmyRichEdit* e = Selected();
  if (!e || e->isReadOnly()) return;
  // The format at the cursor decides for the whole selection, so mixed text comes out uniform: if
  // it is italic there, italics are removed throughout.
  const QTextCharFormat now = e->textCursor().charFormat();
  QTextCharFormat change;
  // A weight above Bold counts as bold too and goes back to Normal.
  if (tag == 1) change.setFontWeight(now.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
  if (tag == 2) change.setFontItalic(!now.fontItalic());
  if (tag == 3) change.setFontUnderline(!now.fontUnderline());
  MergeOnSelection(*e, change);
}

void RichTextControls::SetSize(int points) {
  TmyRichEdit* e = Selected();
  // Sizes below 1 are ignored, which also stops StepSize at the bottom: from 1, "smaller" asks for
  // 0 and nothing happens.
  if (!e || e->isReadOnly() || points < 1) return;
  QTextCharFormat change;
  change.setFontPointSize(points);
  MergeOnSelection(*e, change);
}

// Steps from the size at the cursor, and a mixed selection gets that one new size throughout. The
// read-only test is left to SetSize.
void RichTextControls::StepSize(int by) {
  TmyRichEdit* e = Selected();
  if (!e) return;
  QTextCharFormat now = e->textCursor().charFormat();
  double size = now.fontPointSize();
  // Text with no size of its own reports 0, so the step starts from the document's default font.
  if (size <= 0) size = e->document()->defaultFont().pointSizeF();
  // Rounds to a whole size before stepping: 10.5 becomes 11, so "larger" gives 12 and "smaller"
  // gives 10.
  SetSize(static_cast<int>(size + 0.5) + by);
}

void RichTextControls::SetColour(const QColor& colour) {
  TmyRichEdit* e = Selected();
  if (!e || e->isReadOnly()) return;
  QTextCharFormat change;
  change.setForeground(colour);
  MergeOnSelection(*e, change);
}

void RichTextControls::InsertVariableRTFClick() {
  TmyRichEdit* e = Selected();
  if (!e || e->isReadOnly()) return;
  TInsertVarintoRTFDlg dialog(&view_);
  if (dialog.exec() != QDialog::Accepted) return;
  // Puts in the marker and not the variable's value, replacing a selection if there is one. The
  // insertion raises contentsChanged, so Edited stores it like typed text.
  e->textCursor().insertText(
      ToQString(RichTextMarker(dialog.InsertType, dialog.VarNo)));
}

void RichTextControls::Tabs1Click() {
  TmyRichEdit* e = Selected();
  if (!e || e->isReadOnly()) return;
  // The dialog is given the editor itself to work on, so its result is not needed here.
  TSetTabsDlg dialog(&view_, *e);
  (void)dialog.exec();
}

}  // namespace kyv
