#pragma once
// The start-up's view of the resolution service: the canvas size and scale
// for the screen against a design size. The interface toolkit derives the
// real service from this one.

#include <algorithm>
#include <any>
#include <array>

#include "core/BaseService.h"
#include "core/Utils.h"
#include "platform/engine/Device.h"

namespace core {

struct ResolutionPolicy {
  float designWidth = 750;
  float designHeight = 1334;
  float pixelsPerUnit = 100;
};

class ResolutionService : public BaseService {
 public:
  void Init(std::any param) override {
    policy = Utils::ParseAs<ResolutionPolicy>(param);
    initState.Confirm();
  }
  // The canvas size in canvas units.
  virtual std::array<float, 2> GetCurrentResolution() const {
    initState.AssertOnInitializd();
    auto& d = engine::Device::Get();
    float aspect = static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight);
    if (aspect > policy.designWidth / policy.designHeight) return {aspect * policy.designHeight, policy.designHeight};
    return {policy.designWidth, policy.designWidth / aspect};
  }
  virtual float GetCanvasScaleFactor() const {
    initState.AssertOnInitializd();
    auto& d = engine::Device::Get();
    return std::min(static_cast<float>(d.screenWidth) / policy.designWidth,
                    static_cast<float>(d.screenHeight) / policy.designHeight);
  }

  ResolutionPolicy policy;
};

}  // namespace core
