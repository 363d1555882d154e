#pragma once
// Processes for tests that need no real program: records every start and answers from what the test set, so
// that a test decides when a program ends and how.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rom/processes.h"

namespace tolvane {

class RecordingProcesses final : public Processes {
public:
  struct Started {
    std::string path;
    std::string name;
    std::vector<std::string> words;
    std::string folder;
    bool operator==(const Started&) const = default;
  };
  std::vector<Started> started;
  std::set<std::string> programs;        // the files that may be run; a name without a slash is looked up as "/bin/NAME"
  int startError = 0;                    // what the next starts fail with (0: they start)
  std::map<int64_t, ProgramEnd> endings; // the programs that have ended, and how
  int64_t nextProcess = 4100;

  std::optional<std::string> findProgram(const std::string& name) override {
    std::string path = name.find('/') == std::string::npos ? "/bin/" + name : name;
    if (name.find('/') == std::string::npos && !programs.count(path)) return std::nullopt;
    return path;
  }
  bool runnable(const std::string& path) override { return programs.count(path) > 0; }
  ProgramStart start(const std::string& path, const std::string& name, const std::vector<std::string>& words,
                     const std::string& folder) override {
    if (startError) return ProgramStart{0, startError};
    started.push_back({path, name, words, folder});
    return ProgramStart{nextProcess++, 0};
  }
  std::set<int64_t> others;  // processes that run, not started by this one
  bool running(int64_t process) override {
    return others.count(process) || (process >= 4100 && process < nextProcess && !endings.count(process));
  }
  std::optional<ProgramEnd> ended(int64_t process) override {
    auto found = endings.find(process);
    return found == endings.end() ? std::nullopt : std::optional<ProgramEnd>(found->second);
  }
};

}  // namespace tolvane
