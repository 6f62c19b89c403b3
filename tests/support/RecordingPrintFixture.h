// RecordingPrintFixture.h - a program test whose print job prints on a
// recording device, and that device's page at its defaults.
#pragma once

#include "ProgramFixture.h"
#include "core/print/PrintJob.h"
#include "core/print/RecordingPrintDevice.h"

namespace kyv {

// The recording device's letter page at 600 dpi: half-inch margins,
// 25-pixel characters, lines of round(1.2 * (50 + 2)) pixels.
inline constexpr int kRecordedMargin = 300;
inline constexpr int kRecordedRightEdge = 5100 - 300;
inline constexpr int kRecordedCharWidth = 25;
inline constexpr int kRecordedLine = 62;

class RecordingPrintTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PrintJob().PrintCanvas = &device_;
  }
  void TearDown() override {
    PrintJob().PrintCanvas = nullptr;
    ProgramTest::TearDown();
  }

  RecordingPrintDevice device_;
};

}  // namespace kyv
