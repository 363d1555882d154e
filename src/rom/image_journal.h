#pragma once
// Every change of the image goes through a rollback journal beside it, so that a run killed in the middle of a
// write leaves the image either as it was or as it was to become, never a mix:
//
//   1. the bytes each write replaces, and the image's length, go into IMAGE.journal (a new file), which is
//      flushed to the device together with its folder entry;
//   2. the image is written (and appended to, or cut) and flushed;
//   3. the journal is removed.
//
// A journal found beside the image means a write did not finish: recoverImageJournal puts the old bytes and the
// old length back, once it has checked that the image holds only what that write can have left (each byte the
// old one or the new one). A journal that is itself incomplete (cut short by the kill) was never flushed, so the
// image was not yet touched; it is removed. The journal lies beside the file itself: an image reached through a
// symbolic link has it beside the file the link names, so every path to the image finds it.
//
// Any code that changes an image (Save Map, Save Level, room space and expansion, importers, patches) builds an
// ImageChanges and calls writeImageChanges; nothing else should write to an image. The same file holds the
// claim by which one editor at a time has an image (ImageClaim, below).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rom/file_handle.h"
#include "rom/image_file.h"

namespace tolvane {

struct ImageChange {
  uint64_t offset = 0;
  std::vector<uint8_t> bytes;
};

struct ImageChanges {
  // Each inside the ROM part of the image (never the 512-byte header, never past the end).
  std::vector<ImageChange> writes;
  // Added at the end of the image, after the writes; the caller keeps the bytes until the call returns.
  std::span<const uint8_t> appended;
  // The image cut back to this length first (only shorter; the writes must lie before it).
  std::optional<uint64_t> cutTo;
};

// The journal's path beside the image: beside the file a symbolic link names, links followed.
std::string journalPathFor(FileSystem& files, const std::string& imagePath);
// Whether a journal lies beside the image: a change of it that did not finish, not yet rolled back.
bool journalPending(FileSystem& files, const std::string& imagePath);

// Carries the changes out through the journal on an image opened for writing. Done when all of them reached
// the device; otherwise nothing has changed (OutsideImage, JournalPending, JournalFailed before anything was
// written; WriteFailed after the old bytes and length were put back, with the index of the write the file
// refused in failedWrite, if it was one of them).
ImageStatus writeImageChanges(ImageFile& image, const ImageChanges& changes, size_t* failedWrite = nullptr);
// The same, opening and closing the image.
ImageStatus writeImageChanges(FileSystem& files, const std::string& imagePath, const ImageChanges& changes);
// One write of bytes at an offset, journaled.
bool writeImage(FileSystem& files, const std::string& path, uint64_t offset, std::span<const uint8_t> data);

struct JournalRecovery {
  enum class Outcome {
    NoJournal,
    RolledBack,  // the old bytes and length were put back and the journal removed
    Discarded,   // the journal was incomplete: the image had not been touched; the journal was removed
    // The image holds bytes that the unfinished write cannot have left (it was changed or replaced since): it
    // was not touched, and the journal was renamed to keptAs
    Unmatched,
    Failed,      // the image could not be opened or written; the journal was kept for the next try
  };
  Outcome outcome = Outcome::NoJournal;
  uint64_t bytesRestored = 0;  // how many bytes were written back
  uint64_t lengthFound = 0;    // the image's length before the rollback
  uint64_t lengthRestored = 0; // its length after it
  std::string keptAs;          // where an unmatched journal now lies
};

// Rolls back a journal left beside the image by a write that did not finish. Only the one editor that holds
// the image's claim (ImageClaim, below) may call it, as a write may be under way otherwise.
JournalRecovery recoverImageJournal(FileSystem& files, const std::string& imagePath);


// One editor per image: the editor claims its image for its whole run. The claim is a lock of the open file on
// the image's first byte (in the header, which nothing writes), so it belongs to the file itself, whichever
// path or link reached it, and it leaves alone the whole-file locks that each read and write takes: other
// programs (tolvane-cli) still read the image. A second lock, on a byte far past the end whose place is the
// claiming process's id, tells another editor whose claim it is.

struct ImageClaimResult;

class ImageClaim {
public:
  enum class Status {
    Claimed,
    ClaimedByOther,  // another editor has the image; otherProcess names it
    Unavailable,     // the image could not be opened for writing, or the platform has no such locks
  };

  // Claims the image, unless another editor holds it.
  static ImageClaimResult take(FileSystem& files, const std::string& imagePath);

  // Whether this claim is on the file that the path names now (a file put in its place is not).
  bool covers(const std::string& imagePath) const;

private:
  explicit ImageClaim(FileHandle file) : file_(std::move(file)) {}
  FileHandle file_;
};

struct ImageClaimResult {
  ImageClaim::Status status = ImageClaim::Status::Unavailable;
  std::optional<ImageClaim> claim;
  int64_t otherProcess = 0;  // 0 when not known
};

}  // namespace tolvane
