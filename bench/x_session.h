#pragma once
// A program on an X server of its own, driven from outside as a user's hand would: an Xvfb started for it, the
// program started on it as a child with a pipe each way, and the pointer and keys moved through the server's
// XTest extension by this process, so that the driven program does nothing but handle what the server sends.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::bench {

// An Xvfb on a display number it picks itself, ended with this.
class VirtualDisplay {
public:
  VirtualDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for Xvfb");
    server_ = fork();
    if (server_ == 0) {
      close(pipeEnds[0]);
      int nothing = open("/dev/null", O_WRONLY);
      dup2(nothing, 1);
      dup2(nothing, 2);
      std::string fd = std::to_string(pipeEnds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    // Xvfb writes its display number once it accepts clients.
    char number[16] = {};
    ssize_t got = read(pipeEnds[0], number, sizeof number - 1);
    close(pipeEnds[0]);
    if (got <= 0) throw std::runtime_error("Xvfb did not start (is it installed?)");
    name_ = ":" + std::string(number, size_t(got));
    while (!name_.empty() && (name_.back() == '\n' || name_.back() == ' ')) name_.pop_back();
    display_ = XOpenDisplay(name_.c_str());
    int event, error, major, minor;
    if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor))
      throw std::runtime_error("no XTest on " + name_);
  }
  ~VirtualDisplay() {
    if (display_) XCloseDisplay(display_);
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }

  void movePointer(int x, int y) {
    XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
    XFlush(display_);
  }
  void button(bool down) {
    XTestFakeButtonEvent(display_, 1, down, CurrentTime);
    XFlush(display_);
  }
  // Ctrl and a letter, pressed and released.
  void controlKey(KeySym letter) {
    KeyCode control = XKeysymToKeycode(display_, XK_Control_L), key = XKeysymToKeycode(display_, letter);
    for (auto [code, down] : {std::pair{control, true}, {key, true}, {key, false}, {control, false}})
      XTestFakeKeyEvent(display_, code, down, CurrentTime);
    XFlush(display_);
  }

private:
  pid_t server_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// A program started with DISPLAY set, talking through its standard input and output one line at a time.
class DrivenProgram {
public:
  DrivenProgram(const std::vector<std::string>& arguments, const std::string& display) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe for the driven program");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int nothing = open("/dev/null", O_WRONLY);
      dup2(nothing, 2);
      for (int end : {in[0], in[1], out[0], out[1]}) close(end);
      setenv("DISPLAY", display.c_str(), 1);
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = fdopen(in[1], "w");
    fromChild_ = fdopen(out[0], "r");
  }
  ~DrivenProgram() {
    std::fclose(toChild_);  // the child ends when its input ends
    std::fclose(fromChild_);
    waitpid(pid_, nullptr, 0);
  }
  DrivenProgram(const DrivenProgram&) = delete;
  DrivenProgram& operator=(const DrivenProgram&) = delete;

  int pid() const { return pid_; }
  // The next line the program wrote, without its end; empty once it has ended.
  std::string readLine() {
    char line[256];
    if (!std::fgets(line, sizeof line, fromChild_)) return {};
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void writeLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), toChild_);
    std::fflush(toChild_);
  }

private:
  pid_t pid_ = -1;
  FILE* toChild_ = nullptr;
  FILE* fromChild_ = nullptr;
};

}  // namespace tolvane::bench
