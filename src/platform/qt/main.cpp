// tolvane-editor [IMAGE]: the editor on the image given, or on the one chosen in "Open File".
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "shell/start_up.h"

using namespace tolvane;

namespace {

std::vector<std::string> wordsAfterProgramName(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer before any window system is needed.
  CommandLine asked = parseCommandLine(wordsAfterProgramName(argc, argv));
  if (asked.request == CommandLineRequest::Help) {
    std::fputs(editorUsage().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (asked.request == CommandLineRequest::Version) {
    std::printf("tolvane-editor %s\n", TOLVANE_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Qt takes its own options (-platform, -style, ...) out of argv; what is left is the editor's.
  QApplication application(argc, argv);
  QApplication::setApplicationName("tolvane-editor");
  QApplication::setOrganizationName("tolvane-editor");
  QGuiApplication::setDesktopFileName("tolvane-editor");
  auto editor = std::make_unique<Editor>();
  QtPlatform platform(*editor);
  editor->platform = &platform;
  return runEditor(*editor, parseCommandLine(wordsAfterProgramName(argc, argv)).imagePath);
}
