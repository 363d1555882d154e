#pragma once
// Starting the play-test's program through posix_spawn: the only code of the project that starts processes.
#include <string>

#include "rom/processes.h"

namespace tolvane {

class PosixProcesses final : public Processes {
public:
  std::optional<std::string> findProgram(const std::string& name) override;
  bool runnable(const std::string& path) override;
  ProgramStart start(const std::string& path, const std::string& name, const std::vector<std::string>& words,
                     const std::string& folder) override;
  std::optional<ProgramEnd> ended(int64_t processId) override;
  bool running(int64_t processId) override;
};

// The folder for the user's files that live as long as the login ($XDG_RUNTIME_DIR); empty when it is not set
// to an absolute path.
std::string userRuntimeFolder();

}  // namespace tolvane
