// TableColumns.cpp - making table columns, title parts and the column
// queries of a table window.
#include "tables/data/TableColumns.h"

#include <new>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "tables/data/TableCellView.h"

namespace kyv {

static bool IsBlankOrControl(char c) {
  // The cast keeps bytes from 0x80 up, such as a degree sign, from turning negative where char is
  // signed and being trimmed as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

// Variable `var_no` (1-based) of `block`, null when out of range.
static const VariableRec* VariableOf(const BlockRec* block,
                                     std::int32_t var_no) {
  return block ? VariableAt(*block, var_no) : nullptr;
}

static const BlockRec* BlockNamed(std::string_view name) {
  const std::string key = UpperAscii(name);
  // Entries of the list may be null. UCName is compared with the upper-case key, so the case of
  // `name` does not matter.
  for (const auto& block : G().BlockList) {
    if (block && block->UCName == key) return block.get();
  }
  return nullptr;
}

static std::string TitleAfterReturn(const std::string& title) {
  const std::size_t cr = title.find('\r');
  return cr == std::string::npos ? std::string() : title.substr(cr + 1);
}

static void ParametricHeader(const TDataLink& link, std::string& name,
                             std::string& units, std::string& alt_units,
                             DecForm& fmt) {
  // The whole title and the link's format serve as defaults; without a variable, `units` and
  // `alt_units` stay as the caller passed them.
  name = link.Title;
  fmt = link.LForm;
  const VariableRec* var = VariableOf(G().MainBlock, link.VarNo);
  if (!var) return;
  units = var->Units;
  fmt = var->DisplayF;
  alt_units = var->AltUnits;
}

static void LookupOrArraysHeader(const TableCellView& form,
                                 const TDataLink& link, std::string& name,
                                 std::string& units, std::string& alt_units,
                                 DecForm& fmt, bool& show_alt) {
  const Globals& g = G();
  name = TitleNamePart(link.Title);
  units = StripEnclosingBrackets(TitleAfterReturn(link.Title));
  alt_units = link.AltUnits;
  show_alt = link.ShowAltUnits;
  fmt = link.LForm;
  // Only an Arrays column can take its units from a main program variable, and only when both the
  // general setting and the variable's own AutoSetUnits allow it. The variable is found through
  // VarNoCopy, and its units then replace those of the title and link.
  if (form.TN != kArraysKind || !g.FormatInfo.DoAutoSetUnits) return;
  const VariableRec* var = VariableOf(g.MainBlock, link.VarNoCopy);
  if (!var || !var->AutoSetUnits) return;
  units = var->Units;
  alt_units = var->AltUnits;
}

static void IntegralHeader(const TableCellView& form, const TDataLink& link,
                           std::string& name, std::string& units,
                           std::string& alt_units, DecForm& fmt,
                           bool& show_alt) {
  if (link.VarNo == kIntegralColumnVarNo) {
    // A column read from a file names no variable: it keeps its own.
    name = TitleNamePart(link.Title);
    units = StripEnclosingBrackets(TitleAfterReturn(link.Title));
    fmt = link.LForm;
    alt_units = link.AltUnits;
    show_alt = link.ShowAltUnits;
    return;
  }
  // VarNo counts within the block that bears the table's name, not within the main program. If the
  // block or variable is missing, the outputs are left alone.
  const VariableRec* var = VariableOf(BlockNamed(form.TableName()), link.VarNo);
  if (!var) return;
  name = var->Name;
  units = var->Units;
  fmt = var->DisplayF;
  alt_units = link.AltUnits;
  show_alt = link.ShowAltUnits;
}

}  // namespace kyv

std::unique_ptr<kyv::TDataLink> kyv::NewDataLink(std::int32_t rows,
                                                 std::int32_t tag) {
  ClearError();
  // One element more than the rows is made for the sum: 10 rows give 11 elements. A negative count
  // is taken as 0 and still gives one.
  const std::size_t n = static_cast<std::size_t>(rows < 0 ? 0 : rows) + 1;
  try {
    auto link = std::make_unique<TDataLink>();
    link->Data.assign(n, kNoValue);
    // Parametric cells start as calculated, so clearing a run may empty them; cells of other
    // columns start as inputs.
    link->TableConst.assign(n, tag != kParametricTag);
    return link;
  } catch (const std::bad_alloc&) {
    // The failure is reported here, so a caller only has to stop on the null result.
    ReportOutOfMemory();
    return nullptr;
  }
}

std::string kyv::ColumnTitleName(const TDataLink* link) {
  if (!link) return {};
  return TitleNamePart(link->Title);
}

std::string kyv::ColumnTitleUnits(const TDataLink* link) {
  if (!link) return {};
  // The view points into link->Title and is narrowed without copying; the string is made only on
  // return. A title "h\r [kJ/kg] " gives "kJ/kg".
  std::string_view units = link->Title;
  const std::size_t cr = units.find('\r');
  if (cr == std::string_view::npos) return {};
  units.remove_prefix(cr + 1);
  while (!units.empty() && IsBlankOrControl(units.front())) {
    units.remove_prefix(1);
  }
  while (!units.empty() && IsBlankOrControl(units.back())) {
    units.remove_suffix(1);
  }
  if (units.size() >= 2 && units.front() == '[' && units.back() == ']') {
    units = units.substr(1, units.size() - 2);
  }
  return std::string(units);
}

kyv::TDataLink* kyv::theDataLink(const TableCellView& form, std::int32_t col) {
  return FindLink(CurrentTableOf(form), col);
}

bool kyv::StrVarType(const TableCellView& form, std::int32_t col) {
  TDataLink* link = theDataLink(form, col);
  if (!link) return false;
  if (form.TN == kLookupKind) {
    // For Lookup tables the format decides, so the flag is refreshed in the link on every call,
    // although `form` is const. GetMyCell checks the stored flag and sees the refreshed value.
    link->isStrVar = link->LForm.Style == DecStyle::StrVar;
  }
  return link->isStrVar;
}

void kyv::HeaderInfo(const TableCellView& form, const TDataLink* link,
                     std::string& name, std::string& units,
                     std::string& alt_units, DecForm& fmt, bool& show_alt) {
  // A null link, like a kind not handled below, leaves every output as the caller set it.
  if (!link) return;
  // Units are gathered apart so that a column without any does not wipe the caller's `units`.
  std::string found_units;
  switch (form.TN) {
    case kParametricKind:
      ParametricHeader(*link, name, found_units, alt_units, fmt);
      break;
    case kLookupKind:
    case kArraysKind:
      LookupOrArraysHeader(form, *link, name, found_units, alt_units, fmt,
                           show_alt);
      break;
    case kIntegralKind:
      IntegralHeader(form, *link, name, found_units, alt_units, fmt, show_alt);
      break;
    default:
      return;
  }
  if (!found_units.empty()) units = found_units;
  // ParametricHeader does not set `show_alt`, so it is filled in here; with empty alternate units
  // a Parametric column keeps the caller's value.
  if (!alt_units.empty()) show_alt = link->ShowAltUnits;
}
