// What a pointer move over Map Data costs the editor's process, as the window system delivers it: the real
// windows on an X server (run it under xvfb-run), the pointer warped from cell to cell so that the server sends
// the motion events, each waited for and its repaints flushed. Against the same moves over an empty Qt window,
// and a painting move against a plain one. CPU time of the whole process (Qt's X reader thread included).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "editor_fixture.h"
#include "platform/qt/tool_window.h"
#include "ratio_report.h"
#include "shell/editing/undo_history.h"

using namespace tolvane;

namespace {

Editor* editor = nullptr;
QtPlatform* platform = nullptr;
QWidget* emptyWindow = nullptr;

// Counts the pointer moves a window receives from the window system.
class MoveCounter : public QObject {
public:
  int moves = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) ++moves;
    return false;
  }
};

// The centres of Map Data's cells off its ending edges, in screen points: columns 1-15 of rows 1-10.
std::vector<QPoint> cellCentres(QWidget* over) {
  std::vector<QPoint> points;
  for (int row = 1; row < 11; ++row)
    for (int column = 1; column < 16; ++column)
      points.push_back(over->mapToGlobal(QPoint(column * 16 + 8, row * 16 + 8)));
  return points;
}

// Where the pointer goes next, kept from run to run: a warp to where it already is sends no move.
size_t nextPoint = 0;

// Moves the pointer to each point in turn, each time until the window has the move and has drawn what it
// changed; the process's CPU time per move is the counter "cpu_us".
void movePointer(benchmark::State& state, QWindow* window, const std::vector<QPoint>& points,
                 const std::function<void()>& beforeRound = {}) {
  MoveCounter counter;
  window->installEventFilter(&counter);
  size_t& next = nextPoint;
  std::clock_t spent = 0;
  for (auto _ : state) {
    if (next >= points.size()) {
      state.PauseTiming();
      if (beforeRound) beforeRound();
      next = 0;
      state.ResumeTiming();
    }
    std::clock_t start = std::clock();
    int seen = counter.moves;
    QCursor::setPos(points[next++]);
    QElapsedTimer waited;
    waited.start();
    while (counter.moves == seen && waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (counter.moves == seen) {
      state.SkipWithError("the window system sent no pointer move");
      break;
    }
    QApplication::processEvents();  // the repaints, flushed to the server
    spent += std::clock() - start;
  }
  window->removeEventFilter(&counter);
  state.counters["cpu_us"] =
      benchmark::Counter(double(spent) * 1e6 / CLOCKS_PER_SEC / double(state.iterations()));
}

QWidget* mapView() { return platform->toolWindow(WindowId::MapData)->view(); }

void showEditor() {
  emptyWindow->hide();
  platform->mainWindow()->raise();
  QApplication::processEvents();
}

void PlainMoveOverMapData(benchmark::State& state) {
  showEditor();
  editor->state.painting = 0;
  movePointer(state, platform->mainWindow()->windowHandle(), cellCentres(mapView()));
}
BENCHMARK(PlainMoveOverMapData)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Painting goes on over every move once a press has begun it (a button need not be held): object set 2 code
// 0 along the rows, each cell first cleared so that every move changes what it shows.
void PaintingMoveOverMapData(benchmark::State& state) {
  showEditor();
  editor->state.selectionMode = SelectionMode::Object2;
  editor->state.selectedObject = 0;
  auto clearCells = [] {
    for (int cell = 0; cell < 176; ++cell) editor->room.cells[cell].objects |= 0xFF00;
    refreshViews(*editor);
    QApplication::processEvents();
  };
  clearCells();
  editor->state.painting = 1;
  movePointer(state, platform->mainWindow()->windowHandle(), cellCentres(mapView()), clearCells);
  editor->state.painting = 0;
  endStroke(*editor);
  editor->history = UndoHistory{};
}
BENCHMARK(PaintingMoveOverMapData)->Unit(benchmark::kMicrosecond)->UseRealTime();

void MoveOverAnEmptyWindow(benchmark::State& state) {
  // The same screen points, over a plain Qt window laid over the editor's.
  emptyWindow->setGeometry(platform->mainWindow()->geometry());
  emptyWindow->show();
  emptyWindow->raise();
  QApplication::processEvents();
  movePointer(state, emptyWindow->windowHandle(), cellCentres(mapView()));
}
BENCHMARK(MoveOverAnEmptyWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "pointer_move_bench needs an X server: run it as xvfb-run -a %s\n", argv[0]);
    return 2;
  }
  return bench::runInEditor(
      "tolvane-pointer-bench.bin",
      [&](Editor& e, QtPlatform& p, bench::Demo&) {
        editor = &e;
        platform = &p;
        auto empty = std::make_unique<QWidget>();
        emptyWindow = empty.get();
        return bench::runWithRatios(
            argc, argv,
            {{"Plain pointer move over Map Data vs the same over an empty Qt window (CPU)",
              "PlainMoveOverMapData:cpu_us", "MoveOverAnEmptyWindow:cpu_us", 2},
             {"Painting move vs a plain one (CPU)", "PaintingMoveOverMapData:cpu_us", "PlainMoveOverMapData:cpu_us",
              1.5}});
      },
      "xcb");
}
