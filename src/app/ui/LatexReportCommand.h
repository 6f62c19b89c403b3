// LatexReportCommand.h - File > Create LaTeX/PDF Report: the compile and
// backup copy, then the report dialog over the document and the Solution
// window's tabs.
#pragma once

namespace kyv {

class MainWindow;

// Registers the command's dialog with the main window.
void RegisterLatexReportCommand(MainWindow& w);

}  // namespace kyv
