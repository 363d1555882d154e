// Maps and tilesets in Tiled's XML formats (TMX, TSX).
#include <QXmlStreamReader>

#include "exchange/tiled_map.h"

namespace tolvane {

namespace {

// A missing attribute or one that is not a whole number reads as 0, as in the JSON reader.
int intAttribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QLatin1String(name)).toInt();
}

std::string textAttribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QLatin1String(name)).toString().toStdString();
}

// The attributes of a <tileset> element that say what its tiles are.
void readTilesetAttributes(const QXmlStreamReader& xml, TiledTileset& tileset) {
  tileset.name = textAttribute(xml, "name");
  tileset.tileWidth = intAttribute(xml, "tilewidth");
  tileset.tileHeight = intAttribute(xml, "tileheight");
  tileset.tileCount = intAttribute(xml, "tilecount");
  tileset.columns = intAttribute(xml, "columns");
}

std::string xmlError(const QXmlStreamReader& xml, const std::string& what) {
  return what + " is not valid XML: " + xml.errorString().toStdString() + " (line " +
         std::to_string(xml.lineNumber()) + ")";
}

// The text as the XML reader takes it, without a copy (the text outlives the reader).
QByteArray xmlText(std::string_view text) { return QByteArray::fromRawData(text.data(), qsizetype(text.size())); }

// Reads the map in one forward pass. The methods share the cursor of `xml_`: each is entered on
// the start tag of its element and, when it succeeds, leaves the cursor on the matching end tag. A
// method that stopped earlier would make its caller's loop take the remaining children for its
// own.
class TmxReader : MapReading {
public:
  TmxReader(FileSystem& files, std::string_view text, const std::string& folder, int columns, int rows,
            std::string& error)
      : MapReading{files, folder, columns, rows, error, {}}, xml_(xmlText(text)) {}

  std::optional<TiledMap> read() {
    if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("map")) {
      // If the XML itself is broken, the message is left to fail(), which adds the line number.
      if (!xml_.hasError()) error = "the file is not a Tiled map (no <map> element)";
      return fail();
    }
    map.orientation = textAttribute(xml_, "orientation");
    map.width = intAttribute(xml_, "width");
    map.height = intAttribute(xml_, "height");
    map.tileWidth = intAttribute(xml_, "tilewidth");
    map.tileHeight = intAttribute(xml_, "tileheight");
    map.infinite = intAttribute(xml_, "infinite") != 0;
    // The children are read in the same pass, so the decision to decode layers has to be made
    // here, from the attributes of <map> alone.
    shapeRead();
    if (!readChildren(0)) return fail();
    return std::move(map);
  }

