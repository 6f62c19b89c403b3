// DistributableSettingsFuzzer.cpp - a Make Distributable Information file
// (".MDI") of any version read into the setup dialog's model, its entries
// shown and the reorder list made from them.
#include "FuzzTargets.h"

#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "app/DistributableSettingsFile.h"

void kyv::FuzzDistributableSettings(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  SettingsFileContents got;
  if (ParseSettingsFile(bytes, got) != 0) return;
  DistributableSetup setup;
  setup.Rec = got.Rec;
  setup.FileRefs = got.FileRefs;
  setup.ShowRecord(true);
  for (int i = 1; i <= kStandAloneEntries; ++i) setup.ShowEntry(i);
  setup.SelectPage(SetupPage::Reorder);
  (void)setup.ListTexts();
  setup.SelectPage(SetupPage::Startup);
}
