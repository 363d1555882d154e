#pragma once
// The one way the writing verbs change an image: refused while an editor has it open (the claim is then held
// for the length of the write, so that no editor opens it meanwhile) or while a journal of a change that did not
// finish lies beside it; then the backup; then the verb's own change, in one journaled write on the image opened
// once for it.
#include <functional>
#include <string>

#include "rom/image_file.h"

namespace tolvane {

// Runs write() on the image, opened for writing, once the checks and the backup above have passed. write()
// returns the reason its change failed (the image then keeps its old bytes), or an empty text. The status: 0
// when the change was written, otherwise 1 with one line on stderr that says why.
int writeImageGuarded(const std::string& image, const std::function<std::string(ImageFile& opened)>& write);

}  // namespace tolvane