private:
  std::optional<TiledMap> fail() {
    // A message set by a more specific check is kept, and the XML error is used only when `error`
    // is still empty. Methods that stop on broken XML therefore return false without writing
    // anything.
    if (xml_.hasError() && error.empty()) error = xmlError(xml_, "the map");
    return std::nullopt;
  }

  // Far deeper than any map nests its groups; a hostile file nesting them without end would exhaust the stack.
  static constexpr int MaxGroupDepth = 256;

  // The children of <map> (depth 0) or of a <group> inside it.
  bool readChildren(int depth) {
    // <map> is depth 0 and each group adds one, so 256 nested groups are read and the 257th is
    // refused.
    if (depth > MaxGroupDepth) {
      error = "the map nests its groups more than " + std::to_string(MaxGroupDepth) + " deep";
      return false;
    }
    // Groups can have properties of their own. Reading those into `map.properties` would overwrite
    // map properties of the same name, so below the top they are skipped.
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
    // The loop ends the same way at the closing tag and at an XML error, so a file cut short is
    // told apart only here.
    return !xml_.hasError();
  }

  void readProperties() {
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("property")) {
        xml_.skipCurrentElement();
        continue;
      }
      std::string name = textAttribute(xml_, "name");
      // Presence is tested apart from the value because value="" is a valid empty text. The
      // attributes must be read before readElementText, which moves the cursor past them.
      bool inAttribute = xml_.attributes().hasAttribute(QLatin1String("value"));
      std::string value = textAttribute(xml_, "value");
      // A multi-line text property keeps its value as the element's text.
      std::string text = xml_.readElementText(QXmlStreamReader::SkipChildElements).toStdString();
      map.properties[name] = inAttribute ? value : text;
    }
  }

  bool readTileset() {
    TiledTileset tileset;
    // A missing, negative or oversized id fails the conversion and gives 0, the same result as in
    // the JSON reader.
    tileset.firstGid = xml_.attributes().value(QLatin1String("firstgid")).toUInt();
    std::string source = textAttribute(xml_, "source");
    if (source.empty()) readTilesetAttributes(xml_, tileset);
    // Moves to the end tag past children such as <image>, which are not needed. It comes after the
    // attributes are read, since they are gone once the cursor moves.
    xml_.skipCurrentElement();
    if (!source.empty() && !readExternalTileset(files, folder, source, tileset, error)) return false;
    map.tilesets.push_back(tileset);
    return !xml_.hasError();
  }

  bool readLayer() {
    TiledLayer layer;
    layer.name = textAttribute(xml_, "name");
    // Taken here because the cursor has left the <layer> tag by the time its <data> child is
    // found.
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
    // Checked before the test for missing data, so that a file cut off inside a layer is reported
    // as broken XML and not as a layer without data.
    if (xml_.hasError()) return false;
    // A layer of the map's shape without data would leave its cells unknown.
    if (decodeLayers && !read) {
      error = "layer '" + layer.name + "': it holds no data";
      return false;
    }
    map.tileLayers.push_back(std::move(layer));
    return true;
  }

  // Entered on the <data> tag. The reason for a failure is gathered in `problem` and gets the
  // layer's name in front at the end.
  bool readData(TiledLayer& layer) {
    std::string encoding = textAttribute(xml_, "encoding"), compression = textAttribute(xml_, "compression");
    int cells = map.width * map.height;
    std::string problem;
    bool ok = false;
    if (encoding.empty()) {
      ok = readTileElements(layer, cells, problem);
    } else {
      // The converted text is kept in a local because `data` is a view into it. Unlike JSON, CSV
      // here is text to be parsed, not an array.
      QByteArray text = xml_.readElementText(QXmlStreamReader::SkipChildElements).toUtf8();
      std::string_view data(text.constData(), size_t(text.size()));
      if (encoding == "csv")
        ok = decodeCsvGids(data, cells, layer.gids, problem);
      else if (encoding == "base64")
        ok = decodeBase64Gids(data, compression, cells, layer.gids, problem);
      else
        problem = "its data has the unknown encoding '" + encoding + "'";
    }
    // Broken XML cuts the text short, so the decoder would complain about a wrong count. Returning
    // without setting `error` lets fail() report the real cause.
    if (xml_.hasError()) return false;
    if (!ok) error = "layer '" + layer.name + "': " + problem;
    return ok;
  }

  // The deprecated form of layer data: one <tile gid="..."/> element a cell.
  bool readTileElements(TiledLayer& layer, int cells, std::string& problem) {
    layer.gids.clear();
    while (xml_.readNextStartElement()) {
      // Stores at most one gid more than the map has cells, which is enough to know there are too
      // many without growing with the file. With 4 cells and 9 tiles, 5 are kept and the message
      // says "more". A tile without a gid counts as 0, an empty cell.
      if (xml_.name() == QLatin1String("tile") && int(layer.gids.size()) <= cells)
        layer.gids.push_back(xml_.attributes().value(QLatin1String("gid")).toUInt());
      xml_.skipCurrentElement();
    }
    if (int(layer.gids.size()) == cells) return true;
    problem = "its data holds " + (int(layer.gids.size()) > cells ? "more" : std::to_string(layer.gids.size())) +
              " tiles, not the " + std::to_string(cells) + " of the map's cells";
    return false;
  }

  QXmlStreamReader xml_;
};

}  // namespace

std::optional<TiledMap> readTmxMap(FileSystem& files, std::string_view text, const std::string& folder, int columns,
                                   int rows, std::string& error) {
  return TmxReader(files, text, folder, columns, rows, error).read();
}

bool readTsxTileset(std::string_view text, TiledTileset& tileset, std::string& error) {
  QXmlStreamReader xml(xmlText(text));
  // The fields wanted are all attributes of the root, so reading stops at its start tag. On
  // failure `tileset` is left as it was.
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("tileset")) {
    error = xml.hasError() ? xmlError(xml, "the tileset") : "it holds no <tileset>";
    return false;
  }
  readTilesetAttributes(xml, tileset);
  return true;
}

}  // namespace tolvane
