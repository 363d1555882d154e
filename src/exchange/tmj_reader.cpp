// Maps and tilesets in Tiled's JSON formats.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "exchange/tiled_map.h"

namespace tolvane {

namespace {

// Parses text whose root must be an object and gives nothing otherwise, with `what` opening the
// error line. The bytes are wrapped without a copy, so `text` has to stay alive through the parse.
// An array or other non-object root is valid JSON and gets its own message.
std::optional<QJsonObject> jsonObject(std::string_view text, const std::string& what, std::string& error) {
  QJsonParseError parse;
  QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size())), &parse);
  if (parse.error != QJsonParseError::NoError) {
    error = what + " is not valid JSON: " + parse.errorString().toStdString() + " (at byte " +
            std::to_string(parse.offset) + ")";
    return std::nullopt;
  }
  if (!document.isObject()) {
    error = what + " is not a JSON object";
    return std::nullopt;
  }
  return document.object();
}

// A missing field, a text such as "16" or a fraction such as 2.5 all read as 0, so callers can't
// tell them from a stored 0.
int intField(const QJsonObject& object, const char* name) { return object.value(QLatin1String(name)).toInt(); }
std::string textField(const QJsonObject& object, const char* name) {
  return object.value(QLatin1String(name)).toString().toStdString();
}

void readTilesetFields(const QJsonObject& object, TiledTileset& tileset) {
  tileset.name = textField(object, "name");
  tileset.tileWidth = intField(object, "tilewidth");
  tileset.tileHeight = intField(object, "tileheight");
  tileset.tileCount = intField(object, "tilecount");
  tileset.columns = intField(object, "columns");
}

