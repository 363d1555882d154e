/*
 * Parses the verbs' bounded numbers and writes their one-line errors on stderr; parseCliNumber
 * reports a bad number itself, so its caller only has to stop.
 */
#include "cli_arguments.h"

#include <cctype>
#include <cstdio>

void cliError(const QString& message) {
  std::fprintf(stderr, "tolvane-cli: %s\n", message.toLocal8Bit().constData());
}

int cliUsage(const char* usage) {
  cliError(QStringLiteral("usage: tolvane-cli %1").arg(QString::fromLatin1(usage)));
  return 2;
}

std::optional<int> parseCliNumber(const QString& text, int low, int high, const char* name) {
  bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
  QString digits = hex ? text.mid(2) : text;
  // Eight digits fit a qlonglong in either base, so the range check sees the true value; testing
  // each digit also keeps out signs and spaces.
  bool ok = !digits.isEmpty() && digits.size() <= 8;
  for (QChar c : digits) ok = ok && (hex ? isxdigit(c.toLatin1()) != 0 : c.isDigit());
  qlonglong value = ok ? digits.toLongLong(&ok, hex ? 16 : 10) : 0;
  if (!ok || value < low || value > high) {
    cliError(QStringLiteral("%1 must be a number from %2 to %3 (decimal or 0x-hexadecimal), not '%4'")
                 .arg(QString::fromLatin1(name)).arg(low).arg(high).arg(text));
    return std::nullopt;
  }
  return int(value);
}
