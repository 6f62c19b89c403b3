// DistributableFixture.h - the program turned into a distributable one
// whose first entry shows or hides the Equations window.
#pragma once

#include "app/DistributableRun.h"
#include "core/model/Globals.h"
#include "core/settings/DistributableRecord.h"

namespace kyv {

inline void RunAsDistributable(bool equations_visible) {
  StandAloneRec rec;
  EntryFlags flags = DefaultEntryFlags();
  flags[kFlagEquationsVisible] = equations_visible;
  rec.SetFlags(1, flags);
  G().DistributableData.assign(rec.Bytes().begin(), rec.Bytes().end());
  G().DistributableIndex = 1;
  G().DistributableMode = true;
}

}  // namespace kyv
