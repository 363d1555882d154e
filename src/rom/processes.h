#pragma once
// What the editor asks of the operating system to start another program, beside FileSystem and like it handed
// in: the play-test starts the user's emulator through it. The POSIX implementation lies in src/platform/posix;
// the tests hand in a fake that records what it was asked to start. A Windows implementation fills the same
// calls with SearchPathW, CreateProcessW (DETACHED_PROCESS, the words quoted for the command line) and
// GetExitCodeProcess.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// A started program, or the system's reason (an errno value) why it was not started.
struct ProgramStart {
  int64_t processId = 0;
  int error = 0;
};

// How a program that this process started has ended: with an exit status, or by a signal.
struct ProgramEnd {
  int exitStatus = 0;
  int signal = 0;  // 0 when the program exited
};

class Processes {
public:
  virtual ~Processes() = default;
  // The file a program name stands for: a name with a slash in it as it stands, any other the first file of
  // that name in the folders of PATH that the user may run; nothing when there is none.
  virtual std::optional<std::string> findProgram(const std::string& name) = 0;
  // Whether path names a regular file (links followed) that the user may run.
  virtual bool runnable(const std::string& path) = 0;
  // Starts the program at path with the words as its arguments (argv[1] on), argv[0] being `name`, in the
  // working folder, never through a shell: a child that the caller does not wait for, in a session of its own
  // (so it keeps running when the editor ends), reading nothing from the editor's input.
  virtual ProgramStart start(const std::string& path, const std::string& name,
                             const std::vector<std::string>& words, const std::string& folder) = 0;
  // How the started program stands now, without waiting: nothing while it runs; its end once it has ended
  // (also for a process that is no longer this one's child to ask about).
  virtual std::optional<ProgramEnd> ended(int64_t processId) = 0;
  // Whether a process of that id is running now (any process, not only this one's children).
  virtual bool running(int64_t processId) = 0;
};

}  // namespace tolvane
