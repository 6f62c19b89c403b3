// KyvMain.cpp - kyv, the desktop program.
#include "app/ui/DesktopProgram.h"
#include "app/ui/MainWindow.h"
#include "platform/HeapPages.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

// Gathers the arguments and the held Ctrl and Alt keys into one start record and hands it to
// StartDesktopProgram; the event loop starts only when that returns a program whose batch work is
// not already done.
int main(int argc, char** argv) {
  kyv::UseLargeHeapPages();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KYV"));
  kyv::DesktopStartRec start;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i)
    start.args.push_back(args[i].toStdString());
  // Asks for the keys' present state; keyboardModifiers() would give that of the last event
  // handled.
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  start.ctrl_held = keys.testFlag(Qt::ControlModifier);
  start.alt_held = keys.testFlag(Qt::AltModifier);
  // Declared after app, so it is destroyed before the QApplication.
  std::unique_ptr<kyv::DesktopProgram> program =
      kyv::StartDesktopProgram(start);
  // Declining another copy ends the program before any document window.
  if (program == nullptr || program->batch_done) return 0;
  return QApplication::exec();
}
