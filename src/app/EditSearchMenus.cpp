// EditSearchMenus.cpp - the Edit and Search menus' states.
#include "app/EditSearchMenus.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BookMarkRec.h"

#include <algorithm>

namespace kyv {

// Of these four kinds only the parametric and lookup tables can be edited; TableRow makes that
// split itself, so an arrays or integral table still gets Copy and Select All.
static bool IsTableKind(int kind) {
  return kind == kWinParametric || kind == kWinLookup ||
         kind == kWinArrays || kind == kWinIntegral;
}

// The captions every opening starts from, all items disabled.
static EditMenuState ResetEditMenu() {
  // The row functions mostly set only what differs from this start, so an item that a window's row
  // does not touch stays disabled under the caption given here.
  EditMenuState m;
  m.Undo.Caption = "&Undo";
  m.Redo.Caption = "Redo";
  m.Cut.Caption = GetMessageText(kMsgCutCaption);
  m.Copy.Caption = GetMessageText(kMsgCopyCaption);
  m.CopyWithHeaders.Caption = "Copy Table with Headers";
  m.Paste.Caption = GetMessageText(kMsgPasteCaption);
  m.Delete.Caption = "&Delete";
  m.SelectAll.Caption = GetMessageText(kMsgSelectAllCaption);
  m.ArrayEditor.Caption = "Array Editor";
  return m;
}

static void EquationsRow(const CommandSnapshot& s, EditMenuState& m) {
  const bool selected = s.SelLength >= 1;
  m.SelectAll.Enabled = true;
  m.Copy.Enabled = selected && !s.Distributable;
  m.Cut.Enabled = selected;
  m.Delete.Enabled = selected;
  m.Paste.Enabled = s.Clipboard.Text && !s.Distributable;
  m.Undo.Enabled = s.CanUndo;
  m.Redo.Enabled = s.CanRedo;
  // EditMenuStates takes this back for a distributable program, after the row has run.
  m.ArrayEditor.Enabled = true;
}

// The Delete item of a parametric or lookup table: whole rows or whole
// columns of the selection.
static void TableDeleteItem(const GridSelectionRec& g, MenuItemState& item) {
  // Whole rows: the selection spans from column 0 or 1 to the last column, ColCount - 1, and row 0
  // lies outside it. With ColCount 5, Left 1, Right 4, Top 2 and Bottom 3 the caption becomes
  // "&Delete Rows". This test comes first, so a selection of all cells from column 1 and row 1 on
  // offers rows, not columns.
  if (g.Left <= 1 && g.Right >= g.ColCount - 1 && g.Top >= 1) {
    item.Enabled = true;
    item.Caption = g.Bottom > g.Top ? "&Delete Rows" : "&Delete Row";
    return;
  }
  // The same test turned by 90 degrees. A selection that is neither whole rows nor whole columns
  // leaves Delete disabled.
  if (g.Top <= 1 && g.Bottom >= g.RowCount - 1 && g.Left >= 1) {
    item.Enabled = true;
    item.Caption = g.Right > g.Left ? "&Delete Columns" : "&Delete Column";
  }
}

// A single cell edited in place with text in it keeps the keys for the
// cell editor.
static bool EditingCellWithText(const GridSelectionRec& g) {
  if (!g.Editing || g.Left < 1 || g.Top < 1) return false;
  if (g.Left != g.Right || g.Top != g.Bottom) return false;
  // A cell holding only spaces counts as empty, so the table commands stay available while it is
  // edited.
  return g.CellText.find_first_not_of(' ') != std::string::npos;
}

static void TableRow(const CommandSnapshot& s, EditMenuState& m) {
  const GridSelectionRec& g = s.Grid;
  const bool editable =
      s.FrontKind == kWinParametric || s.FrontKind == kWinLookup;
  m.Copy.Caption = GetMessageText(kMsgCopyTableCaption);
  m.Cut.Caption = GetMessageText(kMsgCutTableCaption);
  m.Paste.Caption = GetMessageText(kMsgPasteTableCaption);
  m.CopyWithHeaders.Caption = GetMessageText(kMsgCopyWithHeadersCaption);
  m.Undo.Enabled = editable && g.HasUndo;
  m.SelectAll.Enabled = true;
  // Left greater than Right means no columns are selected; Copy then needs a row range and the
  // focus in the grid.
  const bool copy = g.Left <= g.Right || (g.Top <= g.Bottom && g.Focused);
  m.Copy.Enabled = copy;
  m.Cut.Enabled = copy && editable;
  if (editable) TableDeleteItem(g, m.Delete);
  m.Paste.Enabled = editable && (s.Clipboard.Text || s.Clipboard.TableData);
  // This must follow the enabling above, since it overrules it. The captions keep their table
  // wording.
  if (EditingCellWithText(g)) {
    for (MenuItemState* item :
         {&m.Copy, &m.Cut, &m.Delete, &m.Paste, &m.SelectAll, &m.Undo})
      item->Enabled = false;
  }
  // Taken from Copy only now, so that it is also off while a cell's text is being edited.
  m.CopyWithHeaders.Enabled = m.Copy.Enabled;
  m.ButtonsFollow = true;
}

// The steps build on each other: selection, clipboard, distributable rule, tool bar, entry field.
// A later step may overrule an earlier one, so their order matters.
static void DiagramRow(const CommandSnapshot& s, EditMenuState& m) {
  const DiagramFactsRec& d = s.Diagram;
  const ClipboardFormatsRec& c = s.Clipboard;
  m.Undo.Enabled = d.HasBackup;
  if (d.Selected == 0) {
    m.Copy.Enabled = d.HasItems;
    m.Copy.Caption = GetMessageText(kMsgCopyDiagramCaption);
  } else {
    m.Copy.Enabled = m.Cut.Enabled = m.Delete.Enabled = true;
    m.Copy.Caption = "Copy Items";
    m.Cut.Caption = "Cut";
    // A single selected rich text offers its marked text for copying. With nothing marked in it
    // Copy and Cut go off, while Delete stays on for the item itself.
    if (d.OneRichTextSelected && d.RichTextHasSelection) {
      m.Copy.Caption = "Copy Text";
    } else if (d.OneRichTextSelected) {
      m.Copy.Caption = "Copy";
      m.Copy.Enabled = m.Cut.Enabled = false;
    }
  }
  m.Paste.Caption = "Paste";
  // Only what a diagram reads: its own blocks and pictures.
  m.Paste.Enabled = c.DiagramObjects || c.DiagramItems || c.DiagramButtons ||
                    c.Picture || c.Bitmap;
  if (s.Distributable) m.Delete.Enabled = m.Paste.Enabled = false;
  if (d.ToolBarVisible) {
    m.SelectAll.Enabled = true;
    if (c.Text) m.Paste.Enabled = true;
  } else {
    // Without the tool bar the diagram takes no pasted items, and the item that copies tables with
    // headers elsewhere serves as "Save Diagram".
    m.SelectAll.Enabled = m.Paste.Enabled = false;
    m.CopyWithHeaders.Caption = "Save Diagram";
    m.CopyWithHeaders.Enabled = true;
  }
  // An entry field with the focus takes clipboard text even when the steps above turned Paste off.
  if (!m.Paste.Enabled && c.Text && d.FocusOnEntryField)
    m.Paste.Enabled = true;
}

// "Copy Object" and "Cut Object" or their plurals.
static std::string Plural(std::string caption, std::int32_t count) {
  // The caption was passed by value, so the message text stays unchanged: a count of 1 returns it
  // as it is, 2 or more adds an "s".
  if (count > 1) caption.push_back('s');
  return caption;
}

static void PlotRow(const CommandSnapshot& s, EditMenuState& m) {
  const PlotFactsRec& p = s.Plot;
  const std::int32_t texts = p.SelectedTexts;
  const std::int32_t objects = p.SelectedObjects;
  m.Undo.Enabled = p.UndoPending;
  m.Copy.Caption = GetMessageText(kMsgCopyPlotCaption);
  m.Cut.Caption = GetMessageText(kMsgCutCaption);
  // The caption names the kind only when a single kind is selected; texts and objects together get
  // the plain "&Copy" and "Cut".
  if (texts == 0 && objects > 0) {
    m.Copy.Caption = Plural(GetMessageText(kMsgCopyObjectCaption), objects);
    m.Cut.Caption = Plural(GetMessageText(kMsgCutObjectCaption), objects);
    m.Cut.Enabled = true;
  } else if (texts > 0 && objects > 0) {
    m.Copy.Caption = "&Copy";
    m.Cut.Caption = "Cut";
    m.Cut.Enabled = true;
  } else if (texts > 0) {
    m.Copy.Caption = Plural(GetMessageText(kMsgCopyTextCaption), texts);
    m.Cut.Caption = Plural(GetMessageText(kMsgCutTextCaption), texts);
    m.Cut.Enabled = true;
  }
  m.Copy.Enabled = true;
  m.Paste.Caption = "&Paste";
  if (!s.Distributable) {
    const ClipboardFormatsRec& c = s.Clipboard;
    // Paste names what it inserts only when one kind is on offer. Text items together with
    // objects, or any picture or bitmap, give the plain "&Paste".
    if (c.TextItems) {
      m.Paste.Enabled = true;
      m.Paste.Caption = GetMessageText(kMsgPasteTextCaption);
    }
    if (c.Objects) {
      // Reads Paste.Enabled as a sign that text items were found, so the caption has to be chosen
      // before the flag is set below.
      m.Paste.Caption =
          m.Paste.Enabled ? "&Paste" : GetMessageText(kMsgPasteObjectCaption);
      m.Paste.Enabled = true;
    }
    if (c.Picture || c.Bitmap) {
      m.Paste.Enabled = true;
      m.Paste.Caption = "&Paste";
    }
  }
  m.SelectAll.Enabled = true;
}

static void ReportRow(const CommandSnapshot& s, EditMenuState& m) {
  const bool selected = s.SelLength >= 1;
  m.SelectAll.Enabled = true;
  m.Cut.Enabled = m.Copy.Enabled = m.Delete.Enabled = selected;
  m.Paste.Enabled = s.Clipboard.Any;
  m.Undo.Enabled = s.CanUndo;
}

// The row of the front window's kind; false when the distributable rule of
// the Array Editor is skipped.
static bool ApplyKindRow(const CommandSnapshot& s, EditMenuState& m) {
  switch (s.FrontKind) {
    case kWinEquations:
      EquationsRow(s, m);
      break;
    case kWinSolution:
      m.Copy.Enabled = true;
      m.Copy.Caption = "Copy Solution";
      m.Undo.Enabled = true;
      m.SelectAll.Enabled = true;
      break;
    case kWinResiduals:
      m.SelectAll.Enabled = true;
      m.Copy.Enabled = s.SelLength >= 1;
      break;
    case kWinFormatted:
      m.Copy.Caption = "&Copy as KYV picture";
      m.Copy.Enabled = s.FormattedSelected;
      m.SelectAll.Enabled = true;
      m.SelectAll.Caption = GetMessageText(kMsgSelectAllEquationsCaption);
      m.CopyWithHeaders.Caption = "Copy as MathType";
      m.CopyWithHeaders.Enabled = s.FormattedSelected;
      break;
    case kWinDiagram:
      DiagramRow(s, m);
      break;
    case kWinPlot:
      PlotRow(s, m);
      break;
    case kWinReport:
      ReportRow(s, m);
      break;
    case kWinMacro:
      // A macro window that is not the active form leaves all items disabled.
      if (!s.MacroIsActiveForm) break;
      m.Copy.Enabled = m.Cut.Enabled = m.Delete.Enabled = true;
      m.Paste.Enabled = s.Clipboard.Text;
      m.Undo.Enabled = s.CanUndo;
      return false;
    default:
      if (IsTableKind(s.FrontKind)) TableRow(s, m);
      break;
  }
  return true;
}

EditMenuState EditMenuStates(const CommandSnapshot& s) {
  EditMenuState m = ResetEditMenu();
  // The captions are still filled in here; only the items stay disabled.
  if (s.FrontKind == kWinNone || s.RunningMacro) return m;
  // An active calculator takes the Edit commands ahead of the front window, whose row is then not
  // applied at all.
  if (s.CalculatorExists && s.CalculatorActive) {
    m.Copy.Enabled = m.Cut.Enabled = m.Delete.Enabled = true;
    m.Paste.Enabled = s.Clipboard.Text;
    m.Undo.Enabled = s.CalculatorCanUndo;
    return m;
  }
  const bool distributable_rule = ApplyKindRow(s, m);
  if (distributable_rule && s.Distributable) m.ArrayEditor.Enabled = false;
  return m;
}

SearchMenuState SearchMenuStates(const CommandSnapshot& s,
                                 const std::vector<BookMarkRec>& bookmarks) {
  SearchMenuState m;
  if (s.RunningMacro) return m;
  const int kind = s.FrontKind;
  if (kind == kWinEquations || kind == kWinResiduals ||
      kind == kWinCompFlow) {
    m.Find = s.FindDialogAvailable;
    m.Next = true;
    m.Replace = kind == kWinEquations;
  }
  // In the Equations window Next asks for the text while there is none.
  const bool asks = kind == kWinEquations && s.FindDialogAvailable;
  // Next needs a text to look for, except where it can ask for one.
  if ((s.FindText.empty() && !asks) || kind == kWinCompFlow) m.Next = false;
  if (kind == kWinMacro) m.Find = m.Replace = true;
  if (kind == kWinDiagram && s.Diagram.ToolBarVisible) {
    m.Find = true;
    // Overrules the search text rule above: a diagram steps through its list, counted from 1. With
    // a count of 3, positions 1 to 3 enable Next, 0 and 4 do not.
    m.Next = s.Diagram.FindListIndex > 0 &&
             s.Diagram.FindListIndex <= s.Diagram.FindListCount;
  }
  if (kind != kWinEquations && kind != kWinFormatted) return m;
  for (const BookMarkRec& b : bookmarks)
    m.Bookmarks.push_back({b.Caption, b.LineNo});
  // Ordinal comparison of the captions' bytes.
  std::stable_sort(m.Bookmarks.begin(), m.Bookmarks.end(),
                   [](const BookmarkItem& a, const BookmarkItem& b) {
                     // Capitals sort before small letters, "Z" before "a". Bookmarks with equal
                     // captions keep their incoming order.
                     return a.Caption < b.Caption;
                   });
  return m;
}

EditTarget ChooseEditTarget(const CommandSnapshot& s, EditCommand command) {
  if (s.FrontKind == kWinNone) return EditTarget::None;
  // Decided before the calculator and the dialogs are looked at, so Redo reaches the Equations
  // window even while one of them is active.
  if (command == EditCommand::Redo)
    return s.FrontKind == kWinEquations ? EditTarget::FrontWindow
                                         : EditTarget::None;
  if (s.CalculatorExists && s.CalculatorActive) return EditTarget::Calculator;
  const bool through_dialogs =
      command == EditCommand::Cut || command == EditCommand::Copy ||
      command == EditCommand::CopyWithHeaders || command == EditCommand::Paste;
  // While a search dialog is active these commands go to its edit field or nowhere, never to the
  // window behind it. Other commands pass the dialogs by.
  if (through_dialogs && (s.ReplaceDialogActive || s.FindDialogActive))
    return s.DialogEditFocused ? EditTarget::DialogField
                               : EditTarget::DialogNothing;
  return EditTarget::FrontWindow;
}

HiliteAction HiliteButtonAction(int front_kind, bool right_button,
                                int button_image, std::int32_t colour) {
  if (front_kind != kWinEquations) return HiliteAction::Nothing;
  // The right button asks for a colour whatever image the button shows.
  if (right_button) return HiliteAction::AskColour;
  // With white chosen, even the remove image leads to Apply.
  if (button_image == kHiliteRemoveImage && colour != kWhite)
    return HiliteAction::Remove;
  return HiliteAction::Apply;
}

}  // namespace kyv
