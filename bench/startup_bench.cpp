// Start-up as whole processes: the editor on the demo image until all five tool windows have painted, against an
// empty Qt main window until it has painted, both on the offscreen platform; and the editor's peak memory
// against that window's. The two programs are this one started again with --child, so both load the same
// libraries and differ only in what they show.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "child_process.h"
#include "editor_fixture.h"
#include "platform/qt/tool_window.h"
#include "ratio_report.h"

using namespace tolvane;

namespace {

std::string self;

// Ends the program once every watched widget kind has painted: the five views, or the one window.
class FirstPaints : public QObject {
public:
  explicit FirstPaints(size_t wanted, std::function<void()> done) : wanted_(wanted), done_(std::move(done)) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && (wanted_ == 1 || qobject_cast<ViewWidget*>(object))) {
      painted_.insert(object);
      if (painted_.size() == wanted_) QTimer::singleShot(0, done_);
    }
    return false;
  }

private:
  size_t wanted_;
  std::function<void()> done_;
  std::set<QObject*> painted_;
};

int editorChild(int argc, char** argv, const char* image) {
  QApplication application(argc, argv);
  auto editor = std::make_unique<Editor>();
  QtPlatform platform(*editor);
  editor->platform = &platform;
  editor->files = &testFiles();
  FirstPaints paints(5, [&] { platform.postClose(); });
  application.installEventFilter(&paints);
  return runEditor(*editor, image);
}

int windowChild(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  FirstPaints paints(1, [&] { window.close(); });
  window.installEventFilter(&paints);
  window.resize(640, 480);
  window.show();
  return application.exec();
}

bench::Demo& demo() {
  static bench::Demo instance("tolvane-startup-bench.bin");
  static bool settings = (bench::writeDemoSettings(instance.path, instance.level, instance.roomNumber), true);
  (void)settings;
  return instance;
}

void runSelf(benchmark::State& state, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {self, "--child", "-platform", "offscreen"});
  bench::runChildPerIteration(state, arguments);
}

void EditorStartUp(benchmark::State& state) { runSelf(state, {"editor", demo().path.string()}); }
BENCHMARK(EditorStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void EmptyWindowStartUp(benchmark::State& state) { runSelf(state, {"window"}); }
BENCHMARK(EmptyWindowStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // --child -platform offscreen editor IMAGE | window: one of the two programs compared.
  if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
    int qtArgc = 3;
    char* qtArgv[] = {argv[0], argv[2], argv[3], nullptr};
    if (std::strcmp(argv[4], "editor") == 0 && argc == 6) return editorChild(qtArgc, qtArgv, argv[5]);
    return windowChild(qtArgc, qtArgv);
  }
  self = std::filesystem::canonical("/proc/self/exe").string();
  return bench::runWithRatios(
      argc, argv,
      {{"Start-up to the first paint vs an empty Qt main window", "EditorStartUp", "EmptyWindowStartUp", 1.5},
       {"Editor peak memory vs that window's", "EditorStartUp:peak_MiB", "EmptyWindowStartUp:peak_MiB", 1.3}});
}
