#pragma once
// The outcome of an operation that writes the image, so that the editor can tell the user what happened.
enum class ImageStatus {
  Done,
  OpenFailed,     // the image could not be opened for reading and writing
  NoDataSpace,    // the room has no data of its own (its pointer is EmptyRoomOffset)
  OutsideImage,   // the offset lies in the header or the data would reach past the end of the image
  TablesNotLoaded,// the level's tables were not read whole, so writing them back would store unread bytes
  WriteFailed,    // the file refused some of the bytes
};

// A sentence for the user, without a full stop, naming what went wrong ("" for Done).
const char* describeImageStatus(ImageStatus status);
