// SectionFixture.h - a document with the program's built-in defaults and
// the settings sections registered, and one section read from or written
// to bytes at a chosen version.
#pragma once

#include <cstdint>
#include <vector>

#include "CoreFixture.h"
#include "core/document/Disposal.h"
#include "core/settings/DefaultsFile.h"
#include "files/DocumentSections.h"
#include "files/SettingsSections.h"
#include "platform/BinaryIO.h"

namespace kyv {

class SectionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInDefaultSettings();
    ResetDocument();
    RegisterSettingsSections(table_);
  }

  // Reads `bytes` as section `number` of a document of version `v`; the
  // context is kept in `read_`.
  void ReadSection(std::int32_t number, Real v,
                   std::vector<std::uint8_t> bytes) {
    bytes_ = std::move(bytes);
    read_ = std::make_unique<DocumentReadContext>(ByteReader(bytes_));
    read_->V = v;
    table_.Find(number)->Read(*read_);
  }

  // The sections other subsystems own (variables, tables, plots, diagram,
  // blocks, uncertainties) as empty ones, so that a walk over a whole
  // document reaches the settings behind them.
  void RegisterEmptySections() {
    for (const std::int32_t n : {6, 7, 8, 11, 12, 13, 14, 15}) {
      table_.Register(
          n, {{}, [](DocumentReadContext&) {}, [](DocumentWriteContext&) {}});
    }
  }

  std::vector<std::uint8_t> WriteSection(std::int32_t number, bool compatible) {
    DocumentWriteContext context;
    context.Compatible = compatible;
    table_.Find(number)->Write(context);
    EXPECT_FALSE(context.Failed);
    return context.Out.Take();
  }

  DocumentSectionTable table_;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<DocumentReadContext> read_;
};

}  // namespace kyv
