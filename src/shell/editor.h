#pragma once
// The one aggregate of the editor's state: made once by main (or by a test), passed by reference.
#include "graphics/views.h"
#include "platform/platform.h"
#include "rom/level_directory.h"
#include "rom/room_buffer.h"
#include "rom/room_data.h"
#include "shell/editor_state.h"

struct Editor {
  EditorState state;
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
  RoomBuffer buffer;
  Views views;
  Platform* platform = nullptr;
  bool imageBackedUp = false;  // a copy of the image was made before the run's first write to it
};
