// CliServices.cpp - console services that answer without a user.
#include "cli/CliServices.h"

#include <cstdlib>
#include <string_view>

#include "compiler/CompileDriver.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

// The pending error whose message `text` shows; 0 when it shows another.
static std::int32_t ShownErrorNumber(const std::string& text) {
  // The sign is dropped, so a number and its negative are looked up as the same message.
  const std::int32_t number = std::abs(ErrorNumber());
  if (number == 0 || number == kErrFreeText || number == kErrFreeText900)
    return 0;
  // A prefix is enough, because the box may add a question or details after the message.
  return text.starts_with(GetMessageText(number)) ? number : 0;
}

// Needs m.number and m.text filled in first. The debug question is tested before the numbers, so
// it wins whatever error is pending.
static CliOffer OfferOf(const CliMessage& m) {
  if (!(m.buttons & kButtonYes)) return CliOffer::None;
  if (m.text.ends_with(GetMessageText(kMsgShowDebug))) return CliOffer::Debug;
  if (m.number == kErrConstrained &&
      m.text.ends_with(GetMessageText(kMsgMoreInformation)))
    return CliOffer::Constrained;
  if (m.number == kErrNoConvergence || m.number == kErrBlockInconsistent)
    return CliOffer::Residuals;
  return CliOffer::None;
}

// The notice that a document comes from a newer version: the run reads
// on, as the user who presses OK would.
static bool IsNewerVersionNotice(const std::string& text) {
  // The \x01 arguments mark where the variable parts begin; only the fixed wording before the
  // first one is compared.
  const std::string model =
      MessageWithArgs(kMsgNewerDocumentVersion, "\x01", "\x01");
  return text.starts_with(std::string_view(model).substr(0, model.find('\x01')));
}

// The most cautious button present wins: Yes, No and Cancel together give No, while Yes alone
// gives kResultNone.
int NonInteractiveAnswer(std::uint32_t buttons) {
  if (buttons & kButtonNo) return kResultNo;
  if (buttons & kButtonCancel) return kResultCancel;
  if (buttons & kButtonOk) return kResultOk;
  return kResultNone;
}

// Drops a closing question: "Stopped. Show more?" becomes "Stopped.". Text that is blank, does not
// end in "?" or is a single sentence comes back unchanged.
std::string WithoutQuestion(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos || text[end] != '?') return text;
  // The sentence before ends in "." or "!" and a blank.
  for (std::size_t i = end; i-- > 0;) {
    // The blank is required so that the point in a number such as 1.5 does not end a sentence.
    if ((text[i] == '.' || text[i] == '!') && text[i + 1] == ' ')
      return text.substr(0, i + 1);
  }
  return text;
}

int CliServices::ShowMessageBox(const MessageBoxRequest& request) {
  Globals& g = G();
  CliMessage m{request.type, request.buttons, request.text};
  m.number = ShownErrorNumber(request.text);
  m.error_pending = HasErrorOrWarning(g);
  m.offer = OfferOf(m);
  if (m.offer == CliOffer::Debug) {
    BlockRec* error_block = CompileErrorBlock();
    const bool routine = IsError(g, kErrBlockMismatch) && error_block;
    m.block = routine ? error_block : g.MainBlock;
  } else if (m.offer == CliOffer::Residuals) {
    m.block = g.CurrentBlock;
    m.block_no = g.CurrentBlock->Block;
  }
  // m is moved from here, so the offer is read back from the stored message.
  messages_.push_back(std::move(m));
  // An offer exists only when the box has a Yes button, so Yes is a valid answer.
  if (messages_.back().offer != CliOffer::None) return kResultYes;
  if (IsNewerVersionNotice(request.text) && (request.buttons & kButtonOk))
    return kResultOk;
  return NonInteractiveAnswer(request.buttons);
}

// Latches a stop in interrupted_, so Interrupted() still reports it if the base class later
// returns false.
bool CliServices::StopRequested() {
  const bool requested = ConsoleServices::StopRequested();
  if (requested) interrupted_ = true;
  return requested;
}

bool CliServices::Interrupted() { return StopRequested() || interrupted_; }

}  // namespace kyv
