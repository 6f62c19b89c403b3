// HeadlessGui.h - Qt Gui for kyv-cli's pictures only, on the offscreen
// platform unless the user chose another.
#pragma once

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace kyv {

class HeadlessGui {
 public:
  HeadlessGui() {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char name_[8] = "kyv-cli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace kyv
