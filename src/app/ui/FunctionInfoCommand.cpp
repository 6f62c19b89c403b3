// FunctionInfoCommand.cpp - Options > Function Info around its dialog.
#include "app/ui/FunctionInfoCommand.h"

#include "app/ui/MainWindow.h"
#include "editor/ui/TEquationForm.h"
#include "library/ui/TFuncInfoDlg.h"

namespace kyv {

void RegisterFunctionInfoCommand(MainWindow& w) {
  auto* dialog = new TFuncInfoDlg(&w);  // owned by the window
  dialog->setObjectName(QStringLiteral("FunctionInfoDialog"));
  dialog->PasteExample = [&w](const std::string& example) {
    if (TEquationForm* equations = w.EquationsForm())
      equations->InsertAtCaret(example);
  };
  w.RegisterMenuDialog(MenuDialog::FunctionInfo, [dialog] { dialog->exec(); });
}

}  // namespace kyv