// A property's value as text, whole numbers without a fraction.
std::string propertyText(const QJsonValue& value) {
  // The plain conversion of a double keeps six significant digits, so 1048576 would turn into
  // 1.04858e+06. Whole numbers therefore go through qint64 and give "1048576", while 2.5 stays
  // "2.5". The 1e15 bound keeps the cast within range and the number exact.
  if (value.isDouble()) {
    double number = value.toDouble();
    return (number == std::floor(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                     : QString::number(number))
        .toStdString();
  }
  if (value.isBool()) return value.toBool() ? "true" : "false";
  return value.toString().toStdString();
}

// Walks the parsed tree and fills the `map` it inherits from MapReading. The reading methods
// return false as soon as something fails, with `error` already set, and read() then gives
// nothing. `files` and `error` are held by reference and must outlive the reader.
class JsonMapReader : MapReading {
public:
  JsonMapReader(FileSystem& files, const std::string& folder, int columns, int rows, std::string& error)
      : MapReading{files, folder, columns, rows, error, {}} {}

  std::optional<TiledMap> read(const QJsonObject& root) {
    map.orientation = textField(root, "orientation");
    map.width = intField(root, "width");
    map.height = intField(root, "height");
    map.tileWidth = intField(root, "tilewidth");
    map.tileHeight = intField(root, "tileheight");
    map.infinite = root.value(QLatin1String("infinite")).toBool();
    // Must come after width, height and infinite are set and before any layer is read, since it
    // fixes `decodeLayers` from them.
    shapeRead();
    for (const QJsonValue& property : root.value(QLatin1String("properties")).toArray()) {
      QJsonObject fields = property.toObject();
      map.properties[textField(fields, "name")] = propertyText(fields.value(QLatin1String("value")));
    }
    for (const QJsonValue& value : root.value(QLatin1String("tilesets")).toArray())
      if (!readTileset(value.toObject())) return std::nullopt;
    if (!readLayers(root.value(QLatin1String("layers")).toArray())) return std::nullopt;
    // `map` is a member, so without the move it would be copied with all its gids. It leaves the
    // reader emptied, which makes read() good for one call.
    return std::move(map);
  }

private:
  bool readTileset(const QJsonObject& object) {
    TiledTileset tileset;
    // A negative or oversized first id is kept as 0, which the import refuses.
    qint64 firstGid = object.value(QLatin1String("firstgid")).toInteger();
    // The range is checked in 64 bits before narrowing: 4294967296 would otherwise wrap to 0 and
    // 4294967297 to 1, a plausible first id. A missing field also gives 0.
    tileset.firstGid = firstGid > 0 && firstGid <= qint64(UINT32_MAX) ? uint32_t(firstGid) : 0;
    std::string source = textField(object, "source");
    // With a source, the fields come from the external file, while the first gid set above stays
    // because it belongs to this map.
    if (source.empty())
      readTilesetFields(object, tileset);
    else if (!readExternalTileset(files, folder, source, tileset, error))
      return false;
    map.tilesets.push_back(tileset);
    return true;
  }

  // A list of layers, of the map or of a group.
  bool readLayers(const QJsonArray& layers) {
    for (const QJsonValue& value : layers) {
      QJsonObject layer = value.toObject();
      QString type = layer.value(QLatin1String("type")).toString();
      // A group's layers are added at the place where the group stands, so nested layers keep the
      // order of the file. Types other than group and tile layer are passed over without an error.
      if (type == QLatin1String("group") && !readLayers(layer.value(QLatin1String("layers")).toArray())) return false;
      if (type == QLatin1String("tilelayer") && !readTileLayer(layer)) return false;
    }
    return true;
  }

  bool readTileLayer(const QJsonObject& object) {
    TiledLayer layer;
    layer.name = textField(object, "name");
    // When the shape is not the expected one, the layer is still listed by name, with its gids
    // left empty.
    if (decodeLayers) {
      if (!layerFits(layer.name, intField(object, "width"), intField(object, "height"))) return false;
      std::string problem;
      if (!readData(object, layer.gids, problem)) {
        error = "layer '" + layer.name + "': " + problem;
        return false;
      }
    }
    map.tileLayers.push_back(std::move(layer));
    return true;
  }

  bool readData(const QJsonObject& object, std::vector<uint32_t>& gids, std::string& problem) {
    // Reached only with `decodeLayers` set, so the product is the cell count the caller asked for
    // and not an arbitrary size from the file.
    int cells = map.width * map.height;
    QJsonValue data = object.value(QLatin1String("data"));
    std::string encoding = textField(object, "encoding");
    if (encoding == "base64") {
      // Base64 is plain ASCII, so Latin-1 loses nothing. The byte array is a local because the
      // view passed on points into it.
      QByteArray text = data.toString().toLatin1();
      return decodeBase64Gids(std::string_view(text.constData(), size_t(text.size())),
                              textField(object, "compression"), cells, gids, problem);
    }
    // In JSON, a missing encoding and "csv" both mean an array of numbers, so both go on to the
    // code below.
    if (!encoding.empty() && encoding != "csv") {
      problem = "its data has the unknown encoding '" + encoding + "'";
      return false;
    }
    QJsonArray values = data.toArray();
    if (values.size() != cells) {
      problem = "its data holds " + std::to_string(values.size()) + " values, not the " + std::to_string(cells) +
                " of the map's cells";
      return false;
    }
    gids.assign(size_t(cells), 0);
    for (int i = 0; i < cells; ++i) {
      // Anything that is not a number becomes -1 and fails the same test as a negative. The range
      // and fraction checks come before the cast, which is undefined for a double outside
      // uint32_t. Gids with flip bits pass: 2147483649 is tile 1 with the top bit set, and a
      // double holds it exactly.
      double gid = values[i].toDouble(-1);
      if (gid < 0 || gid > 4294967295.0 || gid != std::floor(gid)) {
        problem = "value " + std::to_string(i + 1) + " of its data is not a tile id";
        return false;
      }
      gids[size_t(i)] = uint32_t(gid);
    }
    return true;
  }

};

}  // namespace

std::optional<TiledMap> readJsonMap(FileSystem& files, std::string_view text, const std::string& folder, int columns,
                                    int rows, std::string& error) {
  auto root = jsonObject(text, "the map", error);
  if (!root) return std::nullopt;
  // A tileset file is a valid JSON object too, so the root's type has to be tested before its
  // fields are taken for a map's.
  if (textField(*root, "type") != "map") {
    error = "the file is not a Tiled map (its type is not \"map\")";
    return std::nullopt;
  }
  return JsonMapReader(files, folder, columns, rows, error).read(*root);
}

// On a parse failure `tileset` is left untouched. On success the five descriptive fields are
// overwritten, with 0 or "" for those the file lacks.
bool readJsonTileset(std::string_view text, TiledTileset& tileset, std::string& error) {
  auto root = jsonObject(text, "the tileset", error);
  if (!root) return false;
  readTilesetFields(*root, tileset);
  return true;
}

}  // namespace tolvane
