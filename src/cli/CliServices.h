// CliServices.h - the user services of kyv-cli: message boxes are kept for
// the end of the run, where they are printed to standard error; questions
// get the answer a box gets while a macro file runs (nobody presses Yes or
// OK); Ctrl-C requests a stop.
#pragma once

#include <string>
#include <vector>

#include "platform/ConsoleServices.h"

namespace kyv {

// One box the engine asked for.
struct CliMessage {
  DialogType type = DialogType::Error;
  std::uint32_t buttons = kButtonOk;  // MessageButton flags
  std::string text;                   // Windows-1252
};

class CliServices : public ConsoleServices {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override;

  // The boxes asked for so far, in order.
  const std::vector<CliMessage>& messages() const { return messages_; }

 private:
  std::vector<CliMessage> messages_;
};

// The answer of a box that nobody can press: No when the box has it, else
// Cancel, else OK.
int NonInteractiveAnswer(std::uint32_t buttons);

}  // namespace kyv
