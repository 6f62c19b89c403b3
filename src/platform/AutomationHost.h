// AutomationHost.h - outside programs driven by their automation names: a
// connection to a running instance or a new one, member calls with typed
// arguments, property sets and the release of what was handed out. The
// shipped host has no outside program to drive; tests and a later backend
// install their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kyv {

// An object the host handed out; 0 stands for none.
using AutomationObject = std::int64_t;

// One argument of a member call or the value of a property set.
struct AutomationArg {
  enum class Kind { Text, Boolean, Integer, IntegerRef, Omitted };
  Kind kind = Kind::Omitted;
  std::string text;      // Text, Windows-1252
  bool boolean = false;  // Boolean
  std::int32_t integer =
      0;  // Integer, and IntegerRef, which the call may change

  static AutomationArg OfText(std::string value) {
    AutomationArg a;
    a.kind = Kind::Text;
    a.text = std::move(value);
    return a;
  }
  static AutomationArg OfBoolean(bool value) {
    AutomationArg a;
    a.kind = Kind::Boolean;
    a.boolean = value;
    return a;
  }
  static AutomationArg OfInteger(std::int32_t value) {
    AutomationArg a;
    a.kind = Kind::Integer;
    a.integer = value;
    return a;
  }
  static AutomationArg OfIntegerRef(std::int32_t value) {
    AutomationArg a = OfInteger(value);
    a.kind = Kind::IntegerRef;
    return a;
  }
};

// What a call gives back: the object it returned (0 for none) and its
// value as text; `ok` false with the program's reason when it failed.
struct AutomationResult {
  bool ok = false;
  AutomationObject object = 0;
  std::string text;
  std::string reason;
};

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;
  // The running instance of the program `name`; object 0 when none runs.
  virtual AutomationResult GetRunning(std::string_view name) = 0;
  // A new instance of the program `name`.
  virtual AutomationResult Start(std::string_view name) = 0;
  // The member `member` of `object` called with `args`.
  virtual AutomationResult Call(AutomationObject object,
                                std::string_view member,
                                std::vector<AutomationArg>& args) = 0;
  // The property `property` of `object` set to `value`.
  virtual AutomationResult Set(AutomationObject object,
                               std::string_view property,
                               const AutomationArg& value) = 0;
  // `object` is no longer used.
  virtual void Release(AutomationObject object) = 0;
};

// The host in force: the shipped one unless another was installed.
AutomationHost& Automation();

// Installs `host` (null: the shipped one again); the previous one is
// returned.
AutomationHost* InstallAutomationHost(AutomationHost* host);

}  // namespace kyv
