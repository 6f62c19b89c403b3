// ModalPoll.h - acts on a modal dialog that the command under test opens
// and runs in its own event loop: a timer polls for the dialog until it
// shows, then hands it to the test.
#pragma once

#include <QApplication>
#include <QTimer>

#include <memory>
#include <type_traits>

namespace kyv {

// Polls every 10 ms; a dialog that never opens ends the polling after
// this many tries (30 s) instead of running into later tests.
inline constexpr int kModalPolls = 3000;

template <typename D, typename Act>
struct ModalPoller {
  struct State {
    Act act;
    int tries;
  };
  std::shared_ptr<State> state;

  void operator()() const {
    auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
    if (dialog != nullptr) {
      if constexpr (std::is_same_v<std::invoke_result_t<Act&, D&>, bool>) {
        if (state->act(*dialog)) return;
      } else {
        state->act(*dialog);
        return;
      }
    }
    if (--state->tries > 0) QTimer::singleShot(10, *this);
  }
};

// Runs `act` on the modal dialog of type D once it shows. An `act`
// returning bool is called again on later polls until it returns true.
template <typename D, typename Act>
void WhenModalOpens(Act act, int tries = kModalPolls) {
  using Poller = ModalPoller<D, Act>;
  QTimer::singleShot(
      0, Poller{std::make_shared<typename Poller::State>(
             typename Poller::State{std::move(act), tries})});
}

}  // namespace kyv
