#pragma once
// Runs tolvane-cli as a user would and collects what it printed.
#include <QProcess>
#include <QStringList>

#include <string>

namespace tolvane {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
  bool crashed = false;
};

inline CliResult runCli(const QStringList& arguments) {
  QProcess process;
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
