// How the command line names things as the editor does: a level by its number or by its name in the Level menu
// (world, caves, level1 to level8, final, in any case), a room in decimal or 0x-hexadecimal, with a hint where
// the text looks meant the other way; and the files a verb writes, by their suffix and in its "wrote" line.
#include <QRegularExpression>

#include <cstdio>

#include "cli_options.h"
#include "rom/level_names.h"

namespace tolvane {

namespace {

QString hexRoom(int room) {
  return QStringLiteral("0x") + QString::number(room, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

}  // namespace

std::optional<CliNumber> parseCliLevel(const QString& text) {
  if (std::optional<int> level = levelFromName(text.toStdString())) return CliNumber{*level, text};
  cliError(QStringLiteral("LEVEL must be a number from 0 to %1 (decimal or 0x-hexadecimal) or a name: world, caves, "
                          "level1 to level8, final (in any case), not '%2'")
               .arg(LevelCount - 1)
               .arg(text));
  return std::nullopt;
}

std::optional<CliNumber> parseCliRoom(const QString& text, const char* name) {
  // "7A" or "ff": hexadecimal digits without the prefix that says so.
  static const QRegularExpression hexWithoutPrefix(QStringLiteral("^[0-9]?[A-Fa-f][0-9A-Fa-f]?$|^[A-Fa-f][0-9]$"));
  if (hexWithoutPrefix.match(text).hasMatch()) {
    cliError(QStringLiteral("%1 must be a number from 0 to 255 (decimal or 0x-hexadecimal), not '%2'; for room "
                            "0x%2 write 0x%2")
                 .arg(QLatin1String(name), text));
    return std::nullopt;
  }
  return parseCliNumber(text, 0, 255, name);
}

QString roomLabel(const CliNumber& room) { return QStringLiteral("room ") + hexRoom(room.value); }

QString decimalRoomHint(const CliNumber& room) {
  if (room.typed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || room.value < 10) return {};
  return QStringLiteral(" ('%1' is read as decimal: for room 0x%1 write 0x%1)").arg(room.typed);
}

void printWrote(const QString& path, const QString& what) {
  std::printf("wrote %s (%s)\n", path.toLocal8Bit().constData(),
              what.toLocal8Bit().constData());
}

bool outputSuffixWritten(const QString& out, const QStringList& suffixes) {
  for (const QString& suffix : suffixes)
    if (out.endsWith(suffix, Qt::CaseInsensitive)) return true;
  cliError(QStringLiteral("'%1' must end in %2: that is the format written").arg(out, suffixes.join(QStringLiteral(" or "))));
  return false;
}

}  // namespace tolvane
