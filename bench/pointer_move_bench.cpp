// What a pointer move over Map Data costs the editor's process, as the window system delivers it, against the
// same moves over an empty Qt main window, and a painting move against a plain one. Each side is a process of
// its own (this program started again with --child, so both load the same libraries) on an X server of its own;
// this process moves the pointer through the server's XTest extension, 150 moves 4 ms apart, one to each of
// 150 cells of Map Data, and takes the side's processor time from /proc (all its threads) before and after.
// Needs Xvfb; 11 rounds of each side, interleaved.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "editor_fixture.h"
#include "platform/qt/level_canvas_window.h"
#include "platform/qt/tool_window.h"
#include "process_cpu.h"
#include "ratio_report.h"
#include "x_session.h"

using namespace tolvane;

namespace {

constexpr int Moves = 150;
constexpr auto MoveInterval = std::chrono::milliseconds(4);

// The centres of Map Data's cells off its ending edges, from the view's corner: columns 1-15 of rows 1-10.
std::vector<QPoint> cellCentres(QPoint corner) {
  std::vector<QPoint> points;
  for (int row = 1; row < 11; ++row)
    for (int column = 1; column < 16; ++column) points.push_back(corner + QPoint(column * 16 + 8, row * 16 + 8));
  return points;
}

// ---- The driven side: counts the pointer moves its windows receive and answers the driver on its input.

class MoveCounter : public QObject {
public:
  int moves = 0;

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && object->isWindowType()) ++moves;
    return false;
  }
};

// Tells the driver where the cells are ("ready X Y"), then answers "count" with "moves N steps S" (S: the
// editor's undo steps done, -1 for the empty window) until its input ends.
int serveDriver(QPoint corner, const std::function<long()>& steps) {
  MoveCounter counter;
  qApp->installEventFilter(&counter);
  std::printf("ready %d %d\n", corner.x(), corner.y());
  std::fflush(stdout);
  QEventLoop loop;
  QSocketNotifier input(0, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char bytes[256];
    ssize_t got = read(0, bytes, sizeof bytes);
    if (got <= 0) return loop.quit();
    pending.append(bytes, size_t(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      if (pending.compare(0, end, "count") != 0) continue;
      std::printf("moves %d steps %ld\n", counter.moves, steps());
      std::fflush(stdout);
    }
  });
  loop.exec();
  qApp->removeEventFilter(&counter);
  return 0;
}

int editorChild() {
  std::string image = "tolvane-pointer-bench-" + std::to_string(getpid()) + ".bin";
  return bench::runInEditor(
      image.c_str(),
      [](Editor& editor, QtPlatform& platform, bench::Demo&) {
        // What a painting move writes: object set 2 code 0.
        editor.state.selectionMode = SelectionMode::Object2;
        editor.state.selectedObject = 0;
        platform.mainWindow()->activateWindow();  // the keys (Ctrl+Z) go to it, as to the user's
        // The spread-out windows overlap: Map Data on top, as after a click on it.
        platform.toolWindow(WindowId::MapData)->raise();
        QApplication::processEvents();
        QWidget* view = platform.toolWindow(WindowId::MapData)->view();
        QPoint corner = view->mapToGlobal(QPoint(0, 0));
        for (QPoint point : cellCentres(corner))
          if (QApplication::widgetAt(point) != view) {
            std::printf("error: another window covers Map Data at %d, %d\n", point.x(), point.y());
            return 1;
          }
        return serveDriver(corner, [&editor] { return long(editor.history.position); });
      },
      "xcb");
}

