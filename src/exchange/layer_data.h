#pragma once
// A tile layer's data as Tiled writes it: comma-separated gids, or base64 of little-endian 32-bit gids,
// uncompressed or compressed with zlib or gzip.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace tolvane {

// Each decoder delivers exactly `cells` gids, or false with `error` saying what is wrong with the data.
bool decodeCsvGids(const QByteArray& text, int cells, std::vector<uint32_t>& gids, QString& error);
// `compression` is "" (none), "zlib" or "gzip".
bool decodeBase64Gids(const QByteArray& text, const QString& compression, int cells, std::vector<uint32_t>& gids,
                      QString& error);

}  // namespace tolvane
