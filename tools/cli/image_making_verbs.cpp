// The verbs that make an image: make-demo writes the demo image and an empty settings file beside it (making the
// folder when it is missing); add-header puts the 512-byte header in front of an image that lacks it.
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "cli_options.h"
#include "demo/demo_image.h"
#include "rom/first_run_settings.h"
#include "rom/image_file.h"
#include "rom/layout.h"

namespace tolvane {

int makeDemoVerb(const QStringList& arguments) {
  QCommandLineParser parser;
  QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing image and settings file"));
  parser.addOption(force);
  auto positional = parseVerb(parser, "make-demo", arguments, 1, "make-demo OUT_IMAGE [--force]");
  if (!positional) return MisuseStatus;
  const QString& imagePath = (*positional)[0];
  QFileInfo image(imagePath);
  QString settingsPath = image.dir().filePath(QLatin1String(SettingsFileName));
  if (image.fileName() == QLatin1String(SettingsFileName)) {
    cliError(QStringLiteral("'%1' is the name of the settings file written beside the image; name the image "
                            "otherwise")
                 .arg(imagePath));
    return MisuseStatus;
  }
  // The settings file belongs to every image of its folder, so neither file is replaced unless asked; and only
  // ever a regular file (a device node or a folder is never replaced).
  for (const QString& path : {imagePath, settingsPath}) {
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) continue;
    if (!info.isFile()) {
      cliError(QStringLiteral("'%1' is not a regular file; it is not replaced").arg(path));
      return FailureStatus;
    }
    if (!parser.isSet(force)) {
      cliError(QStringLiteral("'%1' exists; give --force to replace it").arg(path));
      return FailureStatus;
    }
  }
  if (!QDir().mkpath(image.dir().path())) {
    cliError(QStringLiteral("cannot make the folder '%1'").arg(image.dir().path()));
    return FailureStatus;
  }
  std::optional<ImageClaim> claim;
  if (!claimFromEditors(imagePath, QStringLiteral("'%1' was not replaced").arg(imagePath), claim)) return FailureStatus;
  if (!writeWholeFile(imagePath, makeDemoImage())) return FailureStatus;
  // The settings of an editor's first run beside an image: the demo opens showing its own pictures.
  if (!writeWholeFile(settingsPath, firstRunSettings())) return FailureStatus;
  std::printf("wrote %s and %s\n", QDir::toNativeSeparators(imagePath).toLocal8Bit().constData(),
              QDir::toNativeSeparators(settingsPath).toLocal8Bit().constData());
  return 0;
}


// add-header: makes an image with the 512-byte header ahead of the ROM from one without it (a file of whole
// 32 KiB banks), so that the editor reads it at the offsets it expects. IN is only read; OUT must not exist.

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
  if (!writeWholeFile(out, bytes)) return FailureStatus;
  printWrote(out, QStringLiteral("%1 bytes: a 512-byte header of zeros, then %2").arg(bytes.size()).arg(in));
  return 0;
}

}  // namespace tolvane
