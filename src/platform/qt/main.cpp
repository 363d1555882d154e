// tolvane-editor [IMAGE]: the editor on the image given, or on the one chosen in "Open File".
#include <QApplication>
#include <memory>
#include <string>

#include "platform/qt/qt_platform.h"
#include "shell/start_up.h"

using namespace tolvane;

int main(int argc, char** argv) {
  // Qt takes its own options (-platform, -style, ...) out of argv; what is left is the editor's.
  QApplication application(argc, argv);
  QApplication::setApplicationName("tolvane-editor");
  QApplication::setOrganizationName("tolvane-editor");
  QGuiApplication::setDesktopFileName("tolvane-editor");
  auto editor = std::make_unique<Editor>();
  QtPlatform platform(*editor);
  editor->platform = &platform;
  // The shell has split the command line already: the path is the first argument exactly as given.
  std::string argument = argc > 1 ? std::string(argv[1]) : std::string();
  return runEditor(*editor, argument);
}
