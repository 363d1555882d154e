// Maps and tilesets in Tiled's JSON formats.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "exchange/tiled_map.h"

namespace tolvane {

namespace {

std::optional<QJsonObject> jsonObject(const QByteArray& text, const QString& what, QString& error) {
  QJsonParseError parse;
  QJsonDocument document = QJsonDocument::fromJson(text, &parse);
  if (parse.error != QJsonParseError::NoError) {
    error = QStringLiteral("%1 is not valid JSON: %2 (at byte %3)").arg(what, parse.errorString()).arg(parse.offset);
    return std::nullopt;
  }
  if (!document.isObject()) {
    error = QStringLiteral("%1 is not a JSON object").arg(what);
    return std::nullopt;
  }
  return document.object();
}

int intField(const QJsonObject& object, const char* name) { return object.value(QLatin1String(name)).toInt(); }

void readTilesetFields(const QJsonObject& object, TiledTileset& tileset) {
  tileset.name = object.value(QLatin1String("name")).toString();
  tileset.tileWidth = intField(object, "tilewidth");
  tileset.tileHeight = intField(object, "tileheight");
  tileset.tileCount = intField(object, "tilecount");
  tileset.columns = intField(object, "columns");
}

// A property's value as text, whole numbers without a fraction.
QString propertyText(const QJsonValue& value) {
  if (value.isDouble()) {
    double number = value.toDouble();
    return number == std::floor(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                    : QString::number(number);
  }
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return value.toString();
}

class JsonMapReader : MapReading {
public:
  JsonMapReader(const QString& folder, int columns, int rows, QString& error)
      : MapReading{folder, columns, rows, error, {}} {}

  std::optional<TiledMap> read(const QJsonObject& root) {
    map.orientation = root.value(QLatin1String("orientation")).toString();
    map.width = intField(root, "width");
    map.height = intField(root, "height");
    map.tileWidth = intField(root, "tilewidth");
    map.tileHeight = intField(root, "tileheight");
    map.infinite = root.value(QLatin1String("infinite")).toBool();
    shapeRead();
    for (const QJsonValue& property : root.value(QLatin1String("properties")).toArray()) {
      QJsonObject fields = property.toObject();
      map.properties.insert(fields.value(QLatin1String("name")).toString(),
                             propertyText(fields.value(QLatin1String("value"))));
    }
    for (const QJsonValue& value : root.value(QLatin1String("tilesets")).toArray())
      if (!readTileset(value.toObject())) return std::nullopt;
    if (!readLayers(root.value(QLatin1String("layers")).toArray())) return std::nullopt;
    return std::move(map);
  }

private:
  bool readTileset(const QJsonObject& object) {
    TiledTileset tileset;
    // A negative or oversized first id is kept as 0, which the import refuses.
    qint64 firstGid = object.value(QLatin1String("firstgid")).toInteger();
    tileset.firstGid = firstGid > 0 && firstGid <= qint64(UINT32_MAX) ? uint32_t(firstGid) : 0;
    QString source = object.value(QLatin1String("source")).toString();
    if (source.isEmpty())
      readTilesetFields(object, tileset);
    else if (!readExternalTileset(folder, source, tileset, error))
      return false;
    map.tilesets.push_back(tileset);
    return true;
  }

  // A list of layers, of the map or of a group.
  bool readLayers(const QJsonArray& layers) {
    for (const QJsonValue& value : layers) {
      QJsonObject layer = value.toObject();
      QString type = layer.value(QLatin1String("type")).toString();
      if (type == QLatin1String("group") && !readLayers(layer.value(QLatin1String("layers")).toArray())) return false;
      if (type == QLatin1String("tilelayer") && !readTileLayer(layer)) return false;
    }
    return true;
  }

  bool readTileLayer(const QJsonObject& object) {
    TiledLayer layer;
    layer.name = object.value(QLatin1String("name")).toString();
    if (decodeLayers) {
      if (!layerFits(layer.name, intField(object, "width"), intField(object, "height"))) return false;
      QString problem;
      if (!readData(object, layer.gids, problem)) {
        error = QStringLiteral("layer '%1': %2").arg(layer.name, problem);
        return false;
      }
    }
    map.tileLayers.push_back(std::move(layer));
    return true;
  }

  bool readData(const QJsonObject& object, std::vector<uint32_t>& gids, QString& problem) {
    int cells = map.width * map.height;
    QJsonValue data = object.value(QLatin1String("data"));
    QString encoding = object.value(QLatin1String("encoding")).toString();
    if (encoding == QLatin1String("base64"))
      return decodeBase64Gids(data.toString().toLatin1(), object.value(QLatin1String("compression")).toString(),
                              cells, gids, problem);
    if (!encoding.isEmpty() && encoding != QLatin1String("csv")) {
      problem = QStringLiteral("its data has the unknown encoding '%1'").arg(encoding);
      return false;
    }
    QJsonArray values = data.toArray();
    if (values.size() != cells) {
      problem = QStringLiteral("its data holds %1 values, not the %2 of the map's cells").arg(values.size()).arg(cells);
      return false;
    }
    gids.assign(size_t(cells), 0);
    for (int i = 0; i < cells; ++i) {
      double gid = values[i].toDouble(-1);
      if (gid < 0 || gid > 4294967295.0 || gid != std::floor(gid)) {
        problem = QStringLiteral("value %1 of its data is not a tile id").arg(i + 1);
        return false;
      }
      gids[size_t(i)] = uint32_t(gid);
    }
    return true;
  }

};

}  // namespace

std::optional<TiledMap> readJsonMap(const QByteArray& text, const QString& folder, int columns, int rows,
                                    QString& error) {
  auto root = jsonObject(text, QStringLiteral("the map"), error);
  if (!root) return std::nullopt;
  if (root->value(QLatin1String("type")).toString() != QLatin1String("map")) {
    error = QStringLiteral("the file is not a Tiled map (its type is not \"map\")");
    return std::nullopt;
  }
  return JsonMapReader(folder, columns, rows, error).read(*root);
}

bool readJsonTileset(const QByteArray& text, TiledTileset& tileset, QString& error) {
  auto root = jsonObject(text, QStringLiteral("the tileset"), error);
  if (!root) return false;
  readTilesetFields(*root, tileset);
  return true;
}

}  // namespace tolvane
