// BlockTabName.cpp - the captions of program blocks' Integral table tabs.
#include "core/model/BlockTabName.h"

#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "platform/FixedText.h"

// Tag 0 selects the message table's text over Name, and tab matching compares against this same
// caption, ignoring case.
std::string kyv::BlockTabName(const BlockRec& block) {
  if (block.Tag == 0) return std::string(MessageTemplate(kErrMainBlockName));
  return block.Name;
}

bool kyv::IsBlockTab(const BlockRec& block, std::string_view tab) {
  // The comparison below would miss this, as block 0's caption is the message text.
  if (block.Tag == 0 && tab.empty()) return true;
  return UpperAscii(tab) == UpperAscii(BlockTabName(block));
}
