// tolvane-cli: reads a cartridge image with the editor's own core and renders its pictures, headless.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "cli_options.h"
#include "verbs.h"

using namespace tolvane;

namespace {

struct Verb {
  const char* name;
  int (*run)(const QStringList& arguments);
  const char* usage;
};

constexpr Verb Verbs[] = {
    {"info", infoVerb, "info IMAGE"},
    {"room", roomVerb, "room IMAGE LEVEL ROOM"},
    {"sheet", sheetVerb, "sheet IMAGE LEVEL tiles|objects1|objects2 OUT.png [--builtin]"},
    {"room-image", roomImageVerb, "room-image IMAGE LEVEL ROOM OUT.png [--layers none|1|2|both]"},
    {"level-image", levelImageVerb, "level-image IMAGE LEVEL OUT.png [--layers none|1|2|both]"},
    {"map-image", mapImageVerb, "map-image IMAGE LEVEL OUT.png [--current ROOM]"},
    {"make-demo", makeDemoVerb, "make-demo OUT_IMAGE [--force]"},
    {"export-tmx", exportTmxVerb, "export-tmx IMAGE LEVEL OUT.tmx [--builtin]"},
    {"import-tmx", importTmxVerb, "import-tmx IMAGE LEVEL IN.tmx|IN.tmj [--dry-run]"},
    {"patch", patchVerb,
     "patch create ORIGINAL MODIFIED OUT.bps|OUT.ips\n  tolvane-cli patch apply IMAGE PATCH OUT"},
};

void printUsage(std::FILE* out) {
  std::fprintf(out, "usage: tolvane-cli VERB ARGUMENTS...\n");
  for (const Verb& verb : Verbs) std::fprintf(out, "  tolvane-cli %s\n", verb.usage);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QStringList arguments = application.arguments().mid(1);
  if (arguments.isEmpty()) {
    cliError(QStringLiteral("no verb given (try: tolvane-cli --help)"));
    return 2;
  }
  QString name = arguments.takeFirst();
  if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
    printUsage(stdout);
    return 0;
  }
  for (const Verb& verb : Verbs)
    if (name == QLatin1String(verb.name)) return verb.run(arguments);
  cliError(QStringLiteral("unknown verb '%1' (try: tolvane-cli --help)").arg(name));
  return 2;
}
