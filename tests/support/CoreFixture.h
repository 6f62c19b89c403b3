// CoreFixture.h - a fresh shared area with scripted services and a manual
// clock for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/model/Globals.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "tables/TableTabs.h"

namespace kyv {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto services = std::make_unique<ScriptedServices>();
    auto clock = std::make_unique<ManualClock>();
    services_ = services.get();
    clock_ = clock.get();
    ResetGlobals(std::move(services), std::move(clock));
    // Headless, a read of a table file makes the kind's window record, as
    // at the programs' start.
    RegisterTableFileWindowActions();
  }

  ScriptedServices& services() { return *services_; }
  ManualClock& clock() { return *clock_; }

 private:
  ScriptedServices* services_ = nullptr;
  ManualClock* clock_ = nullptr;
};

}  // namespace kyv
