#include "exchange/tiled_map.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvane {

namespace {

// Both formats are told apart by their first character ('<' or '{'), whatever the file is called; a UTF-8 byte
// order mark may come first.
char firstCharacter(const QByteArray& text) {
  QByteArray start = text.left(64).trimmed();
  if (start.startsWith("\xEF\xBB\xBF")) start = start.mid(3).trimmed();
  return start.isEmpty() ? '\0' : start[0];
}

std::optional<QByteArray> readWhole(const QString& path, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
    return std::nullopt;
  }
  QByteArray text = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<TiledMap> readTiledMap(const QString& path, int columns, int rows, QString& error) {
  auto text = readWhole(path, error);
  if (!text) return std::nullopt;
  QString folder = QFileInfo(path).absolutePath();
  char first = firstCharacter(*text);
  if (first == '<') return readTmxMap(*text, folder, columns, rows, error);
  if (first == '{') return readJsonMap(*text, folder, columns, rows, error);
  error = QStringLiteral("'%1' is not a Tiled map (neither TMX nor JSON)").arg(path);
  return std::nullopt;
}

bool readExternalTileset(const QString& folder, const QString& source, TiledTileset& tileset, QString& error) {
  QString path = QDir(folder).filePath(source);
  QString problem;
  auto text = readWhole(path, problem);
  bool ok = text && (firstCharacter(*text) == '<' ? readTsxTileset(*text, tileset, problem)
                                                  : readJsonTileset(*text, tileset, problem));
  if (!ok) error = QStringLiteral("tileset '%1': %2").arg(source, problem);
  return ok;
}

}  // namespace tolvane
