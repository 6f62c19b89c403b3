// NotYetListTest.cpp - README's "What it does not do yet" names each menu
// item and tool-bar button the program greys because its window or dialog
// is not there yet, and nothing else: the list cannot go stale as windows
// are built.
#include "DesktopFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A caption as a reader sees it: no accelerator marks, no "...".
std::string Plain(QString caption) {
  caption.remove(QLatin1Char('&'));
  caption = caption.section(QLatin1Char('\t'), 0, 0);  // no keys
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption.trimmed().toStdString();
}

// Every item of `menu` and its submenus that the program marks as not
// built, as "Menu > Submenu > Item".
void UnbuiltItems(QMenu* menu, const std::string& path,
                  std::set<std::string>& found) {
  emit menu->aboutToShow();  // the menu sets its items' states as it opens
  for (QAction* item : menu->actions()) {
    if (item->isSeparator()) continue;
    const std::string name = path + " > " + Plain(item->text());
    if (item->menu() != nullptr && item->menu() != menu) {
      UnbuiltItems(item->menu(), name, found);
      continue;
    }
    if (item->property("kyvUnbuilt").toBool()) found.insert(name);
  }
}

// The entries of README's "What it does not do yet" that name greyed
// items: the nested list under the line that ends "are greyed:" (none
// when the section says that none is greyed).
std::set<std::string> ReadmeGreyedItems(std::string& problem) {
  const fs::path readme =
      fs::path(KYV_TEST_DATA_DIR).parent_path().parent_path().parent_path() /
      "README.md";
  std::ifstream in(readme);
  if (!in) problem = "cannot read " + readme.string();
  std::set<std::string> items;
  std::string line;
  bool in_section = false;
  bool in_list = false;
  bool none_greyed = false;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) {
      in_section = line == "## What it does not do yet";
      in_list = false;
      continue;
    }
    if (!in_section) continue;
    if (line.find("none is greyed") != std::string::npos) none_greyed = true;
    if (line.ends_with("are greyed:")) {
      in_list = true;
    } else if (in_list && line.starts_with("  - ")) {
      items.insert(line.substr(4));
    } else if (in_list && !line.starts_with("    ")) {
      in_list = false;
    }
  }
  // With nothing greyed the section says so, so a list lost to an edit is
  // still caught.
  if (problem.empty() && items.empty() && !none_greyed)
    problem = "README's \"What it does not do yet\" has no list of greyed "
              "items and does not say that none is greyed";
  return items;
}

using NotYetListTest = ScriptedWindowTest;

TEST_F(NotYetListTest, ReadmeNamesEveryGreyedItemAndNothingElse) {
  ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
  std::set<std::string> greyed;
  for (QAction* top : w_->menuBar()->actions()) {
    if (top->menu() != nullptr)
      UnbuiltItems(top->menu(), Plain(top->text()), greyed);
  }
  for (QToolBar* bar : w_->findChildren<QToolBar*>()) {
    for (QAction* button : bar->actions()) {
      if (!button->isVisible() || !button->property("kyvUnbuilt").toBool())
        continue;
      // The hint without its keys: "Function Info (Ctrl+Alt+F)".
      std::string hint = Plain(button->text());
      if (hint.ends_with(')')) hint = hint.substr(0, hint.rfind(" ("));
      greyed.insert("tool bar > " + hint);
    }
  }
  std::string problem;
  const std::set<std::string> listed = ReadmeGreyedItems(problem);
  ASSERT_TRUE(problem.empty()) << problem;
  for (const std::string& item : greyed)
    EXPECT_TRUE(listed.contains(item)) << "greyed, not in README: " << item;
  for (const std::string& item : listed)
    EXPECT_TRUE(greyed.contains(item)) << "in README, not greyed: " << item;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
