#pragma once
// A change of the image that did not finish, found at start-up as its rollback journal: put back, set aside or,
// for a journal of the first layout, which cannot be checked, asked about first. Every outcome is told in a box
// with no owner (no window exists yet).
#include "shell/editor.h"

namespace tolvane {

// Run once the editor has claimed its image, before anything is read from it.
void recoverUnfinishedChange(Editor& editor);

}  // namespace tolvane
