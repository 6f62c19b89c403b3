// AutomationHost.cpp - the shipped host, which knows no outside program.
#include "platform/AutomationHost.h"

namespace kyv {

namespace {

// Answers automation requests when no host is installed: looking for a running program succeeds
// with object 0, while starting, calling and setting fail with a reason. Automation() reads one
// shared pointer at each call and falls back to a single static instance when it is null.
// InstallAutomationHost swaps that pointer.
class NoAutomation final : public AutomationHost {
 public:
  AutomationResult GetRunning(std::string_view) override {
    return {true, 0, {}, {}};
  }
  AutomationResult Start(std::string_view name) override {
    AutomationResult r;
    r.reason =
        std::string(name) + " automation is not available on this system.";
    return r;
  }
  AutomationResult Call(AutomationObject, std::string_view,
                        std::vector<AutomationArg>&) override {
    return Unavailable();
  }
  AutomationResult Set(AutomationObject, std::string_view,
                       const AutomationArg&) override {
    return Unavailable();
  }
  void Release(AutomationObject) override {}

 private:
  static AutomationResult Unavailable() {
    AutomationResult r;
    r.reason = "automation is not available on this system.";
    return r;
  }
};

NoAutomation& Shipped() {
  static NoAutomation host;
  return host;
}

AutomationHost*& Installed() {
  static AutomationHost* host = nullptr;
  return host;
}

}  // namespace

AutomationHost& Automation() {
  AutomationHost* host = Installed();
  return host != nullptr ? *host : Shipped();
}

// Only the pointer is kept and nothing here deletes it, so a host must outlive its installation;
// passing the result back in restores the earlier state.
AutomationHost* InstallAutomationHost(AutomationHost* host) {
  AutomationHost* previous = Installed();
  Installed() = host;
  return previous;
}

}  // namespace kyv
