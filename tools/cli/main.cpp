// tolvane-cli: reads a cartridge image with the editor's own core and renders its pictures, headless.
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli_options.h"
#include "platform/posix/posix_files.h"

using namespace tolvane;

namespace {

struct Verb {
  const char* name;
  int (*run)(const QStringList& arguments);
  const char* usage;
  const char* summary;
  // The status when what the verb printed could not be written (diff keeps 1 for images that differ).
  int outputFailedStatus = FailureStatus;
};

constexpr Verb Verbs[] = {
    {"info", infoVerb, "info IMAGE", "prints the size, each level's directory slots and the expansion header"},
    {"room", roomVerb, "room IMAGE LEVEL ROOM", "prints one room as a JSON object"},
    {"sheet", sheetVerb, "sheet IMAGE LEVEL tiles|objects1|objects2 OUT.png [--builtin]",
     "writes a level's 256 x 256 sheet, built from the image or the built-in picture"},
    {"room-image", roomImageVerb, "room-image IMAGE LEVEL ROOM OUT.png [--layers none|1|2|both]",
     "writes one room, 256 x 176, with the object layers asked for"},
    {"level-image", levelImageVerb, "level-image IMAGE LEVEL OUT.png [--layers none|1|2|both]",
     "writes all 256 rooms of a level on their grid, 4096 x 2816"},
    {"map-image", mapImageVerb, "map-image IMAGE LEVEL OUT.png [--current ROOM]",
     "writes the 128 x 128 room map, room ROOM inverted"},
    {"make-demo", makeDemoVerb, "make-demo OUT_IMAGE [--force]",
     "writes the demo image and the settings file of a first run beside it (making the folder)"},
    {"add-header", addHeaderVerb, "add-header IN OUT",
     "writes OUT: a 512-byte header of zeros, then IN (an image without its header); OUT must not exist"},
    {"export-tmx", exportTmxVerb, "export-tmx IMAGE LEVEL OUT.tmx|OUT.tmj [--builtin]",
     "writes a whole level as a Tiled map (TMX, or JSON for .tmj and .json) with the level's sheets beside it"},
    {"import-tmx", importTmxVerb, "import-tmx IMAGE LEVEL IN.tmx|IN.tmj [--dry-run] [--prefer image|map]",
     "writes the rooms a Tiled map changed into the image, after a backup"},
    {"find", findVerb, "find IMAGE tiles|objects1|objects2 CODE [LEVEL] [--json]",
     "lists every room with data whose cells hold CODE (hexadecimal, 2F or 0x2F); status 1 when none does"},
    {"replace", replaceVerb, "replace IMAGE tiles|objects1|objects2 OLD NEW [LEVEL]",
     "writes NEW into every cell that holds OLD, data shared by rooms once, after a backup"},
    {"check", checkVerb, "check IMAGE [LEVEL] [--json]",
     "lists exits that lead nowhere or one way, rooms that cannot be reached and rooms sharing data; status 1 "
     "with findings"},
    {"patch", patchVerb,
     "patch create ORIGINAL MODIFIED OUT.bps|OUT.ips\n  tolvane-cli patch apply IMAGE PATCH OUT\n"
     "  tolvane-cli patch show IMAGE PATCH [--json]",
     "makes a BPS or IPS patch of an image against the unmodified one, applies one, or shows what applying one "
     "would change (in diff's forms; nothing is written)"},
    {"diff", diffVerb, "diff OLD NEW [--json]",
     "prints the rooms whose cells, exits or data locations differ and the other differing bytes; exits 0 when "
     "the files hold the same bytes, 1 when they differ, 2 for trouble",
     MisuseStatus},
    {"diff-image", diffImageVerb, "diff-image OLD NEW LEVEL OUT.png",
     "writes NEW's level as level-image does, every changed cell framed and the unchanged rooms dimmed"},
};

// What LEVEL and ROOM are, printed with the verbs that take them.
constexpr const char* LevelNotes =
    "LEVEL is a name as the editor's Level menu shows it, in any case: world, caves, level1 to level8, final;\n"
    "or its number: 0 World Map, 1 Caves, 2 to 9 levels 1 to 8 (the editor's keys 1 to 8), 10 Final.\n"
    "ROOM is 0 to 255, decimal or 0x-hexadecimal (column = low 4 bits, row = high 4 bits); the editor shows\n"
    "rooms as room 0x73, which is ROOM 0x73 here.\n"
    "A LEVEL left out (find, replace, check) means every level.\n";
constexpr const char* Notes =
    "Only import-tmx and replace write to IMAGE. Any other output is refused when it is one of the inputs, a\n"
    "settings file (tolme.dat), a file an editor has open, a link another user made, a link to nothing, a folder,\n"
    "a device or a pipe, or when its folder does not exist. Every input must be a regular file.\n"
    "Every verb that writes a file says \"wrote\" and the file's name on success.\n"
    "Exit status: 0 done, 1 failed (an image that cannot be read, a room without data, an output that cannot be\n"
    "written), 2 wrong arguments; diff exits as cmp does (0 the same, 1 different, 2 trouble); find exits 1\n"
    "when no room holds the code, check 1 with findings.\n";

void printUsage() {
  std::printf("usage: tolvane-cli VERB ARGUMENTS...\n       tolvane-cli VERB --help\n       tolvane-cli --version\n");
  for (const Verb& verb : Verbs) std::printf("  tolvane-cli %s\n      %s\n", verb.usage, verb.summary);
  std::printf("%s%s", LevelNotes, Notes);
}

// A verb's own usage, with the notes on LEVEL and ROOM only for a verb that takes them.
void printVerbUsage(const Verb& verb) {
  bool takesLevel = std::strstr(verb.usage, "LEVEL") || std::strstr(verb.usage, "ROOM");
  std::printf("usage: tolvane-cli %s\n%s.\n%s%s", verb.usage, verb.summary, takesLevel ? LevelNotes : "", Notes);
}

bool isHelp(const QString& argument) {
  return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// A verb's status once everything it printed has reached standard output: output that could not be written (a
// full disk, a closed pipe) is a failure (outputFailedStatus), never a success.
int finished(int status, int outputFailedStatus) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    cliError(QStringLiteral("cannot write to standard output"));
    return outputFailedStatus;
  }
  return status;
}

