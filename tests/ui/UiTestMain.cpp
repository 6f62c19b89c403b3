// UiTestMain.cpp - runs the window tests inside one QApplication. CTest
// sets QT_QPA_PLATFORM=offscreen; a run by hand without a display gets it
// too.
#include <QApplication>

#include <gtest/gtest.h>

#include <stdlib.h>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
