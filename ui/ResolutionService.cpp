/*
 * Fits the design resolution to the screen's aspect and keeps the results for later queries. Init
 * does the calculation once and confirms the state last, which unlocks the four getters. The two
 * centre queries bypass those stored values and read the device on each call.
 */
#include "ui/ResolutionService.h"

#include <algorithm>
#include <sstream>

#include "core/Exceptions.h"
#include "core/Utils.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"

namespace ui {

// The safe area is logged first, so it appears even when the parameter is rejected.
void ResolutionService::Init(std::any param) {
  LogSafeArea();
  try {
    policy = core::Utils::ParseAs<ResolutionPolicy>(param);
  } catch (const std::exception& e) {
    // Not a policy: the service stays unconfirmed and every getter throws.
    engine::LogError(std::string("ResolutionService: ") + e.what());
    return;
  }
  auto& d = engine::Device::Get();
  float w = static_cast<float>(d.screenWidth), h = static_cast<float>(d.screenHeight);
  float W = policy.designWidth, H = policy.designHeight;
  // One design side is kept and the other grows to match the screen. With a 750 × 1334 design, a
  // 1500 × 3000 screen has aspect 0.5, below 0.562, so the width stays 750 and the height becomes
  // 1500.
  float a = w / h;
  if (a > W / H)
    current_ = {a * H, H};
  else
    current_ = {W, W / a};
  pixelsPerUnit_ = static_cast<int>(policy.pixelsPerUnit);
  // The smaller ratio belongs to the side that was kept. In that example it is min(2, 2.25) = 2,
  // and f below is its inverse, 0.5, so a safe area edge at pixel 2900 lands at 1450.
  scaleFactor_ = std::min(w / W, h / H);
  // The current resolution has the screen's aspect, so one factor serves both axes.
  float f = current_[0] / w;
  const auto& s = d.safeArea;
  safeArea_ = engine::Rect::MinMaxRect(f * s.xMin, f * s.yMin, f * s.xMax, f * s.yMax);
  initState.Confirm();
}

std::array<float, 2> ResolutionService::GetCurrentResolution() const {
  initState.AssertOnInitializd();
  return current_;
}

float ResolutionService::GetCanvasScaleFactor() const {
  initState.AssertOnInitializd();
  return scaleFactor_;
}

int ResolutionService::GetPixelPerUnit() const {
  initState.AssertOnInitializd();
  return pixelsPerUnit_;
}

engine::Rect ResolutionService::GetSafeArea() const {
  initState.AssertOnInitializd();
  return safeArea_;
}

namespace {
engine::Vector2 ToLocal(const engine::RectTransform& rect, engine::Vector2 screen) {
  engine::Vector2 local;
  engine::ScreenMapping::ScreenToLocal(rect, screen, nullptr, local);
  return local;
}
}  // namespace

// Needs no Init, since the pixels come straight from the device.
engine::Vector2 ResolutionService::SafeAreaCenterInRect(const engine::RectTransform& rect) const {
  const auto& s = engine::Device::Get().safeArea;
  return ToLocal(rect, {(s.xMin + s.xMax) * 0.5f, (s.yMin + s.yMax) * 0.5f});
}

engine::Vector2 ResolutionService::ScreenCenterInRect(const engine::RectTransform& rect) const {
  auto& d = engine::Device::Get();
  return ToLocal(rect, {d.screenWidth * 0.5f, d.screenHeight * 0.5f});
}

void ResolutionService::LogSafeArea() const {
  const auto& s = engine::Device::Get().safeArea;
  std::ostringstream text;
  text << "SafeArea : [(x:" << s.xMin << ", y:" << s.yMin << ", width:" << (s.xMax - s.xMin)
       << ", height:" << (s.yMax - s.yMin) << ")]";
  engine::Log(text.str());
}

}  // namespace ui
