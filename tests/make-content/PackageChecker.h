#pragma once

#include <map>
#include <string>
#include <vector>

// Reads a generated picture package back with the real libraries (libzip, libwebp, poppler, nlohmann-json)
// and checks every rule the game relies on, independently of the generator's own code.

struct PackageFacts {
  std::map<std::string, std::string> entries;  // name -> bytes
  std::vector<uint16_t> encryptionMethods;     // one per entry
  int width = 0;
  int height = 0;
  int areas = 0;
  int plans = 0;
};

// Opens `zipPath` with `password` and fills `facts`; fails the current test on any broken rule.
void CheckPackage(const std::string& zipPath, const std::string& id, const std::string& password,
                  const std::string& sizeType, bool colored, PackageFacts& facts);

// True when libzip refuses to read any entry of the archive with this password.
bool RefusesPassword(const std::string& zipPath, const std::string& password);

// Decodes a JPEG and returns its size; {0, 0} when it does not decode.
std::pair<int, int> JpegSize(const std::string& bytes);

std::string ReadFile(const std::string& path);
