// ConsoleServices.cpp - console implementation of the user services.
#include "platform/ConsoleServices.h"

#include <csignal>
#include <iostream>

#include "platform/Cp1252.h"

namespace kyv {

static volatile std::sig_atomic_t g_stop_requested = 0;

static void OnInterrupt(int) { g_stop_requested = 1; }

ConsoleServices::ConsoleServices(std::ostream* out)
    : out_(out ? out : &std::cerr) {
  std::signal(SIGINT, OnInterrupt);
}

ConsoleServices::~ConsoleServices() { std::signal(SIGINT, SIG_DFL); }

int ConsoleServices::ShowMessageBox(const MessageBoxRequest& request) {
  *out_ << DialogPrefix(request.type) << Cp1252ToUtf8(request.text) << '\n';
  out_->flush();
  return DefaultButtonResult(request.buttons);
}

void ConsoleServices::Beep() {}

bool ConsoleServices::PlaySoundFile(const std::filesystem::path&) {
  return false;
}

bool ConsoleServices::StopRequested() { return g_stop_requested != 0; }

void ConsoleServices::ClearStopRequest() { g_stop_requested = 0; }

void ConsoleServices::BeginProgress(const std::string&) {}

void ConsoleServices::UpdateProgress(double, const std::string&) {}

void ConsoleServices::EndProgress() {}

void ConsoleServices::SetClipboardText(const std::string& text) {
  clipboard_ = text;
}

std::string ConsoleServices::ClipboardText() { return clipboard_; }

}  // namespace kyv
