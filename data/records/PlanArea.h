#pragma once
// The runtime plan and area of an open picture, built by the game from the
// progress record's plans and areas. Setting a count or a flag to the value it
// already has does nothing; a different value is stored and then announced.

#include <cstdint>
#include <map>
#include <memory>

#include "data/records/INotifyValueChange.h"
#include "data/records/LevelProgressExtendable.h"
#include "platform/engine/Math.h"

namespace data {

class Area;

class Plan : public INotifyValueChange {
 public:
  // The colour comes from the record's "#rrggbb" text; a text that is not one gives opaque black.
  explicit Plan(std::shared_ptr<const PlanInfo> planInfo);

  std::shared_ptr<const PlanInfo> info;
  engine::Color fillColor;
  std::map<int32_t, Area*> areas;  // filled by the game; the areas belong to it

  int32_t fillCount() const { return fillCount_; }
  void fillCount(int32_t value);

 private:
  int32_t fillCount_ = 0;
};

class Area : public INotifyValueChange {
 public:
  explicit Area(std::shared_ptr<const AreaInfo> areaInfo);

  std::shared_ptr<const AreaInfo> info;
  // The colour the area is keyed under in the region image: green = id / 256, blue = id mod 256.
  engine::Color stencilColor;
  Plan* plan = nullptr;  // set by the game

  bool filled() const { return filled_; }
  void filled(bool value);

  static engine::Color StencilColorOf(int32_t id);

 private:
  bool filled_ = false;
};

}  // namespace data
