/*
 * Turns a level's grid and the facts about its origin into the text of a TMX file, streamed tag by
 * tag into a byte array. The map's attributes come first, then its properties, then the three
 * tilesets and the three layers, whose cells are written as CSV. One index picks the name, sheet
 * file, first gid and grid layer, so their orders must match. Each start element needs its own end
 * call, and attributes go to the tag opened last, so the order of the calls is the structure of
 * the file.
 */
#include <QXmlStreamWriter>

#include "exchange/level_base.h"
#include "exchange/tiled_map.h"
#include "graphics/sheet_assembly.h"

namespace tolvane {

namespace {

// Gives the mixed integer types used below one path to text. The parameter is unsigned, so a
// negative argument would come out as a huge number.
QString number(uint64_t value) { return QString::number(value); }

// One line a row, each value followed by a comma except the very last, as Tiled writes it.
QString csvRows(const std::array<uint16_t, GridCells>& codes, GridLayer layer) {
  QString text;
  // A guess of three digits and a comma per cell, to avoid repeated growth. The text can still
  // grow past it for the line breaks.
  text.reserve(GridCells * 4);
  text += QLatin1Char('\n');
  for (int index = 0; index < GridCells; ++index) {
    uint16_t code = codes[index];
    // An empty cell is 0, and a used one is shifted into its layer's range: code 10 of objects1
    // gives 257 + 10 = 267.
    text += code == NoGridCode ? QStringLiteral("0") : number(firstGidOf(layer) + code);
    // The comma goes in before the line break, so every row but the last ends in one. A comma
    // after the final value would stand for one more, empty entry.
    if (index + 1 < GridCells) text += QLatin1Char(',');
    if ((index + 1) % GridColumns == 0) text += QLatin1Char('\n');
  }
  return text;
}

void writeProperty(QXmlStreamWriter& xml, const char* name, uint64_t value) {
  xml.writeEmptyElement(QStringLiteral("property"));
  xml.writeAttribute(QStringLiteral("name"), QLatin1String(name));
  xml.writeAttribute(QStringLiteral("type"), QStringLiteral("int"));
  xml.writeAttribute(QStringLiteral("value"), number(value));
}

// No type is written because Tiled takes a property without one as a string. The writer escapes
// quotes and markup characters in the value.
void writeProperty(QXmlStreamWriter& xml, const char* name, const QString& value) {
  xml.writeEmptyElement(QStringLiteral("property"));
  xml.writeAttribute(QStringLiteral("name"), QLatin1String(name));
  xml.writeAttribute(QStringLiteral("value"), value);
}

}  // namespace

std::string levelTmx(const LevelGrid& grid, const LevelMapFacts& facts) {
  QByteArray text;
  QXmlStreamWriter xml(&text);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("map"));
  xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.8"));
  xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("orthogonal"));
  xml.writeAttribute(QStringLiteral("renderorder"), QStringLiteral("right-down"));
  xml.writeAttribute(QStringLiteral("width"), number(GridColumns));
  xml.writeAttribute(QStringLiteral("height"), number(GridRows));
  xml.writeAttribute(QStringLiteral("tilewidth"), number(MapTileSide));
  xml.writeAttribute(QStringLiteral("tileheight"), number(MapTileSide));
  xml.writeAttribute(QStringLiteral("infinite"), QStringLiteral("0"));
  // The layers below take the ids 1 to 3, so the next free one is 4.
  xml.writeAttribute(QStringLiteral("nextlayerid"), number(LevelLayerNames.size() + 1));
  xml.writeAttribute(QStringLiteral("nextobjectid"), QStringLiteral("1"));

  xml.writeStartElement(QStringLiteral("properties"));
  writeProperty(xml, LevelProperty, uint64_t(facts.level));
  writeProperty(xml, ImageLengthProperty, facts.imageLength);
  writeProperty(xml, LevelAtExportProperty, QString::fromStdString(facts.levelAtExport));
  xml.writeEndElement();

  for (int which = 0; which < 3; ++which) {
    xml.writeStartElement(QStringLiteral("tileset"));
    xml.writeAttribute(QStringLiteral("firstgid"), number(firstGidOf(GridLayer(which))));
    xml.writeAttribute(QStringLiteral("name"), QLatin1String(LevelLayerNames[which]));
    xml.writeAttribute(QStringLiteral("tilewidth"), number(MapTileSide));
    xml.writeAttribute(QStringLiteral("tileheight"), number(MapTileSide));
    xml.writeAttribute(QStringLiteral("tilecount"), number(SheetCodes));
    xml.writeAttribute(QStringLiteral("columns"), number(SheetColumns));
    // An empty element needs no end call: the attributes that follow belong to <image>, and the
    // writeEndElement after them closes <tileset>.
    xml.writeEmptyElement(QStringLiteral("image"));
    xml.writeAttribute(QStringLiteral("source"), QString::fromStdString(facts.sheetFiles[which]));
    xml.writeAttribute(QStringLiteral("width"), number(SheetSide));
    xml.writeAttribute(QStringLiteral("height"), number(SheetSide));
    xml.writeEndElement();
  }

  for (int which = 0; which < 3; ++which) {
    xml.writeStartElement(QStringLiteral("layer"));
    xml.writeAttribute(QStringLiteral("id"), number(which + 1));
    xml.writeAttribute(QStringLiteral("name"), QLatin1String(LevelLayerNames[which]));
    xml.writeAttribute(QStringLiteral("width"), number(GridColumns));
    xml.writeAttribute(QStringLiteral("height"), number(GridRows));
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
    // GridColumns and GridRows above must describe exactly the values written here, since
    // TmxReader compares their number with the map's cells.
    xml.writeCharacters(csvRows(grid.layers[which], GridLayer(which)));
    xml.writeEndElement();
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndDocument();
  // Taken only after writeEndDocument, when all open tags are closed. A QXmlStreamWriter on a byte
  // array writes UTF-8, so the bytes can be passed on as they are.
  return text.toStdString();
}

}  // namespace tolvane
