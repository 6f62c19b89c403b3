// Services.cpp - helpers shared by every implementation of Services.
#include "platform/Services.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kyv {

// Gives implementations of the interface without a desktop their common behaviour: a pause that
// sleeps, message prefixes, a clipboard held in the caller's variables, and the answer to a box.
// StoreClipboardFormats splits a format list into plain text and the rest; StoredClipboardFormat
// searches that same pair, so both need the same two variables. Only the pause asks the object
// itself, through StopRequested.
bool Services::WaitMacroPause(std::uint32_t milliseconds,
                              const std::function<bool()>& stop) {
  // Short steps, so that Ctrl-C ends the wait soon.
  constexpr std::uint32_t kStepMs = 20;
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (StopRequested() || (stop && stop())) return false;
    // A 50 ms pause sleeps about 20, 20 and 10 ms. The clock may pass the end after the loop test;
    // the zero or negative rest then returns at once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
        left, std::chrono::milliseconds(kStepMs)));
  }
  // Asked once more, so a stop during the last step, or with a pause of 0 ms, still counts.
  return !StopRequested() && !(stop && stop());
}

std::string_view DialogPrefix(DialogType type) {
  switch (type) {
    case DialogType::Warning:
      return "Warning: ";
    case DialogType::Information:
      return "Information: ";
    case DialogType::Error:
    case DialogType::Confirmation:
      break;
  }
  return "Error: ";
}

void StoreClipboardFormats(const std::vector<ClipboardFormat>& formats,
                           std::string& text,
                           std::vector<ClipboardFormat>& others) {
  text.clear();
  others.clear();
  for (const ClipboardFormat& f : formats) {
    if (f.mime == kMimePlainText) {
      text = f.bytes;
      continue;
    }
    others.push_back(f);
  }
}

std::optional<std::string> StoredClipboardFormat(
    std::string_view mime, const std::string& text,
    const std::vector<ClipboardFormat>& others) {
  if (mime == kMimePlainText) {
    // Empty text counts as no text format at all.
    if (text.empty()) return std::nullopt;
    return text;
  }
  for (const ClipboardFormat& f : others)
    if (f.mime == mime) return f.bytes;
  return std::nullopt;
}

// The order of the tests decides: Yes, No and Cancel together give 6 (Yes), while No alone gives
// kResultNone.
int DefaultButtonResult(std::uint32_t buttons) {
  if (buttons & kButtonOk) return kResultOk;
  if (buttons & kButtonYes) return kResultYes;
  if (buttons & kButtonCancel) return kResultCancel;
  return kResultNone;
}

}  // namespace kyv
