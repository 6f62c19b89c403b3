// DiagramClipboardUiTest.cpp - the Diagram window's Edit commands through
// the scripted services' clipboard: Copy then Paste, Delete leaving the
// clipboard alone, Undo bringing a deleted line back, and a damaged block
// that pastes nothing.
#include "DesktopFixture.h"

#include <QApplication>

#include <memory>
#include <string>

#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramClipboardUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    auto line = std::make_unique<DiagramObjectRec>();
    line->ObjectType = PlotObjecttype::PLine;
    line->theRect = SmallRect{10, 10, 60, 40};
    line->Selected = true;
    DiagramFormState().ObjectList.Objects.push_back(std::move(line));
    QApplication::processEvents();
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  static std::size_t Objects() {
    return DiagramFormState().ObjectList.Objects.size();
  }
};

TEST_F(DiagramClipboardUiTest, CopyPasteDeleteAndUndo) {
  Diagram()->DoEditCommand(EditCommand::Copy);
  EXPECT_FALSE(DiagramFormState().ObjectList.Objects[0]->Selected);
  const auto copied = services_->ClipboardFormatBytes(kMimeDiagramObjects);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->size(), 4u + 165u);
  EXPECT_FALSE(services_->ClipboardFormatBytes(kMimeObjects));

  Diagram()->DoEditCommand(EditCommand::Paste);
  ASSERT_EQ(Objects(), 2u);
  EXPECT_EQ(DiagramFormState().ObjectList.Objects[1]->theRect.Left, 20);
  EXPECT_TRUE(DiagramFormState().ObjectList.Objects[1]->Selected);

  const std::string before = services_->clipboard;
  const auto formats_before = services_->clipboard_formats.size();
  Diagram()->DoEditCommand(EditCommand::Delete);
  EXPECT_EQ(Objects(), 1u);
  EXPECT_EQ(services_->clipboard, before);
  EXPECT_EQ(services_->clipboard_formats.size(), formats_before);
  EXPECT_EQ(services_->ClipboardFormatBytes(kMimeDiagramObjects), copied);

  Diagram()->DoEditCommand(EditCommand::Undo);
  EXPECT_EQ(Objects(), 2u);  // the deleted line is back
}

TEST_F(DiagramClipboardUiTest, DamagedBlockPastesNothing) {
  Diagram()->DoEditCommand(EditCommand::Copy);
  std::string block = *services_->ClipboardFormatBytes(kMimeDiagramObjects);
  block.resize(block.size() - 1);
  services_->SetClipboardFormats({{kMimeDiagramObjects, block}});
  Diagram()->DoEditCommand(EditCommand::Paste);
  EXPECT_EQ(Objects(), 1u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
