/*
 * Claims an image with two locks on one open file: an exclusive one on byte 0, then a shared one
 * at 2^40 plus the process id. A claimant refused at byte 0 looks for a lock in the high range and
 * subtracts 2^40 to learn the holder's id. The handle moves into the claim, because the locks last
 * only while that file stays open.
 */
#include "rom/image_claim.h"

#include <fcntl.h>
#include <unistd.h>

namespace tolvane {

namespace {

// The byte claimed, and where the bytes that name the claiming process start (process ids stay below 2^22).
constexpr off_t ClaimByte = 0;
constexpr off_t ProcessBytes = off_t(1) << 40;
constexpr off_t ProcessRange = off_t(1) << 22;

bool lockRange(int descriptor, short type, off_t start, off_t length) {
  // The zeroed l_pid is required: the F_OFD_ commands refuse any other value.
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

// The start of the first lock another holds in the range, or nothing.
std::optional<off_t> heldBy(int descriptor, off_t start, off_t length) {
  struct flock lock{};
  // Asking as a writer finds shared locks too, such as the one that carries the process id.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  if (::fcntl(descriptor, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return std::nullopt;
  return lock.l_start;
}

}  // namespace

ImageClaimResult ImageClaim::take(const std::string& imagePath) {
  ImageClaimResult result;
  std::optional<FileHandle> file = FileHandle::open(imagePath, FileMode::ReadWrite);
  if (!file) return result;
  int descriptor = file->descriptor();
  if (!lockRange(descriptor, F_WRLCK, ClaimByte, 1)) {
    if (heldBy(descriptor, ClaimByte, 1)) {
      result.status = Status::ClaimedByOther;
      if (std::optional<off_t> at = heldBy(descriptor, ProcessBytes, ProcessRange)) result.otherProcess = *at - ProcessBytes;
    }
    return result;
  }
  pid_t process = ::getpid();
  if (process < ProcessRange) lockRange(descriptor, F_RDLCK, ProcessBytes + process, 1);
  result.status = Status::Claimed;
  result.claim = ImageClaim(std::move(*file));
  return result;
}

bool ImageClaim::covers(const std::string& imagePath) const {
  std::optional<FileIdentity> held = file_.identity(), named = fileIdentity(imagePath);
  return held && named && held->sameFile(*named);
}

}  // namespace tolvane
