// The verbs that make an image: make-demo writes the demo image and an empty settings file beside it (making the
// folder when it is missing); add-header puts the 512-byte header in front of an image that lacks it.
#include <QCommandLineParser>
#include <cstdio>
#include <vector>

#include "cli_options.h"
#include "demo/demo_image.h"
#include "rom/file_handle.h"
#include "rom/first_run_settings.h"
#include "rom/image_file.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// Whether anything (a link too, also one to nothing) stands at path.
bool standsAt(const QString& path) { return cliFiles().statusAt(path.toLocal8Bit().toStdString()).has_value(); }

// Far more than any image of the game (4 MiB), and little enough to hold in memory.
constexpr uint64_t MaxHeaderlessSize = uint64_t(1) << 30;

}  // namespace

int makeDemoVerb(const QStringList& arguments) {
  QCommandLineParser parser;
  QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing image and settings file"));
  parser.addOption(force);
  auto positional = parseVerb(parser, "make-demo", arguments, 1, "make-demo OUT_IMAGE [--force]");
  if (!positional) return MisuseStatus;
  const QString& imagePath = (*positional)[0];
  std::string imageName = imagePath.toLocal8Bit().toStdString();
  QString folder = QString::fromLocal8Bit(folderOf(imageName));
  QString settingsPath = folder + QLatin1Char('/') + QLatin1String(SettingsFileName);
  if (fileNameOf(imageName) == SettingsFileName) {
    cliError(QStringLiteral("'%1' is the name of the settings file written beside the image; name the image "
                            "otherwise")
                 .arg(imagePath));
    return MisuseStatus;
  }
  // The settings file belongs to every image of its folder, so neither file is replaced unless asked; what else
  // the write refuses (a folder, a device, another user's link) the output rule says.
  for (const QString& path : {imagePath, settingsPath}) {
    if (!standsAt(path)) continue;
    if (!parser.isSet(force)) {
      cliError(QStringLiteral("'%1' exists; give --force to replace it").arg(path));
      return FailureStatus;
    }
  }
  if (!cliFiles().makeFolders(folder.toLocal8Bit().toStdString())) {
    cliError(QStringLiteral("cannot make the folder '%1'").arg(folder));
    return FailureStatus;
  }
  if (!outputAllowed(imagePath, {}) || !outputAllowed(settingsPath, {imagePath}, true)) return FailureStatus;
  if (!writeWholeFile(imagePath, makeDemoImage(), {})) return FailureStatus;
  // The settings of an editor's first run beside an image: the demo opens showing its own pictures.
  if (!writeWholeFile(settingsPath, firstRunSettings(), {imagePath}, true)) return FailureStatus;
  std::printf("wrote %s and %s\n", imagePath.toLocal8Bit().constData(), settingsPath.toLocal8Bit().constData());
  return 0;
}


// add-header: makes an image with the 512-byte header ahead of the ROM from one without it (a file of whole
// 32 KiB banks), so that the editor reads it at the offsets it expects. IN is only read; OUT must not exist.

int addHeaderVerb(const QStringList& arguments) {
  if (arguments.size() != 2) return cliUsage("add-header IN OUT");
  const QString& in = arguments[0];
  const QString& out = arguments[1];
  if (!regularInput(in) || !outputAllowed(out, {in})) return FailureStatus;
  if (standsAt(out)) {
    cliError(QStringLiteral("'%1' exists; it is not overwritten (give a new name)").arg(out));
    return FailureStatus;
  }
  auto rom = readWholeFile(in, MaxHeaderlessSize);
  if (!rom) return FailureStatus;
  std::vector<uint8_t> bytes(ImageHeaderSize, 0);
  bytes.insert(bytes.end(), rom->begin(), rom->end());
  if (!writeWholeFile(out, bytes, {in})) return FailureStatus;
  printWrote(out, QStringLiteral("%1 bytes: a 512-byte header of zeros, then %2").arg(bytes.size()).arg(in));
  return 0;
}

}  // namespace tolvane
