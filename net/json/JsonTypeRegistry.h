#pragma once
// Finds the one format that reads (and writes) a type of the app's JSON
// records. Three stages are consulted in order: the app's own record formats,
// the reader's built-in formats, then the generic arrays over anything the
// chain resolves. Which stage answers is settled when the program is built;
// the format itself is created on first request (or by Prepare at start-up)
// and kept for the rest of the run, so every later read shares it. Lookups
// may run on any thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "net/json/JsonArrayFormat.h"
#include "net/json/JsonBuiltinFormats.h"
#include "net/json/JsonFormat.h"
#include "net/json/JsonReader.h"
#include "net/json/JsonWriter.h"
#include "net/records/JsonOwnStage.h"

namespace net {

class JsonTypeRegistry {
 public:
  // Bodies above this size are refused before reading.
  static constexpr std::size_t kMaxDocumentBytes = 32u << 20;

  // The registry of the running app.
  static JsonTypeRegistry& Shared();

  // Builds every own record format now, so that no request builds one later.
  void Prepare() { PrepareJsonOwnStage(*this); }

  template <class T>
  const JsonFormat<T>& Get();

  // One whole JSON text as T: one value and nothing after it but white space.
  template <class T>
  T ReadDocument(std::string_view bytes) {
    if (bytes.size() > kMaxDocumentBytes)
      throw JsonFormatException("document of " + std::to_string(bytes.size()) + " bytes is too large");
    const JsonFormat<T>& format = Get<T>();
    JsonReader reader(bytes);
    T value = format.Read(reader);
    reader.EndDocument();
    return value;
  }

  template <class T>
  std::string WriteDocument(const T& value) {
    JsonWriter writer;
    Get<T>().Write(writer, value);
    return writer.Take();
  }

 private:
  template <class>
  static constexpr bool NoStageKnows = false;

  std::shared_mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<JsonFormatBase>> formats_;
};

template <class T>
const JsonFormat<T>& JsonTypeRegistry::Get() {
  const std::type_index key(typeid(T));
  {
    std::shared_lock lock(mutex_);
    if (auto it = formats_.find(key); it != formats_.end()) return static_cast<const JsonFormat<T>&>(*it->second);
  }
  // Built outside the lock, because a format asks the registry for the formats of its fields and elements.
  std::unique_ptr<JsonFormat<T>> made;
  if constexpr (JsonOwnStage<T>::Knows)
    made = JsonOwnStage<T>::Create(*this);
  else if constexpr (JsonBuiltinStage<T>::Knows)
    made = JsonBuiltinStage<T>::Create(*this);
  else if constexpr (JsonGenericStage<T>::Knows)
    made = JsonGenericStage<T>::Create(*this);
  else
    static_assert(NoStageKnows<T>, "no JSON format for this type");
  std::unique_lock lock(mutex_);
  // When two threads built the same format at once, the first one stored wins and the other is dropped unused.
  auto [it, inserted] = formats_.try_emplace(key, std::move(made));
  return static_cast<const JsonFormat<T>&>(*it->second);
}

}  // namespace net
