// TableDialogsCommand.h - the main window's New Parametric Table,
// Insert/Delete Vars and Delete Parametric / Lookup Table commands.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

class MainWindow;
class TTableForm;

// Registers the New Parametric Table dialog (both its items and the tool
// bar's button) and the Delete Tables dialog (both kinds' items).
void RegisterTableDialogs(MainWindow& w);

// Insert/Delete Variables with new columns after `add_after_column` of
// the current table and the table selector off: the table window's
// Insert Column commands.
void InsertDeleteVarsAt(MainWindow& w, std::int32_t add_after_column);

// A column item of the table window's header menu, by caption: Insert
// Column to the Left / Right of the Parametric table's selection. Others
// are left alone; true when the item was one of these.
bool TableColumnCommand(MainWindow& w, std::int32_t kind,
                        const std::string& caption);

// The Alter Values dialog of column `column` of the window's current
// table: the header hot spot's and the pop-up menus' item.
void AlterColumnValues(MainWindow& w, TTableForm& window, std::int32_t column);

}  // namespace kyv
