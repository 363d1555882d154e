#pragma once
// The writing verbs change an image through the guarded write (rom/guarded_write.h) and say why it was refused.
#include <functional>
#include <string>

#include "rom/guarded_write.h"

namespace tolvane {

// Runs write() on the image through writeImageGuarded. The status: 0 when the change was written, otherwise 1
// with one line on stderr that says why.
int writeImageGuarded(const std::string& image, const std::function<std::string(ImageFile& opened)>& write);

}  // namespace tolvane
