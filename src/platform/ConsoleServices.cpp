// ConsoleServices.cpp - console implementation of the user services.
#include "platform/ConsoleServices.h"

#include <csignal>
#include <iostream>

#include "platform/Cp1252.h"

namespace kyv {

static volatile std::sig_atomic_t g_stop_requested = 0;

static void OnInterrupt(int) { g_stop_requested = 1; }

// Console services that hold SIGINT; a shared area replaced by a new one
// must not hand the signal back while the new one's services still want it.
static int g_live_instances = 0;

ConsoleServices::ConsoleServices(std::ostream* out)
    : out_(out ? out : &std::cerr) {
  ++g_live_instances;
  std::signal(SIGINT, OnInterrupt);
}

ConsoleServices::~ConsoleServices() {
  if (--g_live_instances == 0) std::signal(SIGINT, SIG_DFL);
}

int ConsoleServices::ShowMessageBox(const MessageBoxRequest& request) {
  *out_ << DialogPrefix(request.type) << Cp1252ToUtf8(request.text) << '\n';
  out_->flush();
  return DefaultButtonResult(request.buttons);
}

// Nobody is there to pick a file.
std::filesystem::path ConsoleServices::ChooseFileToOpen(
    const FileOpenRequest&) {
  return {};
}

void ConsoleServices::Beep() {}

bool ConsoleServices::PlaySoundFile(const std::filesystem::path&) {
  return false;
}

bool ConsoleServices::StopRequested() { return g_stop_requested != 0; }

void ConsoleServices::ClearStopRequest() { g_stop_requested = 0; }

void ConsoleServices::BeginProgress(const std::string&) {}

void ConsoleServices::UpdateProgress(double, const std::string&) {}

void ConsoleServices::EndProgress(bool) {}

void ConsoleServices::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  clipboard_formats_.clear();
}

void ConsoleServices::SetClipboardFormats(
    const std::vector<ClipboardFormat>& formats) {
  StoreClipboardFormats(formats, clipboard_, clipboard_formats_);
}

std::optional<std::string> ConsoleServices::ClipboardFormatBytes(
    std::string_view mime) {
  return StoredClipboardFormat(mime, clipboard_, clipboard_formats_);
}

std::string ConsoleServices::ClipboardText() { return clipboard_; }

}  // namespace kyv
