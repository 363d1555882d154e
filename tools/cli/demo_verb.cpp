// make-demo: writes the demo image and an empty settings file beside it, making the folder when it is missing.
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <vector>

#include "cli_options.h"
#include "demo/demo_image.h"
#include "rom/layout.h"
#include "verbs.h"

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
  if (!writeWholeFile(imagePath, makeDemoImage())) return FailureStatus;
  if (!writeWholeFile(settingsPath, std::vector<uint8_t>(SettingsFileSize, 0))) return FailureStatus;
  std::printf("wrote %s and %s\n", QDir::toNativeSeparators(imagePath).toLocal8Bit().constData(),
              QDir::toNativeSeparators(settingsPath).toLocal8Bit().constData());
  return 0;
}

}  // namespace tolvane
