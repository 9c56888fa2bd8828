/*
 * Turns stored plan and area records into runtime objects, deriving their colours from the
 * record's text or id, and raises a change notice when a fill count or filled flag really changes.
 */
#include "data/records/PlanArea.h"

namespace data {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#ff8000" gives red 255/255, green 128/255 and blue 0. HexDigit's -1 marks a character that is
// no hex digit.
engine::Color FromHex(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return engine::Color(0, 0, 0, 1);
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return engine::Color(0, 0, 0, 1);
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return engine::Color(channels[0], channels[1], channels[2], 1);
}
}  // namespace

Plan::Plan(std::shared_ptr<const PlanInfo> planInfo) : info(std::move(planInfo)) {
  fillColor = info ? FromHex(info->fillColor) : engine::Color(0, 0, 0, 1);
}

void Plan::fillCount(int32_t value) {
  if (value == fillCount_) return;
  // Stored before the notice, so whoever reacts to it reads the new count.
  fillCount_ = value;
  NotifyValueChange();
}

Area::Area(std::shared_ptr<const AreaInfo> areaInfo)
    : info(std::move(areaInfo)), stencilColor(StencilColorOf(info ? info->index : 0)) {}

// Id 300 gives green 1/255 and blue 44/255. Colours are distinct for ids 0 to 65535.
engine::Color Area::StencilColorOf(int32_t id) {
  return engine::Color(0, static_cast<float>((id / 256) % 256) / 255.0f, static_cast<float>(id % 256) / 255.0f, 1);
}

void Area::filled(bool value) {
  if (value == filled_) return;
  filled_ = value;
  NotifyValueChange();
}

}  // namespace data
