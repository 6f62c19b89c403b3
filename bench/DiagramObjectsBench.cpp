// DiagramObjectsBench.cpp - the Diagram window's drawing objects: a
// painting of 2,000 objects (a quarter turned 30 degrees) and 2,000 text
// items, under 30 ms; 1,000 hit tests among 5,000 objects, under 5 ms;
// RotateBitmap of a 1000 x 1000 image, under 20 ms; ZoomWindow over 5,000
// items, under 5 ms.
#include <benchmark/benchmark.h>

#include "SteadyPlotMetrics.h"

#include <memory>

#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitIndex.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramText.h"
#include "diagram/DiagramZoom.h"
#include "diagram/DiagramTextItem.h"
#include "core/style/RotateBitmap.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Objects of every drawn kind on a grid; every fourth turned 30 degrees.
void AddObjects(int n) {
  constexpr PlotObjecttype kKinds[] = {PlotObjecttype::PBox,
                                       PlotObjecttype::PCircle,
                                       PlotObjecttype::PLine,
                                       PlotObjecttype::PPolyLine};
  auto& objects = DiagramFormState().ObjectList.Objects;
  for (int i = 0; i < n; ++i) {
    auto o = std::make_unique<DiagramObjectRec>();
    // Kind, line and fill all follow from i, so a kind meets just two line numbers: boxes have i %
    // 8 equal to 0 or 4 and take 1 and 5.
    o->ObjectType = kKinds[i % 4];
    // The grid has 50 columns 30 apart and 100 rows 20 apart. Object 137 falls in column 37 and
    // row 2, at x = 1120 and y = 50. 5,000 objects fill it exactly; from there on, new ones lie
    // over the first rows.
    const auto x = static_cast<std::int16_t>(10 + (i % 50) * 30);
    const auto y = static_cast<std::int16_t>(10 + (i / 50 % 100) * 20);
    o->theRect = {x, y, static_cast<std::int16_t>(x + 25),
                  static_cast<std::int16_t>(y + 15)};
    o->LineNo = 1 + i % 8;
    o->FillStyleNo = i % 8;
    o->Curvature = 6;
    // The remainder 1 is also the index of PCircle in kKinds, so the turned objects are all
    // circles.
    if (i % 4 == 1) o->Angle = 30;
    if (o->ObjectType == PlotObjecttype::PPolyLine) {
      o->Pts = {{x, y}, {x + 10, y + 15}, {x + 25, y}, {x + 20, y + 10}};
      o->NPts = 4;
      // Polylines are the objects with i % 4 equal to 3, so this puts the arrow on every second
      // one.
      o->SingleArrow = i % 8 == 3;
    }
    // The call is handed nothing but the object, so the rectangle and the angle have to be set
    // before it.
    if (o->ObjectType == PlotObjecttype::PBox ||
        o->ObjectType == PlotObjecttype::PCircle)
      ComputeRotatedRect(*o);
    objects.push_back(std::move(o));
  }
}

void BM_PaintObjectsAndTexts(benchmark::State& state) {
  ResetGlobals();
  const int n = static_cast<int>(state.range(0));
  AddObjects(n);
  for (int i = 0; i < n; ++i) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = "T_in = 300 [K]";
    t->SizeNo = 12;
    // 20 texts stand in a row, and 2,000 of them end at y = 10 + 99 * 18 = 1792, inside the client
    // height of 2,000 asked for below.
    t->theRect = {static_cast<std::int16_t>(10 + (i % 20) * 60),
                  static_cast<std::int16_t>(10 + (i / 20) * 18), 9999, 9999};
    DiagramFormState().TextList.push_back(std::move(t));
  }
  DiagramFormState().Main.ToolBar.Visible = true;
  const HalfSizeTextMetrics metrics;
  const DiagramTextTarget target = ScreenTextTarget(0);
  DiagramPainters painters = TextItemPainters(target);
  // The object painter joins the text painters in one set. The request keeps a pointer to that
  // set, so `painters` must live as long as the request is used.
  AddObjectPainter(painters, ObjectTargetOf(target));
  DiagramPaintRequest request;
  request.client_width = 1600;
  request.client_height = 2000;
  request.painters = &painters;
  for (auto _ : state) {
    // A new canvas for each round keeps the display items of earlier paintings from piling up;
    // making and freeing it is part of the time.
    PlotCanvas canvas(metrics);
    FormPaint(canvas, request);
    benchmark::DoNotOptimize(canvas.Items().data());
  }
}
BENCHMARK(BM_PaintObjectsAndTexts)->Arg(2000)->Unit(benchmark::kMillisecond);

