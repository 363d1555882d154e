#pragma once
// A named pipe that can never hold a test for good: while an instance lives, whenever something opens the pipe
// for reading (and would wait there until a writer comes), the writing end is opened and closed at once, so the
// reader goes on and reads no bytes. opened() then tells that the pipe was opened at all.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace tolvane {

class PipeWatch {
public:
  explicit PipeWatch(std::string path)
      : thread_([this, path = std::move(path)] {
          while (!done_) {
            // Without a reader waiting, a writer that does not wait is refused (ENXIO) and nothing happens.
            int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
              opened_ = true;
              ::close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~PipeWatch() {
    done_ = true;
    thread_.join();
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  bool opened() const { return opened_; }

private:
  std::atomic<bool> done_{false};
  std::atomic<bool> opened_{false};
  std::thread thread_;  // last: it starts once the flags above exist
};

}  // namespace tolvane
