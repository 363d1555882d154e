/*
 * Forks children that play a second process in tests and collects them through pipes and wait
 * statuses. A held child reports over one pipe that it has what it took and watches another, whose
 * closing by the parent ends it. Children leave through _exit, so they do not carry on with the
 * parent's tests.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <grp.h>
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
    // No byte is sent: the parent closing its end wakes this. A time of -1 waits without limit,
    // 300 ends the hold after 300 ms.
    poll(&wait, 1, holdMilliseconds);
    _exit(0);
  }
  close(ready[1]);
  close(releasing[0]);
  releaseWrite_ = releasing[1];
  char byte;
  // Zero bytes means that the child ended before reporting, as when its lock failed, so it is
  // reaped at once.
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

std::optional<std::string> runAsOtherUser(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The user goes last, since after setuid the process may no longer change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(OtherUser) != 0 || setuid(OtherUser) != 0) _exit(2);
    std::string said = body();
    for (size_t done = 0; done < said.size();) {
      ssize_t wrote = write(channel[1], said.data() + done, said.size() - done);
      if (wrote <= 0) _exit(3);
      done += size_t(wrote);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string said;
  char buffer[4096];
  // Read to the end before waiting: a child with more output than the pipe holds would otherwise
  // block while the parent waits for it.
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return said;
}

void holdExclusiveLock(const std::string& path) {
  // Left open on purpose: the lock lasts as long as the child.
  int descriptor = open(path.c_str(), O_RDWR);
  if (descriptor < 0 || flock(descriptor, LOCK_EX) != 0) _exit(1);
}

}  // namespace tolvane
