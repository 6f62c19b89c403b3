// FunctionInfoCommand.cpp - Options > Function Info around its dialog.
#include "app/ui/FunctionInfoCommand.h"

#include "app/ui/MainWindow.h"
#include "editor/ui/TEquationForm.h"
#include "library/IncompressibleCatalogue.h"
#include "library/ui/TFuncInfoDlg.h"

namespace kyv {

void RegisterFunctionInfoCommand(MainWindow& w) {
  // Owned by the window.
  auto* dialog = new TFuncInfoDlg(&w, std::make_unique<UserLibraryFuncInfo>());
  dialog->setObjectName(QStringLiteral("FunctionInfoDialog"));
  dialog->PasteExample = [&w](const std::string& example) {
    if (TEquationForm* equations = w.EquationsForm())
      equations->InsertAtCaret(example);
  };
  w.RegisterMenuDialog(MenuDialog::FunctionInfo, [dialog] { dialog->exec(); });
}

}  // namespace kyv
