// DeletePlotDialogTest.cpp - the Delete Plot Window dialog without its
// widgets: the list, the plots deleted last first with their statements,
// and the Diagram window's plot buttons following.
#include "plots/dialogs/DeletePlotDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/DocumentArea.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramForm.h"
#include "plots/model/PlotWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs plot deletion against five plots held in the shared form state, with no widgets involved.
// SetUp builds the plots, selects the fourth tab and routes macro statements into recorded_; each
// test then calls the dialog's functions and checks the form, the Diagram buttons and the recorded
// statements.
class DeletePlotDialogTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RegisterDiagramPlotHooks();
    for (int i = 0; i < 5; ++i) {
      AppendNewPlot(PlotFormState())->PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
    }
    PlotFormState().TabIndex = 3;
    PlotTabControlChange(PlotFormState());
    // The lambda holds this fixture's pointer in shared state, so TearDown has to clear it before
    // the fixture is destroyed.
    WindowLinks().MacroMemoAdd = [this](const std::string& s) {
      recorded_.push_back(s);
    };
  }
  void TearDown() override {
    PlotHooks() = {};
    WindowLinks().MacroMemoAdd = nullptr;
    CoreTest::TearDown();
  }

  std::vector<std::string> recorded_;
};

TEST_F(DeletePlotDialogTest, ListsTheTabsWithTheCurrentOneChosen) {
  const DeletePlotList list = DeletePlotEntries(PlotFormState());
  EXPECT_EQ(list.Entries, (std::vector<std::string>{" Plot 1", " Plot 2",
                                                     " Plot 3", " Plot 4",
                                                     " Plot 5"}));
  // Current is zero-based like TabIndex: 3 is " Plot 4".
  EXPECT_EQ(list.Current, 3);
}

TEST_F(DeletePlotDialogTest, DeletingTwoOfFiveRenumbersTheRestAndTheButtons) {
  auto& buttons = DiagramFormState().ButtonList;
  // Tags hold one-based plot numbers, while the choices passed below are zero-based: {1, 3} means
  // plots 2 and 4.
  for (const std::int32_t plot : {2, 4, 5}) {
    buttons.push_back(std::make_unique<TPlotButton>());
    buttons.back()->ButtonType = TButtonType::PlotBButton;
    buttons.back()->Tag = plot;
  }
  // Set first, so that the false checked at the end can only come from the deletion.
  DocumentState().DocumentSaved = true;
  EXPECT_TRUE(DeleteChosenPlots(PlotFormState(), {1, 3}));
  const PlotFormRec& form = PlotFormState();
  // Tabs keep their old names although PlotWindowNo is renumbered 1 to 3.
  EXPECT_EQ(form.PlotTabs,
            (std::vector<std::string>{"Plot 1", "Plot 3", "Plot 5"}));
  for (std::size_t i = 0; i < form.PlotList.size(); ++i)
    EXPECT_EQ(form.PlotList[i]->PlotWindowNo, static_cast<int>(i) + 1);
  EXPECT_EQ(form.CurrentPlot, 1);
  ASSERT_EQ(buttons.size(), 1u);
  // The button of plot 5 survives; two lower plots went, so its tag drops from 5 to 3.
  EXPECT_EQ(buttons[0]->Tag, 3);
  EXPECT_EQ(recorded_, (std::vector<std::string>{"DeletePlot 'Plot 4'",
                                                 "DeletePlot 'Plot 2'"}));
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

TEST_F(DeletePlotDialogTest, DeletingAllClosesTheWindow) {
  PlotFormState().Visible = true;
  // False means no plot is left; the deletion that left three returned true.
  EXPECT_FALSE(DeleteChosenPlots(PlotFormState(), {0, 1, 2, 3, 4}));
  EXPECT_TRUE(PlotFormState().PlotList.empty());
  EXPECT_FALSE(PlotFormState().Visible);
  EXPECT_EQ(recorded_.size(), 5u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
