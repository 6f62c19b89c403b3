// ControlDialogsUiTest.cpp - the check box and radio group dialogs through
// their widgets: the radio group's live preview, the statements kept per
// button, OK's result and Delete.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "platform/ui/QtText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds the radio group and check box dialogs directly, without a main window, and works their
// widgets without running them modally. Each test starts from a null record, which gives a new
// control with default values, edits it, presses OK and reads Result(). A copy of that result then
// goes into a second dialog, which shows whether the stored record survives being reopened.
class ControlDialogsUiTest : public ProgramTest {};

TEST_F(ControlDialogsUiTest, RadioPreviewFollowsTheFieldsAndKeepsEachButtonsLines) {
  TRadioDlg d(nullptr, nullptr);
  EXPECT_FALSE(d.DeleteBtn->isVisibleTo(&d));
  auto buttons = d.RadioGroup1->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_EQ(buttons[2]->text(), QStringLiteral("Button 3"));
  EXPECT_EQ(d.GroupBox1->title(), QStringLiteral("Radio Button 1"));
  EXPECT_EQ(d.Memo1->toPlainText(),
            QStringLiteral("{add KYV commands that will be executed when button 1 is clicked}"));
  d.SpinButtons->setValue(4);
  EXPECT_EQ(d.RadioGroup1->findChildren<QRadioButton*>().size(), 4);
  // Four buttons count as five rows of 23, so each button added makes the group 23 higher.
  EXPECT_EQ(d.HeightE->text(), QStringLiteral("135"));  // 5 x 23 + 20
  EXPECT_EQ(d.RadioGroup1->height(), 135);
  d.Memo1->setPlainText(QStringLiteral("x=1"));
  // Memo1 serves whichever button is selected. This click has to store "x=1" for button 1 before
  // the memo is refilled, or the text set next would replace it.
  QTest::mouseClick(d.RadioGroup1->findChildren<QRadioButton*>()[1], Qt::LeftButton);
  EXPECT_EQ(d.GroupBox1->title(), QStringLiteral("Radio Button 2"));
  d.Memo1->setPlainText(QStringLiteral("x=2"));
  QTest::keyClicks(d.ButtonCaption, QStringLiteral("!"));
  // The buttons are looked up again because the list taken at the start predates the change from
  // three to four.
  EXPECT_EQ(d.RadioGroup1->findChildren<QRadioButton*>()[1]->text(),
            QStringLiteral("Button 2!"));
  QTest::keyClicks(d.NameEdit, QStringLiteral("Mode"));
  d.OKBtn->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const TmyRadioGroup& g = d.Result();
  ASSERT_EQ(g.Items.size(), 4u);
  EXPECT_EQ(g.Items[0].DowhenChecked, std::vector<std::string>{"x=1"});
  EXPECT_EQ(g.Items[1].DowhenChecked, std::vector<std::string>{"x=2"});
  EXPECT_EQ(g.Items[1].Text, "Button 2!");
  EXPECT_GT(g.VarNo[1], 0);
  // Reopened: Delete is offered and closes with its own result.
  TmyRadioGroup kept = g;
  TRadioDlg again(nullptr, &kept);
  EXPECT_EQ(again.NameEdit->text(), QStringLiteral("Mode"));
  EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("x=1"));
  again.DeleteBtn->click();
  EXPECT_EQ(again.result(), kObjectDlgDeleted);
}

TEST_F(ControlDialogsUiTest, CheckBoxEmptyCaptionAndStatements) {
  TCheckBoxDlg d(nullptr, nullptr);
  EXPECT_EQ(d.LeftE->text(), QStringLiteral("10"));
  EXPECT_EQ(d.SpinSize->value(), 12);
  EXPECT_TRUE(d.BoldB->isChecked());
  d.Memo2->setPlainText(QStringLiteral("y=5"));
  d.ExecuteB->setChecked(true);
  d.OKBtn->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  TmyCheckBox box = d.Result();
  // The caption was never filled in, so OK stores this placeholder. Reopening turns it back into
  // an empty field, so the user does not have to delete it.
  EXPECT_EQ(box.Caption, "NO CAPTION");
  EXPECT_EQ(box.DoWhenChecked, std::vector<std::string>{"y=5"});
  EXPECT_TRUE(box.ExecuteonChange);
  TCheckBoxDlg again(nullptr, &box);
  EXPECT_TRUE(again.myCaption->text().isEmpty());
  EXPECT_EQ(again.Memo2->toPlainText(), QStringLiteral("y=5"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
