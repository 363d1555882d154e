#pragma once
// The processor time another process has spent, as Linux accounts it: the run time of each of its threads from
// /proc/PID/task/*/schedstat (nanoseconds), and its user and system time from /proc/PID/stat (clock ticks, its
// ended threads included). What a benchmark that drives a program from outside reads before and after.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tolvane::bench {

struct ProcessCpu {
  double threadsSeconds = 0;  // the live threads' run time, to the nanosecond
  double statSeconds = 0;     // user and system time, to the clock tick
};

inline ProcessCpu processCpu(int pid) {
  ProcessCpu cpu;
  std::string base = "/proc/" + std::to_string(pid);
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(base + "/task", error)) {
    unsigned long long runNanoseconds = 0;
    if (std::ifstream(task.path() / "schedstat") >> runNanoseconds) cpu.threadsSeconds += double(runNanoseconds) * 1e-9;
  }
  std::ifstream stat(base + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command's name (in brackets, which may hold spaces): state is field 3, utime 14, stime 15.
  size_t end = line.rfind(')');
  if (end == std::string::npos) return cpu;
  std::istringstream fields(line.substr(end + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::stoull(field);
    if (number == 15) system = std::stoull(field);
  }
  cpu.statSeconds = double(user + system) / double(sysconf(_SC_CLK_TCK));
  return cpu;
}

}  // namespace tolvane::bench
