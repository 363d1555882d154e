#pragma once
#include "shell/editor.h"

// Before the editor first changes the image in a run (Save Map, Save Level, room space and expansion), it copies
// the image to IMAGE.bak and checks the copy. True when the image may be written; when the copy cannot be made
// the user is told in an "Error" box owned by `owner`, and nothing may be written.
bool backUpBeforeFirstWrite(Editor& editor, WindowId owner);
