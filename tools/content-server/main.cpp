// brindlemere-content-server: serves a content folder over HTTPS on 127.0.0.1
// until it is interrupted. See tools/content-server/README.md.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/content-server/ContentServer.h"

namespace {

// A signal handler may portably do little more than set a volatile sig_atomic_t, so OnSignal only
// raises this flag and main does the shutdown.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

int Usage() {
  std::cerr << "usage: brindlemere-content-server --root DIR --port N --cert FILE --key FILE\n"
               "                                  [--script FILE] [--log FILE]\n"
               "  --port 0 picks a free port; the address is printed on the first line.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tools::ContentServerOptions options;
  bool havePort = false;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    // Each flag takes a value, so a flag standing last is a usage error.
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    if (flag == "--root") {
      options.root = value;
    } else if (flag == "--port") {
      char* end = nullptr;
      long port = std::strtol(value.c_str(), &end, 10);
      // strtol stops at the first character it can't use, so "80x" is refused here. The range is
      // checked as a long, before the cast to int.
      if (*end != '\0' || port < 0 || port > 65535) return Usage();
      options.port = static_cast<int>(port);
      // Port 0 is a valid request, so a separate flag has to record that a port was given.
      havePort = true;
    } else if (flag == "--cert") {
      options.certFile = value;
    } else if (flag == "--key") {
      options.keyFile = value;
    } else if (flag == "--script") {
      options.scriptFile = value;
    } else if (flag == "--log") {
      options.logFile = value;
    } else {
      return Usage();
    }
  }
  if (options.root.empty() || !havePort || options.certFile.empty() || options.keyFile.empty())
    return Usage();

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Without this, writing to a connection the client has closed would end the process instead of
  // returning an error.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    tools::ContentServer server(options);
    // std::endl flushes, so a program reading this through a pipe gets the address at once.
    std::cout << "listening on " << server.origin() << std::endl;
    while (!stopRequested) pause();
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "brindlemere-content-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
