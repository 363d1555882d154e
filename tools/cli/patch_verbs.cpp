// patch create ORIGINAL MODIFIED OUT.bps|OUT.ips: the changes between two images as a patch file.
// patch apply IMAGE PATCH OUT: the image that the patch makes of IMAGE, written to OUT.
// patch show IMAGE PATCH [--json]: what applying the patch to IMAGE would change, in diff's forms; nothing is
// written.
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

#include "analysis/image_diff.h"
#include "cli_options.h"
#include "difference_output.h"
#include "patch/patch_format.h"

namespace tolvane {

namespace {

// The usage strings leave out the program's name: patchVerb puts tolvane-cli before each of the
// three itself.
constexpr const char* CreateUsage = "patch create ORIGINAL MODIFIED OUT.bps|OUT.ips";
constexpr const char* ApplyUsage = "patch apply IMAGE PATCH OUT";
constexpr const char* ShowUsage = "patch show IMAGE PATCH [--json]";
constexpr int RunFailed = 1;
constexpr int Misuse = 2;

std::optional<PatchFormat> formatOfName(const QString& path) {
  if (path.endsWith(QLatin1String(".bps"), Qt::CaseInsensitive)) return PatchFormat::Bps;
  if (path.endsWith(QLatin1String(".ips"), Qt::CaseInsensitive)) return PatchFormat::Ips;
  return std::nullopt;
}

// The callers index the result at 0, 1 and 2 without checking its size, so the 3 passed to
// parseVerb must stay in step with them.
std::optional<QStringList> positional(const QStringList& arguments, const char* verb, const char* usage) {
  QCommandLineParser parser;
  return parseVerb(parser, verb, arguments, 3, usage);
}

// The image the patch at patchPath makes of image, or nothing with the error: a patch that cannot be read, is
// damaged or was made for another image.
std::optional<std::vector<uint8_t>> patchedImage(const std::vector<uint8_t>& image, const QString& imagePath,
                                                 const QString& patchPath) {
  auto patch = readWholeFile(patchPath, MaxPatchImageSize);
  if (!patch) return std::nullopt;
  PatchResult patched = applyPatch(image, *patch);
  if (!patched.bytes)
    cliError(QStringLiteral("cannot apply '%1' to '%2': %3")
                 .arg(patchPath, imagePath, QString::fromStdString(patched.error)));
  // One return serves both outcomes: after a failed applyPatch the optional is empty and stays so
  // when moved, so the caller gets nothing.
  return std::move(patched.bytes);
}

void printWritten(const QString& path, size_t bytes, const char* what) {
  printWrote(path, QStringLiteral("%1 of %2 bytes").arg(QLatin1String(what)).arg(bytes));
}

int createVerb(const QStringList& arguments) {
  auto paths = positional(arguments, "patch create", CreateUsage);
  if (!paths) return Misuse;
  // These references point into the list held by paths, which must outlive their last use below.
  const QString &original = (*paths)[0], &modified = (*paths)[1], &out = (*paths)[2];
  // The format is settled before any file is touched, so a wrong suffix gives status 2 even when
  // the inputs are missing too.
  std::optional<PatchFormat> format = formatOfName(out);
  if (!format) {
    cliError(QStringLiteral("the patch '%1' must end in .bps or .ips, which name its format").arg(out));
    return Misuse;
  }
  if (!outputAllowed(out, {original, modified})) return RunFailed;
  auto source = readWholeFile(original, MaxPatchImageSize);
  // MODIFIED is read only once ORIGINAL has been, so a target in hand means that source holds a
  // value as well, and the one check below covers both.
  auto target = source ? readWholeFile(modified, MaxPatchImageSize) : std::nullopt;
  if (!target) return RunFailed;
  PatchResult patch = createPatch(*format, *source, *target);
  if (!patch.bytes) {
    cliError(QStringLiteral("cannot make a patch of '%1': %2").arg(modified, QString::fromStdString(patch.error)));
    return RunFailed;
  }
  if (!writeWholeFile(out, *patch.bytes, {original, modified})) return RunFailed;
  // Whatever is not Bps is called an IPS patch here, so a further PatchFormat would need its own
  // wording.
  printWritten(out, patch.bytes->size(), format == PatchFormat::Bps ? "a BPS patch" : "an IPS patch");
  return 0;
}

int applyVerb(const QStringList& arguments) {
  auto paths = positional(arguments, "patch apply", ApplyUsage);
  if (!paths) return Misuse;
  const QString &imagePath = (*paths)[0], &patchPath = (*paths)[1], &out = (*paths)[2];
  // Comes before the reads, so that a refused OUT costs no loading or patching.
  if (!outputAllowed(out, {imagePath, patchPath})) return RunFailed;
  auto image = readWholeFile(imagePath, MaxPatchImageSize);
  auto patched = image ? patchedImage(*image, imagePath, patchPath) : std::nullopt;
  if (!patched) return RunFailed;
  if (!writeWholeFile(out, *patched, {imagePath, patchPath})) return RunFailed;
  printWritten(out, patched->size(), "an image");
  return 0;
}

int showVerb(const QStringList& arguments) {
  auto paths = parseComparisonVerb("patch show", arguments, ShowUsage);
  if (!paths) return Misuse;
  auto image = readWholeFile(paths->first, MaxPatchImageSize);
  auto patched = image ? patchedImage(*image, paths->first, paths->second) : std::nullopt;
  if (!patched) return RunFailed;
  // The differences don't affect the exit status: it is 0 whether the patch changes something or
  // nothing.
  printDifferences(compareImages(*image, *patched), paths->json, "the patch changes nothing of the image");
  return 0;
}

}  // namespace

int patchVerb(const QStringList& arguments) {
  // value(0) gives an empty string for an empty list, so a bare patch matches no action and ends
  // at the usage line with status 2.
  QString action = arguments.value(0);
  if (action == QLatin1String("create")) return createVerb(arguments.mid(1));
  if (action == QLatin1String("apply")) return applyVerb(arguments.mid(1));
  if (action == QLatin1String("show")) return showVerb(arguments.mid(1));
  cliError(QStringLiteral("usage: tolvane-cli %1 | tolvane-cli %2 | tolvane-cli %3")
               .arg(QLatin1String(CreateUsage), QLatin1String(ApplyUsage), QLatin1String(ShowUsage)));
  return Misuse;
}

}  // namespace tolvane
