// ReferenceChoice.h - the reference state a substance's properties are
// given from, as a call on the property framework: a change reaches every
// engine that keeps values computed under the old choice.
#pragma once

#include <cstdint>
#include <functional>

namespace kyv {

// Makes `choice` the reference state of substance-table entry `entry`
// and, when that changes it, lets every engine forget what depends on it;
// false (and nothing changed) for an entry outside the table or a choice
// outside 0..255.
bool ChangeReferenceChoice(std::int32_t entry, std::int32_t choice);

// Adds what an engine does when the reference choice of a substance-table
// entry changes, after those already added.
void RegisterReferenceChangeHook(std::function<void(std::int32_t entry)> hook);

}  // namespace kyv
