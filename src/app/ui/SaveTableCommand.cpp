// SaveTableCommand.cpp - the Save Table dialog over the main window.
#include "app/ui/SaveTableCommand.h"

#include <cstdint>

#include "app/ui/TGForm.h"
#include "app/ui/TKYV_D.h"
#include "tables/data/TableKinds.h"
#include "tables/ui/TSaveTableDlg.h"

namespace kyv {

void RegisterSaveTableDialog(TKYV_D& w) {
  w.RegisterMenuDialog(MenuDialog::SaveTable, [&w] {
    const TGForm* front = w.FrontWindow();
    const std::int32_t kind = front != nullptr ? TagTableKind(front->Tag()) : 0;
    TSaveTableDlg dialog(&w, kind);
    dialog.exec();
  });
}

}  // namespace kyv
