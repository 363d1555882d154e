#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane {

HeldInChild::HeldInChild(std::function<void()> take, int holdMilliseconds) {
  int ready[2], releasing[2];
  if (pipe(ready) != 0 || pipe(releasing) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    close(releasing[1]);
    take();
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    pollfd wait{releasing[0], POLLIN, 0};
    poll(&wait, 1, holdMilliseconds);
    _exit(0);
  }
  close(ready[1]);
  close(releasing[0]);
  releaseWrite_ = releasing[1];
  char byte;
  if (read(ready[0], &byte, 1) != 1) release();
  close(ready[0]);
}

HeldInChild::~HeldInChild() { release(); }

void HeldInChild::release() {
  if (pid_ <= 0) return;
  close(releaseWrite_);
  int status;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

int runInChild(const std::function<void()>& body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

void holdExclusiveLock(const std::string& path) {
  // Left open on purpose: the lock lasts as long as the child.
  int descriptor = open(path.c_str(), O_RDWR);
  if (descriptor < 0 || flock(descriptor, LOCK_EX) != 0) _exit(1);
}

}  // namespace tolvane
