#pragma once
// Runs tolvane-cli as a user would and collects what it printed.
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <optional>
#include <string>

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
  process.waitForFinished(60000);
  CliResult result;
  result.crashed = process.exitStatus() != QProcess::NormalExit;
  result.status = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

}  // namespace tolvane
