#include "platform/posix/posix_processes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tolvane {

namespace {

// The program runs after the move to its working folder, so a path relative to the editor's own is made whole.
std::string fromHere(const std::string& path) {
  if (path.starts_with('/')) return path;
  char here[4096];
  return ::getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

}  // namespace

std::optional<std::string> PosixProcesses::findProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) return fromHere(name);
  // As execvp looks: each folder of PATH in turn, an empty entry meaning the current folder.
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (runnable(candidate)) return fromHere(candidate);
    start = end + 1;
  }
  return std::nullopt;
}

bool PosixProcesses::runnable(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

ProgramStart PosixProcesses::start(const std::string& path, const std::string& name,
                                   const std::vector<std::string>& words, const std::string& folder) {
  std::vector<char*> argv{const_cast<char*>(name.c_str())};
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The program reads nothing of the editor's input, and works in its own folder.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // A session of its own: no signal meant for the editor's terminal or process group reaches it. The signals
  // the editor ignores (a write past the size limit, a closed pipe) are the program's own to handle again.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  int error = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return ProgramStart{0, error};
  return ProgramStart{int64_t(child), 0};
}

std::optional<ProgramEnd> PosixProcesses::ended(int64_t processId) {
  int status = 0;
  pid_t answer;
  do answer = ::waitpid(pid_t(processId), &status, WNOHANG);
  while (answer < 0 && errno == EINTR);
  if (answer == 0) return std::nullopt;
  if (answer < 0) return ProgramEnd{};  // not (or no longer) this process's child: nothing left to wait for
  if (WIFSIGNALED(status)) return ProgramEnd{0, WTERMSIG(status)};
  return ProgramEnd{WIFEXITED(status) ? WEXITSTATUS(status) : 0, 0};
}

bool PosixProcesses::running(int64_t processId) {
  // A process of another user answers "not permitted": it is running all the same.
  return processId > 0 && (::kill(pid_t(processId), 0) == 0 || errno == EPERM);
}

std::string userRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && runtime[0] == '/' ? runtime : "";
}

}  // namespace tolvane
