#pragma once
// The verbs of tolvane-cli. Each takes the arguments after its own name and returns the exit status: 0 done,
// otherwise FailureStatus or MisuseStatus (cli_options.h) with one line on stderr naming what is wrong.
#include <QStringList>

namespace tolvane {

int infoVerb(const QStringList& arguments);
int roomVerb(const QStringList& arguments);
int sheetVerb(const QStringList& arguments);
int roomImageVerb(const QStringList& arguments);
int levelImageVerb(const QStringList& arguments);
int mapImageVerb(const QStringList& arguments);
int makeDemoVerb(const QStringList& arguments);
int addHeaderVerb(const QStringList& arguments);
// `patch create` and `patch apply` tell run-time failures (an input that cannot be read, a patch for another
// image, an output that cannot be written) from misuse: status 1 for the first, 2 for the second.
int patchVerb(const QStringList& arguments);
// export-tmx and import-tmx likewise: 1 for what goes wrong at run time, 2 for a wrong argument.
int exportTmxVerb(const QStringList& arguments);
int importTmxVerb(const QStringList& arguments);

}  // namespace tolvane