// The editor with the Level Canvas open over it at 100 %, the moves over the cells of a room there: another room
// with data than the current one (painting there changes the canvas alone), or the current room (Map Data
// follows each step too).
int canvasChild(bool currentRoom) {
  std::string image = "tolvane-pointer-bench-" + std::to_string(getpid()) + ".bin";
  return bench::runInEditor(
      image.c_str(),
      [currentRoom](Editor& editor, QtPlatform& platform, bench::Demo&) {
        editor.state.selectionMode = SelectionMode::Object2;
        editor.state.selectedObject = 0;
        platform.showLevelCanvas();
        LevelCanvasWindow* canvas = platform.levelCanvas();
        canvas->move(0, 0);
        uint8_t room = editor.state.currentRoom;
        for (int other = 0; other < 256 && !currentRoom; ++other)
          if (other != room && !roomHasNoData(editor.tables, uint8_t(other))) {
            room = uint8_t(other);
            break;
          }
        // Shown once the view has its size: whole, so that an undo's showing the room scrolls nothing and
        // every round paints the same cells.
        QApplication::processEvents();
        canvas->showRoom(room);
        QApplication::processEvents();
        QRect shown = canvas->viewportRect({(room & 15) * RoomViewWidth, (room >> 4) * RoomViewHeight, RoomViewWidth,
                                            RoomViewHeight});
        if (!canvas->viewport()->rect().contains(shown)) {
          std::printf("error: the canvas does not show the room whole\n");
          return 1;
        }
        QPoint corner = canvas->viewport()->mapToGlobal(shown.topLeft());
        for (QPoint point : cellCentres(corner))
          if (QApplication::widgetAt(point) != canvas->viewport()) {
            std::printf("error: the canvas does not show the room at %d, %d\n", point.x(), point.y());
            return 1;
          }
        return serveDriver(corner, [&editor] { return long(editor.history.position); });
      },
      "xcb");
}

int windowChild(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QWidget);
  window.setGeometry(30, 40, 640, 480);
  window.show();
  QElapsedTimer shown;
  shown.start();
  while (!window.windowHandle()->isExposed() && shown.elapsed() < 5000) QApplication::processEvents();
  return serveDriver(window.centralWidget()->mapToGlobal(QPoint(0, 0)), [] { return -1L; });
}

// ---- The driver.

// One side on its own server: started, its first moves made (the pointer enters and every cell's text has been
// laid out once), then waiting for the rounds.
class Side {
public:
  explicit Side(const char* kind)
      : program_({std::filesystem::canonical("/proc/self/exe").string(), "--child", kind}, display_.name()) {
    std::istringstream ready(program_.readLine());
    std::string word;
    int x = 0, y = 0;
    if (!(ready >> word >> x >> y) || word != "ready") throw std::runtime_error(std::string(kind) + " did not start");
    points_ = cellCentres(QPoint(x, y));
    move();
  }

  // The processor time of the 150 moves (and of the button's press and release when painting), each move to the
  // next cell, once the side has handled them all.
  double move(bool painting = false) {
    settle();
    bench::ProcessCpu before = bench::processCpu(program_.pid());
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Moves; ++i) {
      std::this_thread::sleep_until(start + i * MoveInterval);
      display_.movePointer(points_[i].x(), points_[i].y());
      if (painting && i == 0) display_.button(true);
    }
    if (painting) display_.button(false);
    settle();
    bench::ProcessCpu after = bench::processCpu(program_.pid());
    statSeconds_ = after.statSeconds - before.statSeconds;
    return after.threadsSeconds - before.threadsSeconds;
  }
  double lastStatSeconds() const { return statSeconds_; }

  void undo() {
    display_.controlKey(XK_z);
    settle();
  }
  // The moves the side has received so far, and its undo steps done.
  std::pair<int, long> count() {
    program_.writeLine("count");
    std::istringstream answer(program_.readLine());
    std::string moves, steps;
    int seen = -1;
    long done = -1;
    answer >> moves >> seen >> steps >> done;
    return {seen, done};
  }

private:
  // Waits until the side has used no processor time for 30 ms: it has handled what it was sent.
  void settle() {
    double last = -1;
    for (int i = 0; i < 200; ++i) {
      double now = bench::processCpu(program_.pid()).threadsSeconds;
      if (now == last) return;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }

  bench::VirtualDisplay display_;
  bench::DrivenProgram program_;
  std::vector<QPoint> points_;
  double statSeconds_ = 0;
};

