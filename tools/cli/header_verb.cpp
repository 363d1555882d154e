// add-header: makes an image with the 512-byte header ahead of the ROM from one without it (a file of whole
// 32 KiB banks), so that the editor reads it at the offsets it expects. IN is only read; OUT must not exist.
#include <QFile>
#include <QFileInfo>

#include <vector>

#include "cli_options.h"
#include "rom/image_file.h"
#include "verbs.h"

namespace tolvane {

int addHeaderVerb(const QStringList& arguments) {
  if (arguments.size() != 2) return cliUsage("add-header IN OUT");
  const QString& in = arguments[0];
  const QString& out = arguments[1];
  QFileInfo input(in);
  if (input.exists() && !input.isFile()) {
    cliError(QStringLiteral("'%1' is not a regular file").arg(in));
    return FailureStatus;
  }
  if (!outputAllowed(out, {in})) return FailureStatus;
  if (QFileInfo::exists(out) || QFileInfo(out).isSymLink()) {
    cliError(QStringLiteral("'%1' exists; it is not overwritten (give a new name)").arg(out));
    return FailureStatus;
  }
  QFile source(in);
  if (!source.open(QIODevice::ReadOnly)) {
    cliError(QStringLiteral("cannot open '%1' for reading: %2").arg(in, source.errorString()));
    return FailureStatus;
  }
  std::vector<uint8_t> bytes(ImageHeaderSize, 0);
  QByteArray rom = source.readAll();
  if (source.error() != QFileDevice::NoError) {
    cliError(QStringLiteral("cannot read '%1': %2").arg(in, source.errorString()));
    return FailureStatus;
  }
  bytes.insert(bytes.end(), rom.begin(), rom.end());
  return writeWholeFile(out, bytes) ? 0 : FailureStatus;
}

}  // namespace tolvane
