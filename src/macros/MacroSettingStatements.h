// MacroSettingStatements.h - the statements that change settings and the
// document as the main window's menus do: UNITS, STOPCRIT, VARINFO,
// DEFVARINFO, NEW, SAVE and LOADLIBRARY. A statement checks all its words
// before it changes anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/SettingsRecs.h"
#include "macros/MacroShared.h"
#include "platform/Real.h"

namespace kyv {

// The words after UNITS applied to `units` in their order, a later word
// winning; words that are no unit word are ignored.
void ApplyUnitWords(std::string_view words, UnitInfoRec& units);
// The 1-based entry of the UNITS words `word` equals, 0 for none.
std::int32_t UnitKeywordIndex(std::string_view word);

void MacroUnits(std::string& statement, MacroStatementContext& context);
void MacroStopCrit(std::string& statement, MacroStatementContext& context);
void MacroVarInfo(std::string& statement, MacroStatementContext& context);
void MacroDefVarInfo(std::string& statement, MacroStatementContext& context);
void MacroNew(std::string& statement, MacroStatementContext& context);
void MacroSave(std::string& statement, MacroStatementContext& context);
void MacroLoadLibrary(std::string& statement, MacroStatementContext& context);

// A DEFVARINFO value: "INF", "-INF" or a number. An empty text fails
// silently, one that is no number fails with error 364 naming
// `statement`.
Real ParseDefVarInfoValue(std::string_view text, std::string_view statement,
                          bool& failed);

// The display format a DISPLAY word gives, starting from `was`: F, E, A,
// G or T with the digits that follow (kept when none or no digits follow),
// H hidden, anything else automatic with 3 digits.
DecForm DisplayFormOf(std::string_view word, DecForm was);

}  // namespace kyv
