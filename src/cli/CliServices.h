// CliServices.h - the user services of kyv-cli: message boxes are kept for
// the end of the run, where they are printed to standard error; a question
// whose Yes only shows information (the Debug window, the constrained
// variables, the residuals of a failed block) is answered Yes so that the
// run can print that information, any other question gets the answer a box
// gets while a macro file runs (nobody presses Yes or OK), but the notice
// of a document from a newer version is answered OK; Ctrl-C requests
// a stop, which the run remembers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ConsoleServices.h"

namespace kyv {

struct BlockRec;

// The information a question offers.
enum class CliOffer {
  None,
  Debug,        // why equations and variables do not balance
  Constrained,  // variables at a limit, equations above the tolerance
  Residuals,    // the equations of the block that failed
};

// One box the engine asked for.
struct CliMessage {
  DialogType type = DialogType::Error;
  std::uint32_t buttons = kButtonOk;  // MessageButton flags
  std::string text;                   // Windows-1252
  // The error number whose message the text is (it begins with it), 0
  // when none.
  std::int32_t number = 0;
  // An error was pending when the box was shown; without one the box is a
  // message after which the run went on (a directive's syntax message).
  bool error_pending = false;
  CliOffer offer = CliOffer::None;
  // Debug: the block explained. Residuals: the block that failed and the
  // partition block being solved.
  BlockRec* block = nullptr;
  std::int32_t block_no = 0;
};

class CliServices : public ConsoleServices {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override;
  bool StopRequested() override;

  // The boxes asked for so far, in order.
  const std::vector<CliMessage>& messages() const { return messages_; }
  // Whether a stop request was seen, or one is still pending.
  bool Interrupted();
  // Forgets the boxes so far, once printed: what a run reports next is
  // judged on its own.
  void ForgetMessages() { messages_.clear(); }

 private:
  std::vector<CliMessage> messages_;
  bool interrupted_ = false;
};

// The answer of a box that nobody can press: No when the box has it, else
// Cancel, else OK.
int NonInteractiveAnswer(std::uint32_t buttons);

// `text` as a statement: a final sentence that asks a question (ends in
// "?") is dropped, with the blanks before it. A text that is one question
// stays whole.
std::string WithoutQuestion(const std::string& text);

}  // namespace kyv
