// FunctionInfoCommand.cpp - Options > Function Info around its dialog.
#include "app/ui/FunctionInfoCommand.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/StartupLibraries.h"
#include "app/ui/MainWindow.h"
#include "editor/ui/TEquationForm.h"
#include "library/AutoLoad.h"
#include "library/IncompressibleCatalogue.h"
#include "library/ui/TFuncInfoDlg.h"

namespace kyv {

namespace {

// Auto Load's files and textbook menu go through the main window.
class MainWindowAutoLoad : public AutoLoadHost {
 public:
  explicit MainWindowAutoLoad(MainWindow& w) : w_(w) {}
  bool LoadOneLibraryFile(const std::filesystem::path& file) override {
    // The user marked the file in the library manager: its native
    // routines may load.
    return kyv::LoadOneLibraryFile(file, /*native_allowed=*/true);
  }
  std::filesystem::path TextBookFileName() const override {
    return w_.TextBookFileName();
  }
  void AddTextBookMenu(const std::filesystem::path& file,
                       const std::string& caption) override {
    w_.AddTextBookMenu(file, caption);
  }
  void RemoveTextBookMenu() override { w_.RemoveTextBookMenu(); }

 private:
  MainWindow& w_;
};

}  // namespace

void RegisterFunctionInfoCommand(MainWindow& w) {
  // Owned by the window.
  auto* dialog = new TFuncInfoDlg(&w, std::make_unique<UserLibraryFuncInfo>());
  dialog->setObjectName(QStringLiteral("FunctionInfoDialog"));
  dialog->PasteExample = [&w](const std::string& example) {
    if (TEquationForm* equations = w.EquationsForm())
      equations->InsertAtCaret(example);
  };
  auto host = std::make_shared<MainWindowAutoLoad>(w);
  dialog->AutoLoadTarget = host.get();
  dialog->AfterAutoLoad = [&w, host] { w.RebuildLibraryHelpMenu(); };
  w.RegisterMenuDialog(MenuDialog::FunctionInfo, [dialog] { dialog->exec(); });
}

}  // namespace kyv