// Through the window's bucket grid, built once as the view builds it after
// a paint.
void BM_HitTests(benchmark::State& state) {
  ResetGlobals();
  AddObjects(static_cast<int>(state.range(0)));
  DiagramSelection sel;
  // The index outlives the rounds, so they share one grid. Nothing here fills it before the loop.
  ObjectHitIndex index;
  for (auto _ : state) {
    for (int k = 0; k < 1000; ++k) {
      // The steps 37 and 53 spread the points over the object grid in a fixed way: k = 100 gives
      // (700, 1300).
      const Point32 p{(k * 37) % 1500, (k * 53) % 2000};
      benchmark::DoNotOptimize(OnObject(sel, p, false, {}, false, index));
    }
  }
}
BENCHMARK(BM_HitTests)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same tests walking every object, for comparison.
void BM_HitTestsWalk(benchmark::State& state) {
  ResetGlobals();
  AddObjects(static_cast<int>(state.range(0)));
  DiagramSelection sel;
  for (auto _ : state) {
    for (int k = 0; k < 1000; ++k) {
      // The points must stay the same as in BM_HitTests, or the two times can't be compared.
      const Point32 p{(k * 37) % 1500, (k * 53) % 2000};
      benchmark::DoNotOptimize(OnObject(sel, p, false, {}, false));
    }
  }
}
BENCHMARK(BM_HitTestsWalk)->Arg(5000)->Unit(benchmark::kMillisecond);

// 2,500 objects and 2,500 text items scaled by turns to 125 % and back.
void BM_ZoomWindow(benchmark::State& state) {
  ResetGlobals();
  const int n = static_cast<int>(state.range(0));
  AddObjects(n / 2);
  for (int i = 0; i < n / 2; ++i) {
    auto t = std::make_unique<DiagramTextRec>();
    t->SizeNo = 12;
    t->theRect = {static_cast<std::int16_t>(10 + (i % 20) * 60),
                  static_cast<std::int16_t>(10 + (i / 20) * 18), 9999, 9999};
    DiagramFormState().TextList.push_back(std::move(t));
  }
  DiagramWindowRec& w = DiagramFormState().Main;
  bool up = true;
  for (auto _ : state) {
    // The bounds are set again before each zoom, so both directions start from the same extent.
    w.MinMax = {0, 0, 1600, 2000};
    // 1.25 * 0.8 = 1, so two rounds cancel out apart from rounding, and the coordinates do not run
    // away however many rounds are timed.
    benchmark::DoNotOptimize(ZoomWindow({0, up ? 1.25L : 0.8L, 1000, 800, false}));
    up = !up;
  }
}
BENCHMARK(BM_ZoomWindow)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RotateBitmap(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  RgbImage src(n, n);
  // A fixed pattern covers every byte of the image, so each run turns the same picture.
  for (std::size_t i = 0; i < src.Pixels.size(); ++i)
    src.Pixels[i] = static_cast<std::uint8_t>(i * 7);
  for (auto _ : state) {
    RgbImage out = RotateBitmap(src, 30);
    benchmark::DoNotOptimize(out.Pixels.data());
  }
}
BENCHMARK(BM_RotateBitmap)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
