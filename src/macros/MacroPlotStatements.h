// MacroPlotStatements.h - the statements that make and change plots by
// driving the plot dialogs' models as a user would, without windows:
// NEWXYPLOT (NEWPLOT), OVERLAYPLOT, DUPLICATEPLOT, RENAMEPLOT, DELETEPLOT,
// MODIFYAXIS, MODIFYPLOT, ADDPLOTTEXT, NEWCONTOURPLOT and PROPPLOT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "macros/MacroShared.h"

namespace kyv {

class PlotTextMetrics;
class ScreenFontMetrics;
struct PlotFormRec;
struct TableFormRec;

// NEWXYPLOT, NEWPLOT, OVERLAYPLOT, DUPLICATEPLOT and RENAMEPLOT.
void MacroXYPlot(std::string& statement, MacroStatementContext& context);
void MacroDeletePlot(std::string& statement, MacroStatementContext& context);
void MacroModifyAxis(std::string& statement, MacroStatementContext& context);
void MacroModifyPlot(std::string& statement, MacroStatementContext& context);
void MacroAddPlotText(std::string& statement, MacroStatementContext& context);
void MacroNewContourPlot(std::string& statement,
                         MacroStatementContext& context);
void MacroPropPlot(std::string& statement, MacroStatementContext& context);

// Whether the first word of `upper` is one of `MacroXYPlot`'s.
bool IsXYPlotStatement(std::string_view upper);
// Whether the first word of `upper` is `keyword`.
bool FirstWordIs(std::string_view upper, std::string_view keyword);

// The measures plot texts are laid out by in this run: the host's, else
// a fixed-width stand-in.
const ScreenFontMetrics& MacroScreenMetrics();
const PlotTextMetrics& MacroPlotTextMetrics();

// The number of plot tabs; tab `n` (1-based) shown, the one shown before
// stored.
std::int32_t PlotCount(const PlotFormRec& form);
void ShowPlotTab(PlotFormRec& form, std::int32_t n);

// The table window of kind `kind`; null when there is none.
TableFormRec* PlotTableWindow(std::int32_t kind);

// Message `number` with its arguments as the current error, also written
// to the macro log.
void SetMacroMessage(int number, std::string_view arg1 = {},
                     std::string_view arg2 = {});

}  // namespace kyv
