#pragma once
// The first stage of the JSON type registry: the app's own record formats.
// It knows every content-server record and the array of it, and the two
// local records (DetailJson and the offline pack), each also as a shared
// pointer. The offline list and the launch-data document's top-level array
// are left to the generic stage.

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "net/json/JsonArrayFormat.h"
#include "net/json/JsonRecordFormat.h"
#include "net/records/DetailJson.h"
#include "net/records/LaunchDataApiRecords.h"
#include "net/records/LevelInfoExtendablePack.h"
#include "net/records/LevelListApiRecords.h"

namespace net {

using JsonServerRecords =
    std::tuple<LevelListApiRecords::RequestResultType, LevelListApiRecords::ElementType,
               LaunchDataApiRecords::RequestResultType, LaunchDataApiRecords::BannerElementType,
               LaunchDataApiRecords::CategroyElementType, LaunchDataApiRecords::CollectionElementType,
               LaunchDataApiRecords::ExplainRadio, LaunchDataApiRecords::PropsRadio,
               LaunchDataApiRecords::LevelRewardIamgeAddress, LaunchDataApiRecords::NewChannelElementType,
               LaunchDataApiRecords::AchievementElementType, LaunchDataApiRecords::AchiTaskElementData,
               LaunchDataApiRecords::HighlightElementType>;

using JsonLocalRecords = std::tuple<DetailJson, LevelInfoExtendablePack>;

template <class R, class List>
struct JsonListHolds;
template <class R, class... Rs>
struct JsonListHolds<R, std::tuple<Rs...>> : std::bool_constant<(std::is_same_v<R, Rs> || ...)> {};

template <class R>
concept JsonServerRecord = JsonListHolds<R, JsonServerRecords>::value;
template <class R>
concept JsonOwnRecord = JsonServerRecord<R> || JsonListHolds<R, JsonLocalRecords>::value;

template <class T>
struct JsonOwnStage {
  static constexpr bool Knows = false;
};

template <JsonOwnRecord R>
struct JsonOwnStage<std::optional<R>> {
  static constexpr bool Knows = true;
  template <class Registry>
  static std::unique_ptr<JsonFormat<std::optional<R>>> Create(Registry& registry) {
    return std::make_unique<JsonRecordFormat<R>>(registry);
  }
};

// The launch-data document's own top-level array is the generic stage's, like the offline list.
template <JsonServerRecord R>
requires(!std::is_same_v<R, LaunchDataApiRecords::RequestResultType>) struct JsonOwnStage<JsonRecordArray<R>> {
  static constexpr bool Knows = true;
  template <class Registry>
  static std::unique_ptr<JsonFormat<JsonRecordArray<R>>> Create(Registry& registry) {
    return std::make_unique<JsonArrayFormat<std::optional<R>>>(registry.template Get<std::optional<R>>());
  }
};

// A record held by shared pointer, as the picture records pass packs around; a null pointer is the JSON null.
template <class R>
class JsonSharedRecordFormat : public JsonFormat<std::shared_ptr<R>> {
 public:
  explicit JsonSharedRecordFormat(const JsonFormat<std::optional<R>>& record) : record_(record) {}

  std::shared_ptr<R> Read(JsonReader& reader) const override {
    std::optional<R> value = record_.Read(reader);
    return value ? std::make_shared<R>(std::move(*value)) : nullptr;
  }

  void Write(JsonWriter& writer, const std::shared_ptr<R>& value) const override {
    if (value)
      record_.Write(writer, std::optional<R>(*value));
    else
      writer.Null();
  }

 private:
  const JsonFormat<std::optional<R>>& record_;
};

template <JsonOwnRecord R>
struct JsonOwnStage<std::shared_ptr<R>> {
  static constexpr bool Knows = true;
  template <class Registry>
  static std::unique_ptr<JsonFormat<std::shared_ptr<R>>> Create(Registry& registry) {
    return std::make_unique<JsonSharedRecordFormat<R>>(registry.template Get<std::optional<R>>());
  }
};

// Builds every format of the stage, for a start-up that wants no format built on first use.
template <class Registry>
void PrepareJsonOwnStage(Registry& registry) {
  [&]<class... Rs>(std::tuple<Rs...>*) {
    (registry.template Get<std::optional<Rs>>(), ...);
    (registry.template Get<JsonRecordArray<Rs>>(), ...);
  }(static_cast<JsonServerRecords*>(nullptr));
  [&]<class... Rs>(std::tuple<Rs...>*) {
    (registry.template Get<std::optional<Rs>>(), ...);
  }(static_cast<JsonLocalRecords*>(nullptr));
}

}  // namespace net
