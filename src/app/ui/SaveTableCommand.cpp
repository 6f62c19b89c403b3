// SaveTableCommand.cpp - the Save Table dialog over the main window.
#include "app/ui/SaveTableCommand.h"

#include <cstdint>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "tables/data/TableKinds.h"
#include "tables/ui/TSaveTableDlg.h"

namespace kyv {

void RegisterSaveTableDialog(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::SaveTable, [&w] {
    const DocumentWindow* front = w.FrontWindow();
    const std::int32_t kind = front != nullptr ? TagTableKind(front->Tag()) : 0;
    TSaveTableDlg dialog(&w, kind);
    dialog.exec();
  });
}

}  // namespace kyv
