#pragma once
// Other processes for tests that need a real second party: a writer holding a lock on the image, another
// editor holding its claim, a write killed part-way.
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tolvane {

// Runs take() in a child process, which then keeps what it took (a lock, a claim) until release(), the end of
// the object or, when holdMilliseconds is not negative, until that time has passed.
class HeldInChild {
public:
  explicit HeldInChild(std::function<void()> take, int holdMilliseconds = -1);
  ~HeldInChild();
  HeldInChild(const HeldInChild&) = delete;
  HeldInChild& operator=(const HeldInChild&) = delete;
  void release();
  pid_t pid() const { return pid_; }

private:
  pid_t pid_ = -1;
  int releaseWrite_ = -1;
};

// Runs body in a child process and waits for it; the child's wait status (body returning ends it with 0).
int runInChild(const std::function<void()>& body);

// The user that another party of a test runs as: nobody, whose files the user running the tests (root, here
// and in CI) did not make.
inline constexpr unsigned OtherUser = 65534;

// Runs body in a child process that acts as OtherUser (user and group), and waits for it; what body returns comes
// back, or nothing when the child could not drop to that user or did not end normally.
std::optional<std::string> runAsOtherUser(const std::function<std::string()>& body);

// Holds an exclusive whole-file lock on path, as another program writing the image does.
void holdExclusiveLock(const std::string& path);

}  // namespace tolvane
