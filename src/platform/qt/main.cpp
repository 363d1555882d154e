// tolvane-editor [IMAGE]: the editor on the image given, or on the one chosen in "Open File".
#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#ifdef TOLVANE_SCRIPTING
#include "platform/qt/scripts_menu.h"
#endif
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_processes.h"
#include "shell/level/play_test.h"
#include "shell/session/recovery.h"
#include "shell/start_up.h"

using namespace tolvane;

namespace {

std::vector<std::string> wordsAfterProgramName(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

// Prints the usage or the version; the exit code, or nothing when the command line asks to edit.
std::optional<int> answered(const CommandLine& asked) {
  if (asked.request == CommandLineRequest::Edit) return std::nullopt;
  if (asked.request == CommandLineRequest::Help)
    std::fputs(editorUsage().c_str(), stdout);
  else
    std::printf("tolvane-editor %s\n", TOLVANE_VERSION);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer before any window system is needed.
  CommandLine asked = parseCommandLine(wordsAfterProgramName(argc, argv));
  if (auto code = answered(asked)) return *code;
  reportFileSizeLimitAsFailedWrites();
  // Qt would take words that look like its options (-reverse, -style) out of the path: it sees only the words
  // before "--", and each of them must be one of its options.
  std::vector<char*> qtWords{argv[0]};
  for (std::string& option : asked.windowSystemOptions) qtWords.push_back(option.data());
  int qtCount = int(qtWords.size());
  qtWords.push_back(nullptr);
  QApplication application(qtCount, qtWords.data());
  if (qtCount > 1) {
    std::fprintf(stderr, "tolvane-editor: '%s' is not an option of Qt; the words before \"--\" are Qt's options "
                         "and the image's path follows it (try: tolvane-editor --help)\n", qtWords[1]);
    return 2;
  }
  QApplication::setApplicationName("tolvane-editor");
  QApplication::setOrganizationName("tolvane-editor");
  QGuiApplication::setDesktopFileName("tolvane-editor");
  auto editor = std::make_unique<Editor>();
  PosixFiles files;
  editor->files = &files;
  keepRecordsUnder(*editor, userStateFolder());
  PosixProcesses processes;
  editor->processes = &processes;
  editor->playTests.folder = playFolderIn(userRuntimeFolder(), userStateFolder());
  QtPlatform platform(*editor);
  editor->platform = &platform;
#ifdef TOLVANE_SCRIPTING
  std::string data = userDataFolder();
  ScriptsMenu scripts(*editor, platform, data.empty() ? std::string() : data + "/tolvane-editor/scripts");
#endif
  return runEditor(*editor, asked.imagePath);
}
