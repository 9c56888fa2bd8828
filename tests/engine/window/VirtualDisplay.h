/*
 * The constructor either adopts the display already named in DISPLAY or starts Xvfb and publishes
 * its number there, and the destructor undoes just what the constructor started. ready() stays
 * false when Xvfb is absent, cannot be spawned or never opens its socket, so a test can skip
 * itself.
 */
#pragma once
// A display for tests that open a real window: the one set in DISPLAY, or
// an Xvfb started on a free display number for the test's lifetime.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace enginetest {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      ready_ = true;
      return;
    }
    if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
    int n = 90;
    while (n < 200 && std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
    std::string display = ":" + std::to_string(n);
    std::string xvfb = "/usr/bin/Xvfb";
    std::string screen = "1280x1024x24";
    char* argv[] = {xvfb.data(), display.data(), const_cast<char*>("-screen"), const_cast<char*>("0"), screen.data(),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    if (posix_spawn(&pid_, xvfb.c_str(), nullptr, nullptr, argv, environ) != 0) {
      pid_ = 0;
      return;
    }
    // The socket file appears once the server is up; 100 checks 50 ms apart give it about 5 s.
    for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setenv("DISPLAY", display.c_str(), 1);
    ready_ = std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n));
  }
  ~VirtualDisplay() {
    // pid_ is above 0 only if this object spawned Xvfb, so an inherited display keeps its DISPLAY
    // setting.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      unsetenv("DISPLAY");
    }
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = 0;
  bool ready_ = false;
};

}  // namespace enginetest
