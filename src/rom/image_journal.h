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
    // Not applied, and renamed to keptAs so that it no longer holds up the writes: the image was not touched.
    // setAsideBecause says why.
    SetAside,
    // A journal of the first layout, which holds no new bytes to check the image against: nothing was done. It is
    // applied only when asked again with applyUncheckable, once the user has agreed to what `changes` lists.
    Uncheckable,
    Failed,  // the image could not be opened or written, or the journal not set aside; it was kept for the next try
  };
  enum class Reason {
    ImageChanged,      // the image holds bytes or a length the unfinished write cannot have left
    NotRegularFile,    // a link, folder, pipe or device stands at the journal's name
    Unreadable,        // it could not be opened for reading (error)
    OtherOwner,        // it belongs to `owner`, neither the image's owner nor the user running the editor
    WritableByOthers,  // others than its owner may write to it (`permissions`)
    SeveralNames,      // it has other names as well (a hard link to another file)
    TooLarge,          // larger than any journal the editor writes (`length`)
    NotAJournal,       // not a journal of an image write (records outside the image, bytes left over)
    Declined,          // the user chose not to apply a journal of the first layout
  };
  struct Range {
    uint64_t offset = 0;
    uint64_t size = 0;
  };
  Outcome outcome = Outcome::NoJournal;
  Reason setAsideBecause = Reason::ImageChanged;
  uint64_t bytesRestored = 0;   // how many bytes were written back (or would be, for Uncheckable)
  uint64_t lengthFound = 0;     // the image's length before the rollback
  uint64_t lengthRestored = 0;  // its length after it (or the one it would get)
  std::string keptAs;           // where a journal set aside now lies
  std::vector<Range> changes;   // for Uncheckable: the bytes it would write back
  uint32_t owner = 0;
  uint32_t imageOwner = 0;
  unsigned permissions = 0;
  uint64_t length = 0;
  int error = 0;
};

// Rolls back a journal left beside the image by a write that did not finish. Only the one editor that holds
// the image's claim (ImageClaim, below) may call it, as a write may be under way otherwise.
//
// A journal is applied only as far as it can be checked: it must be a regular file of one name, owned by the
// image's owner or by the user running the editor, writable by no one else, no larger than JournalSizeLimit, of
// the size its header and records account for, its records inside the image; and the image must hold what the
// write can have left, byte for byte, where a rollback cuts the image back or puts a cut tail back only over the
// bytes an expansion wrote (0xFF). Anything else is set aside. A planted journal passes the checks only when its
// owner could have written the image itself.
JournalRecovery recoverImageJournal(FileSystem& files, const std::string& imagePath, bool applyUncheckable = false);
// Renames the journal beside the image to ...-unmatched (the user declined to apply it).
JournalRecovery setJournalAside(FileSystem& files, const std::string& imagePath);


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
