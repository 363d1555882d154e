/*
 * Passes cliFiles() to the three-argument overload, so the call does not recurse, and maps its
 * result to an exit status.
 */
#include "image_writing.h"

#include "cli_options.h"

namespace tolvane {

int writeImageGuarded(const std::string& image, const std::function<std::string(ImageFile& opened)>& write) {
  GuardedWrite result = writeImageGuarded(cliFiles(), image, write);
  if (result.written()) return 0;
  cliError(QString::fromStdString(result.reason));
  return FailureStatus;
}

}  // namespace tolvane
