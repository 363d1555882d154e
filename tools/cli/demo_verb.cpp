// make-demo: writes the demo image and an empty settings file beside it.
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
  if (!positional) return 2;
  const QString& imagePath = (*positional)[0];
  QFileInfo image(imagePath);
  QString settingsPath = image.dir().filePath(QLatin1String(SettingsFileName));
  // The settings file belongs to every image of its folder, so neither file is replaced unless asked.
  for (const QString& path : {imagePath, settingsPath}) {
    if (QFileInfo::exists(path) && !parser.isSet(force)) {
      cliError(QStringLiteral("'%1' exists; give --force to replace it").arg(path));
      return 2;
    }
  }
  if (!image.dir().exists()) {
    cliError(QStringLiteral("the folder '%1' does not exist").arg(image.dir().path()));
    return 2;
  }
  if (!writeWholeFile(imagePath, makeDemoImage())) return 2;
  if (!writeWholeFile(settingsPath, std::vector<uint8_t>(SettingsFileSize, 0))) return 2;
  std::printf("wrote %s and %s\n", QDir::toNativeSeparators(imagePath).toLocal8Bit().constData(),
              QDir::toNativeSeparators(settingsPath).toLocal8Bit().constData());
  return 0;
}

}  // namespace tolvane
