#pragma once
// What both map readers (TMX and JSON) keep while they read, and the checks they share.
#include <QString>

#include "exchange/tiled_map.h"

namespace tolvane {

struct MapReading {
  QString folder;  // where external tilesets are looked up
  int columns = 0;
  int rows = 0;
  QString& error;
  TiledMap map;
  bool decodeLayers = false;

  // Once the map's shape is read: layer data is decoded only for a finite map of the expected size.
  void shapeRead() { decodeLayers = !map.infinite && map.width == columns && map.height == rows; }

  // False, with the error set, when a layer is not of the map's size.
  bool layerFits(const QString& name, int width, int height) {
    if (width == map.width && height == map.height) return true;
    error = QStringLiteral("layer '%1' is %2 x %3 cells, not the map's %4 x %5")
                .arg(name).arg(width).arg(height).arg(map.width).arg(map.height);
    return false;
  }
};

}  // namespace tolvane
