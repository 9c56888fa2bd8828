#pragma once
// The binary serialisation of the app's id collections: the picture registry
// (a set of ids), the gallery lists (lists of ids, newest first) and the
// image registry (a set of int32 address hashes).
//
// Each file is one standard stream whose root is a single-dimensional array:
// the stream header, an array of strings (each element a string object) or
// of int32, and the end record. The stream names no class and no library, so
// reading it never resolves a type named by the file. The reader accepts
// exactly that shape, checks every length against the bytes that remain,
// and throws NrbfFormatException for anything else.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace data {

class NrbfFormatException : public engine::TracedException {
 public:
  using engine::TracedException::TracedException;
};

class NrbfCollections {
 public:
  // Writes the texts in the order given (a set in first-insertion order).
  static std::vector<uint8_t> WriteStrings(const std::vector<std::string>& values);
  static std::vector<uint8_t> WriteInt32s(const std::vector<int32_t>& values);

  // A list keeps duplicates; a set keeps the first of each, in file order.
  static std::vector<std::string> ReadStringList(std::span<const uint8_t> bytes);
  static std::vector<std::string> ReadStringSet(std::span<const uint8_t> bytes);
  static std::vector<int32_t> ReadInt32Set(std::span<const uint8_t> bytes);
};

}  // namespace data
