// Maps and tilesets in Tiled's XML formats (TMX, TSX).
#include <QXmlStreamReader>

#include "exchange/tiled_map.h"

namespace tolvane {

namespace {

int intAttribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QLatin1String(name)).toInt();
}

QString textAttribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QLatin1String(name)).toString();
}

// The attributes of a <tileset> element that say what its tiles are.
void readTilesetAttributes(const QXmlStreamReader& xml, TiledTileset& tileset) {
  tileset.name = textAttribute(xml, "name");
  tileset.tileWidth = intAttribute(xml, "tilewidth");
  tileset.tileHeight = intAttribute(xml, "tileheight");
  tileset.tileCount = intAttribute(xml, "tilecount");
  tileset.columns = intAttribute(xml, "columns");
}

QString xmlError(const QXmlStreamReader& xml, const QString& what) {
  return QStringLiteral("%1 is not valid XML: %2 (line %3)").arg(what, xml.errorString()).arg(xml.lineNumber());
}

class TmxReader : MapReading {
public:
  TmxReader(const QByteArray& text, const QString& folder, int columns, int rows, QString& error)
      : MapReading{folder, columns, rows, error, {}}, xml_(text) {}

  std::optional<TiledMap> read() {
    if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("map")) {
      if (!xml_.hasError()) error = QStringLiteral("the file is not a Tiled map (no <map> element)");
      return fail();
    }
    map.orientation = textAttribute(xml_, "orientation");
    map.width = intAttribute(xml_, "width");
    map.height = intAttribute(xml_, "height");
    map.tileWidth = intAttribute(xml_, "tilewidth");
    map.tileHeight = intAttribute(xml_, "tileheight");
    map.infinite = intAttribute(xml_, "infinite") != 0;
    shapeRead();
    if (!readChildren(0)) return fail();
    return std::move(map);
  }

private:
  std::optional<TiledMap> fail() {
    if (xml_.hasError() && error.isEmpty()) error = xmlError(xml_, QStringLiteral("the map"));
    return std::nullopt;
  }

  // Far deeper than any map nests its groups; a hostile file nesting them without end would exhaust the stack.
  static constexpr int MaxGroupDepth = 256;

  // The children of <map> (depth 0) or of a <group> inside it.
  bool readChildren(int depth) {
    if (depth > MaxGroupDepth) {
      error = QStringLiteral("the map nests its groups more than %1 deep").arg(MaxGroupDepth);
      return false;
    }
    bool top = depth == 0;
    while (xml_.readNextStartElement()) {
      QStringView name = xml_.name();
      bool ok = true;
      if (name == QLatin1String("properties") && top)
        readProperties();
      else if (name == QLatin1String("tileset"))
        ok = readTileset();
      else if (name == QLatin1String("layer"))
        ok = readLayer();
      else if (name == QLatin1String("group"))
        ok = readChildren(depth + 1);
      else
        xml_.skipCurrentElement();
      if (!ok) return false;
    }
    return !xml_.hasError();
  }

  void readProperties() {
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("property")) {
        xml_.skipCurrentElement();
        continue;
      }
      QString name = textAttribute(xml_, "name");
      bool inAttribute = xml_.attributes().hasAttribute(QLatin1String("value"));
      QString value = textAttribute(xml_, "value");
      // A multi-line text property keeps its value as the element's text.
      QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
      map.properties.insert(name, inAttribute ? value : text);
    }
  }

  bool readTileset() {
    TiledTileset tileset;
    tileset.firstGid = xml_.attributes().value(QLatin1String("firstgid")).toUInt();
    QString source = textAttribute(xml_, "source");
    if (source.isEmpty()) readTilesetAttributes(xml_, tileset);
    xml_.skipCurrentElement();
    if (!source.isEmpty() && !readExternalTileset(folder, source, tileset, error)) return false;
    map.tilesets.push_back(tileset);
    return !xml_.hasError();
  }

  bool readLayer() {
    TiledLayer layer;
    layer.name = textAttribute(xml_, "name");
    int width = intAttribute(xml_, "width"), height = intAttribute(xml_, "height");
    bool read = false;
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("data") || !decodeLayers) {
        xml_.skipCurrentElement();
        continue;
      }
      if (!layerFits(layer.name, width, height) || !readData(layer)) return false;
      read = true;
    }
    if (xml_.hasError()) return false;
    // A layer of the map's shape without data would leave its cells unknown.
    if (decodeLayers && !read) {
      error = QStringLiteral("layer '%1': it holds no data").arg(layer.name);
      return false;
    }
    map.tileLayers.push_back(std::move(layer));
    return true;
  }

  bool readData(TiledLayer& layer) {
    QString encoding = textAttribute(xml_, "encoding"), compression = textAttribute(xml_, "compression");
    int cells = map.width * map.height;
    QString problem;
    bool ok = false;
    if (encoding.isEmpty()) {
      ok = readTileElements(layer, cells, problem);
    } else {
      QByteArray text = xml_.readElementText(QXmlStreamReader::SkipChildElements).toUtf8();
      if (encoding == QLatin1String("csv"))
        ok = decodeCsvGids(text, cells, layer.gids, problem);
      else if (encoding == QLatin1String("base64"))
        ok = decodeBase64Gids(text, compression, cells, layer.gids, problem);
      else
        problem = QStringLiteral("its data has the unknown encoding '%1'").arg(encoding);
    }
    if (xml_.hasError()) return false;
    if (!ok) error = QStringLiteral("layer '%1': %2").arg(layer.name, problem);
    return ok;
  }

  // The deprecated form of layer data: one <tile gid="..."/> element a cell.
  bool readTileElements(TiledLayer& layer, int cells, QString& problem) {
    layer.gids.clear();
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("tile") && int(layer.gids.size()) <= cells)
        layer.gids.push_back(xml_.attributes().value(QLatin1String("gid")).toUInt());
      xml_.skipCurrentElement();
    }
    if (int(layer.gids.size()) == cells) return true;
    problem = QStringLiteral("its data holds %1 tiles, not the %2 of the map's cells")
                  .arg(int(layer.gids.size()) > cells ? QStringLiteral("more") : QString::number(layer.gids.size()))
                  .arg(cells);
    return false;
  }

  QXmlStreamReader xml_;
};

}  // namespace

std::optional<TiledMap> readTmxMap(const QByteArray& text, const QString& folder, int columns, int rows,
                                   QString& error) {
  return TmxReader(text, folder, columns, rows, error).read();
}

bool readTsxTileset(const QByteArray& text, TiledTileset& tileset, QString& error) {
  QXmlStreamReader xml(text);
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("tileset")) {
    error = xml.hasError() ? xmlError(xml, QStringLiteral("the tileset")) : QStringLiteral("it holds no <tileset>");
    return false;
  }
  readTilesetAttributes(xml, tileset);
  return true;
}

}  // namespace tolvane