Side& editorSide() {
  static Side side("editor");
  return side;
}

Side& windowSide() {
  static Side side("window");
  return side;
}

// One round of 150 moves an iteration; its time is the processor time of a move.
void measureRounds(benchmark::State& state, Side& side, bool painting = false) {
  int seenBefore = side.count().first;
  double seconds = 0, statSeconds = 0;
  for (auto _ : state) {
    double spent = side.move(painting);
    state.SetIterationTime(spent / Moves);
    seconds += spent;
    statSeconds += side.lastStatSeconds();
    if (painting) side.undo();
  }
  auto [seen, steps] = side.count();
  if (painting && steps != 0) state.SkipWithError("Ctrl+Z did not undo the stroke");
  double moves = double(Moves) * double(state.iterations());
  state.counters["cpu_us"] = seconds * 1e6 / moves;
  state.counters["stat_us"] = statSeconds * 1e6 / moves;
  state.counters["moves_seen"] = double(seen - seenBefore) / moves;
}

void PlainMoveOverMapData(benchmark::State& state) { measureRounds(state, editorSide()); }
BENCHMARK(PlainMoveOverMapData)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(11);

// A press in Map Data at the first cell begins a stroke of object set 2 code 0 over all of them; Ctrl+Z undoes
// it after the round, so that every round paints the same cells.
void PaintingMoveOverMapData(benchmark::State& state) { measureRounds(state, editorSide(), true); }
BENCHMARK(PaintingMoveOverMapData)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(11);

Side& canvasSide() {
  static Side side("canvas");
  return side;
}

Side& canvasCurrentRoomSide() {
  static Side side("canvas-current-room");
  return side;
}

// The same moves over the Level Canvas, plain and painting: over a room that is not the current one, and over
// the current one.
void PlainMoveOverCanvas(benchmark::State& state) { measureRounds(state, canvasSide()); }
BENCHMARK(PlainMoveOverCanvas)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(11);

void PaintingMoveOverCanvas(benchmark::State& state) { measureRounds(state, canvasSide(), true); }
BENCHMARK(PaintingMoveOverCanvas)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(11);

void PaintingMoveOverCanvasCurrentRoom(benchmark::State& state) { measureRounds(state, canvasCurrentRoomSide(), true); }
BENCHMARK(PaintingMoveOverCanvasCurrentRoom)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(11);

void MoveOverAnEmptyWindow(benchmark::State& state) { measureRounds(state, windowSide()); }
BENCHMARK(MoveOverAnEmptyWindow)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(11);

int runDriver(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    if (std::strncmp(argv[2], "canvas", 6) == 0) return canvasChild(std::strcmp(argv[2], "canvas-current-room") == 0);
    return std::strcmp(argv[2], "editor") == 0 ? editorChild() : windowChild(qtArgc, qtArgv);
  }
  // A side that does not start ends the run here, so that its X server (already started) is ended with it.
  try {
    return runDriver(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "pointer_move_bench: %s\n", failure.what());
    return 2;
  }
}

namespace {

int runDriver(int argc, char** argv) {
  return bench::runWithRatios(
      argc, argv,
      {{"Plain pointer move over Map Data vs the same over an empty Qt window (CPU)", "PlainMoveOverMapData",
        "MoveOverAnEmptyWindow", 2},
       {"Painting move vs a plain one (CPU)", "PaintingMoveOverMapData", "PlainMoveOverMapData", 1.5},
       {"Plain pointer move over the Level Canvas vs the same over an empty Qt window (CPU)", "PlainMoveOverCanvas",
        "MoveOverAnEmptyWindow", 2},
       {"Painting move over the Level Canvas vs a plain one there (CPU)", "PaintingMoveOverCanvas",
        "PlainMoveOverCanvas", 1.5},
       {"Painting move over the canvas's current room (Map Data follows) vs a plain one (CPU)",
        "PaintingMoveOverCanvasCurrentRoom", "PlainMoveOverCanvas", 0}});
}

}  // namespace
