/*
 * Wraps the caller's pixels in a QImage, converts them and saves the result.
 */
#include "png_output.h"

#include <QImage>

#include "cli_arguments.h"

bool writeRgb555Png(const QString& path, std::span<const uint16_t> pixels, int width, int height) {
  // The explicit stride matters for odd widths, since QImage otherwise assumes 4-byte-aligned
  // rows.
  QImage wrapped(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 2, QImage::Format_RGB555);
  QImage rgb = wrapped.convertToFormat(QImage::Format_RGB888);
  if (!rgb.save(path, "PNG")) {
    cliError(QStringLiteral("cannot write '%1'").arg(path));
    return false;
  }
  return true;
}
