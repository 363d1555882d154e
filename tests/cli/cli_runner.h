#pragma once
// Runs tolvane-cli as a user would and collects what it printed.
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
  bool crashed = false;
};

// How the program is started: its standard output sent to a file (e.g. /dev/full) instead of collected, and a
// limit on the size of every file it writes (RLIMIT_FSIZE, set in the child only).
struct CliConditions {
  QString standardOutputFile;
  std::optional<rlim_t> fileSizeLimit;
  int waitMilliseconds = 60000;  // a run still going then is ended and counted as crashed
};

inline CliResult runCli(const QStringList& arguments, const CliConditions& conditions = {}) {
  QProcess process;
  if (!conditions.standardOutputFile.isEmpty()) process.setStandardOutputFile(conditions.standardOutputFile);
  if (conditions.fileSizeLimit) {
    rlim_t limit = *conditions.fileSizeLimit;
    process.setChildProcessModifier([limit] {
      rlimit limited{limit, limit};
      setrlimit(RLIMIT_FSIZE, &limited);
    });
  }
  process.start(QStringLiteral(TOLVANE_CLI), arguments);
  bool finished = process.waitForFinished(conditions.waitMilliseconds);
  if (!finished) {
    process.kill();
    process.waitForFinished();
  }
  CliResult result;
  result.crashed = !finished || process.exitStatus() != QProcess::NormalExit;
  result.status = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

// Runs tolvane-cli with its words as bytes, as a shell hands them over (QProcess would pass them as UTF-8).
inline CliResult runCliWords(const std::vector<std::string>& words) {
  char outName[] = "/tmp/cli-out-XXXXXX", errName[] = "/tmp/cli-err-XXXXXX";
  int out = mkstemp(outName), err = mkstemp(errName);
  CliResult result;
  pid_t child = fork();
  if (child == 0) {
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(TOLVANE_CLI)};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(TOLVANE_CLI, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.crashed = !WIFEXITED(status);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto slurp = [](int descriptor) {
    std::string text;
    char buffer[4096];
    for (long got; (got = pread(descriptor, buffer, sizeof buffer, off_t(text.size()))) > 0;) text.append(buffer, size_t(got));
    close(descriptor);
    return text;
  };
  result.out = slurp(out);
  result.err = slurp(err);
  unlink(outName);
  unlink(errName);
  return result;
}

}  // namespace tolvane
