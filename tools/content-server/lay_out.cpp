// brindlemere-server-content GENERATED OUT: lays out the development server's
// content folder from the generated sample pictures (run by the build).

#include <exception>
#include <iostream>

#include "tools/content-server/ServerLayout.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: brindlemere-server-content GENERATED OUT\n";
    return 2;
  }
  try {
    tools::LayOutServerFolder(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "brindlemere-server-content: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