// Runs the verb named first; outputFailedStatus becomes that verb's.
int run(QStringList arguments, int& outputFailedStatus) {
  if (arguments.isEmpty()) {
    cliError(QStringLiteral("no verb given (try: tolvane-cli --help)"));
    return MisuseStatus;
  }
  QString name = arguments.takeFirst();
  if (isHelp(name) || name == QLatin1String("help")) {
    printUsage();
    return 0;
  }
  if (name == QLatin1String("--version")) {
    std::printf("tolvane-cli %s\n", TOLVANE_VERSION);
    return 0;
  }
  for (const Verb& verb : Verbs) {
    if (name != QLatin1String(verb.name)) continue;
    if (std::any_of(arguments.begin(), arguments.end(), isHelp)) {
      printVerbUsage(verb);
      return 0;
    }
    outputFailedStatus = verb.outputFailedStatus;
    return verb.run(arguments);
  }
  cliError(QStringLiteral("unknown verb '%1' (try: tolvane-cli --help)").arg(name));
  return MisuseStatus;
}

// The word as typed, with every byte outside printable ASCII shown as \xNN.
QString escaped(const QByteArray& word) {
  QString shown;
  for (char c : word) {
    auto byte = uint8_t(c);
    shown += byte >= 0x20 && byte < 0x7F ? QString(QChar(c)) : QStringLiteral("\\x%1").arg(byte, 2, 16, QChar('0'));
  }
  return shown;
}

// The words after the program's name, as text. A word that is not text of the system's encoding (UTF-8) would,
// decoded, name another file (each stray byte becomes U+FFFD), so it is refused rather than taken.
std::optional<QStringList> wordsAfterProgramName(int argc, char** argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i) {
    QByteArray word(argv[i]);
    QString text = QString::fromLocal8Bit(word);
    if (text.toLocal8Bit() != word) {
      cliError(QStringLiteral("'%1' is not text of the system's encoding (UTF-8): as a file name it would name "
                              "another file; rename the file")
                   .arg(escaped(word)));
      return std::nullopt;
    }
    words.append(text);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  reportFileSizeLimitAsFailedWrites();
  // Taken before Qt sees them: it may take words of its own out of argv.
  std::optional<QStringList> words = wordsAfterProgramName(argc, argv);
  QCoreApplication application(argc, argv);
  int outputFailedStatus = FailureStatus;
  int status = words ? run(*words, outputFailedStatus) : MisuseStatus;
  return finished(status, outputFailedStatus);
}
