// DiagramFrameBench.cpp - one animation frame of a Diagram window of 2,000
// rectangles drawn offscreen and written as a BMP picture, as frame saving
// does after every step. Goal: under 16 ms a frame.
#include <QAbstractScrollArea>
#include <QDir>
#include <QMdiArea>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ProblemFamilies.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/DiagramFrameWriter.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/ConsoleServices.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kObjects = 2000;

void AddRectangles(int n) {
  DiagramFormRec& form = DiagramFormState();
  form.Main.ToolBar.Visible = false;
  for (int i = 0; i < n; ++i) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    // x repeats every 100 objects and y every 500, so the 2,000 rectangles share 500 places, four
    // on each: objects 0, 500, 1000 and 1500 all start at (10, 10). The largest right and bottom
    // edges are 723 and 521, inside the 900 x 700 area.
    const auto x = static_cast<std::int16_t>(10 + (i * 7) % 700);
    const auto y = static_cast<std::int16_t>(10 + (i * 13) % 500);
    o->theRect = {x, y, static_cast<std::int16_t>(x + 20),
                  static_cast<std::int16_t>(y + 12)};
    o->LineNo = 1;
    o->LineColor = 0x000000FF;
    form.ObjectList.Objects.push_back(std::move(o));
  }
}

void BM_WriteDiagramFrame_2000Objects(benchmark::State& state) {
  StartProgram("x = 1\n", std::make_unique<ConsoleServices>());
  // The objects go into the shared form state before the window is created and shown.
  AddRectangles(kObjects);
  QMdiArea area;
  area.resize(900, 700);
  auto* form = new TDiagramForm(&area);  // owned by the area
  area.show();
  form->Show();
  const std::string path =
      (QDir::tempPath() + QStringLiteral("/kyv-frame-bench.bmp")).toStdString();
  // Measured after the window is shown, so the picture has the size of the canvas as laid out on
  // screen.
  const QWidget* client = form->Canvas()->viewport();
  const DiagramPictureSize size{client->width(), client->height()};
  for (auto _ : state) {
    // Every iteration writes to the same path, so one file is left to remove at the end.
    benchmark::DoNotOptimize(
        WriteDiagramFrame(form->WindowNo(), size, path, FrameFileType::Bmp));
  }
  // The error number after the last frame is only reported as a counter; it does not mark the run
  // as failed.
  state.counters["error"] = ErrorNumber(G());
  QDir().remove(QString::fromStdString(path));
}
BENCHMARK(BM_WriteDiagramFrame_2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
