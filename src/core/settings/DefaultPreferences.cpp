// DefaultPreferences.cpp - the built-in preferences, stop criteria and unit
// settings.
#include "core/settings/DefaultPreferences.h"

#include <cassert>

#include "core/model/SettingsArea.h"

// Fills the settings records with built-in values. SetDefaultPreferences drives the other setters:
// it fills each default record first and then copies it over the current one. Lists of small
// numbers are packed by SetInt16Group into byte groups, which Int16GroupAt unpacks again.
void kyv::SetInt16Group(std::span<std::uint8_t> group,
                        std::initializer_list<int> values) {
  // The check disappears in builds with NDEBUG, so callers must pass a group with two bytes per
  // value. Bytes beyond the given values keep their contents.
  assert(group.size() >= 2 * values.size() && "16-bit group too small");
  std::size_t i = 0;
  for (const int v : values) {
    // The unsigned conversion keeps negative numbers intact: -1 becomes 0xFFFF and is stored as FF
    // FF, while 18 is stored as 12 00.
    const auto u = static_cast<std::uint16_t>(v);
    group[i++] = static_cast<std::uint8_t>(u & 0xFF);
    group[i++] = static_cast<std::uint8_t>(u >> 8);
  }
}

std::int32_t kyv::Int16GroupAt(std::span<const std::uint8_t> group,
                               std::size_t i) {
  assert(group.size() >= 2 * (i + 1) && "16-bit group too small");
  // The cast restores the sign: bytes FF FF combine to 65535 and come back as -1. Without it,
  // negative entries would read as large positive ones.
  return static_cast<std::int16_t>(group[2 * i] | (group[2 * i + 1] << 8));
}

// Assigns field by field instead of replacing the record, so a field not named here keeps what `f`
// held before. A new preference needs its own line here to get a built-in value.
void kyv::SetBuiltInFormatInfo(FormatInfoRec& f) {
  f.HiliteTable = 1;
  f.BoldFunctions = 0;
  f.SameCase = false;
  f.PrintExactly = 4;
  f.AllowEqual = true;
  f.BoldKeywords = 0;
  f.HideSolution = true;
  f.PFontNo = 1;
  f.PFontSizeNo = 2;
  f.LineSpaceInd = 0;
  f.UseArrayWindow = true;
  f.ShowLocal = true;
  f.ShowSum = false;
  f.ShowSubscripts = true;
  f.RichardsonExtrap = false;
  f.ShowWarnings = true;
  f.WordWrap = true;
  f.ShowLineBreaks = true;
  f.PrintIndentEquations = false;
  f.DoAutoSetUnits = true;
  f.DoThousandsSeparator = false;
  f.SFontNo = 0;
  f.SFontSizeNo = 0;
  f.TabWidthUnit = 0;
  f.PlotWidthUnit = 0;
  f.NFileList = 8;
  f.PlotWidth = 535;
  f.PlotHeight = 356;
  f.PlotLeft = 120;
  f.PlotTop = 50;
  SetInt16Group(f.AxisColorNo, {0, 0, 0, 0});
  SetInt16Group(f.AxisStyleNo, {0, 0, 0, 0});
  SetInt16Group(f.AxisFontNo, {0, 0, 0, 0});
  SetInt16Group(f.AxisSizeNo, {18, 18, 18, 18});
  f.BorderColorNo = 0;
  f.BorderPenThick = false;
  f.GridLineNo = -1;
  f.GridLineColorNo = 9;
  f.MajorTickSize = 5;
  f.MinorTickSize = 3;
  f.IntegralMinStep = 0.0005L;
  f.IntegralMaxStep = 0.02L;
  f.IntegralHalve = 0.001L;
  f.IntegralDouble = 0.00001L;
  SetInt16Group(f.CommentColorNo, {1, 2});
  SetInt16Group(f.CommentStyleNo, {0, 0});
  SetInt16Group(f.PrintCommentStyleNo, {2, 1});
  SetInt16Group(f.HiliteTableColorNo, {0, 1});
  SetInt16Group(f.HiliteTableStyleNo, {0, 0});
  f.PrintColor = true;
  f.HideSpeedbar = false;
  f.doComplex = false;
  f.Usingj = true;
  f.CopyPlotInColor = true;
  f.doBitmapPlotCopy = 2;
  f.doPlotCopyPrompt = false;
  f.AutoCheckUnits = true;
  f.DontEnhanceConvergence = false;
  SetInt16Group(f.PrintHiliteTable, {0, 2});
  f.PlotCopyRes = 0;
  f.IntegralCutEveryNSteps = -1;
  f.AutoSaveMinutes = 0;
  f.ExtraIF = 0;
  f.ConditionNumberMaxExp = 12;
  f.KeyVarColorNo = 5;
  f.KeyVarStyleNo = 1;
  f.IntegralFixedStep = -0.004L;
  f.TabWidth = {1890, 28760, 0, 0, 0};
  f.Sounds = {9, 4, 11, 12, 3};
  f.ExtraE = {0.0L, 0.0L, 0.0L, 0.0L};
}

// Takes its numbers from the header's constants, so a change there reaches both the default and
// the current criteria.
kyv::StopCriteriaRec kyv::BuiltInStopCriteria() {
  StopCriteriaRec s;
  s.ResidTol = kDefaultResidTol;
  s.VarChangeTol = kDefaultVarChangeTol;
  s.Iterations = kDefaultIterations;
  s.logMaxConditionNumber = kDefaultLogMaxConditionNumber;
  s.Time = kDefaultTimeLimit;
  return s;
}

void kyv::SetBuiltInUnitInfo(UnitInfoRec& u) {
  u.Units = SI;
  u.Specific = Mass;
  u.TUnits = CF;
  u.PUnits = kP;
  u.Trig = Degrees;
  u.EUnits = kJoule;
}

void kyv::SetDefaultPreferences() {
  SettingsArea& g = SettingsState();
  SetBuiltInFormatInfo(g.DefaultFormatInfo);
  // The whole record is copied, so fields the setter left alone take the default record's value in
  // the current one. The order matters: copying first would pass on the previous defaults.
  g.FormatInfo = g.DefaultFormatInfo;
  g.DefaultStopCriteria = BuiltInStopCriteria();
  g.StopCriteria = g.DefaultStopCriteria;
  SetBuiltInUnitInfo(g.DefaultUnitInfo);
  g.UnitInfo = g.DefaultUnitInfo;
}
