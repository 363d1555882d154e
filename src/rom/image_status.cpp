/*
 * Maps each handled outcome of an image write to a string literal, which callers need not free.
 */
#include "rom/image_status.h"

const char* describeImageStatus(ImageStatus status) {
  switch (status) {
    case ImageStatus::Done: return "";
    case ImageStatus::OpenFailed: return "The image could not be opened for reading and writing";
    case ImageStatus::NoDataSpace: return "The room has no data space in the image";
    case ImageStatus::OutsideImage: return "The room's data location lies outside the image";
    case ImageStatus::TablesNotLoaded: return "The level's room tables could not be read whole from the image";
    case ImageStatus::WriteFailed: return "The image could not be written (read-only file or disk full?)";
  }
  // Reached by a value without a case above; leaving out a default label lets compilers warn of
  // one.
  return "Unknown error";
}
