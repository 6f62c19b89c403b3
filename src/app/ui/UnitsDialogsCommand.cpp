// UnitsDialogsCommand.cpp - the Options menu's units dialogs.
#include "app/ui/UnitsDialogsCommand.h"

#include "app/ui/MainWindow.h"
#include "editor/ui/TEquationForm.h"
#include "units/ui/TConstantDlg.h"
#include "units/ui/TConvertInfoDlg.h"

namespace kyv {

// Registers handlers that build each units dialog afresh and run it modally, so no dialog state is
// kept here between showings.
void RegisterUnitsDialogsCommand(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::UnitConversionInfo, [&w] {
    TConvertInfoDlg dialog(&w);
    dialog.setObjectName(QStringLiteral("UnitConversionInfoDialog"));
    dialog.exec();
  });
  w.RegisterMenuDialog(MenuDialog::Constants, [&w] {
    TConstantDlg dialog(&w);
    dialog.setObjectName(QStringLiteral("ConstantsDialog"));
    dialog.PasteName = [&w](const std::string& name) {
      // The Equations window is looked up at each paste, not when the dialog opens; if there is
      // none, the name is dropped.
      if (TEquationForm* equations = w.EquationsForm())
        equations->InsertAtCaret(name);
    };
    dialog.exec();
  });
}

}  // namespace kyv
