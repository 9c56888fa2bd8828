#pragma once
// Fitting design-unit pages to the actual screen: the canvas fitter applies
// the scale factor once and announces CanvasFitted; the others then size and
// place their own rectangle to the whole screen, the safe area, or the strip
// between a screen edge and the safe area.

#include <memory>

#include "core/IMessageListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "ui/NodeEvent.h"

namespace ui {

class CanvasFitter : public engine::Component {
 protected:
  void Awake() override;

 private:
  engine::Task<> Fit();
  engine::Task<> fit_;
};

// Sent to the node of a safe-area fitter's object after it has fitted.
class AreaFittedEvent : public NodeEventOf<AreaFittedEvent> {};

// Base of the fitters that fit on every CanvasFitted after they registered.
class CanvasFittedListener : public engine::Component, public core::IMessageListener {
 public:
  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }
  virtual void OnCanvasFitted() = 0;

 protected:
  void Awake() override;

 private:
  engine::Task<> Attach();
  engine::Task<> attach_;
};

class FullScreenFitter : public CanvasFittedListener {
 public:
  engine::Vector2 sizeDelta;
  engine::Vector2 offset;
  void OnCanvasFitted() override;
};

class SafeAreaFitter : public CanvasFittedListener {
 public:
  float paddingTop = 0;
  float paddingBottom = 0;
  void OnCanvasFitted() override;
};

class SafeAreaTopOverflowFitter : public CanvasFittedListener {
 public:
  float overflow() const { return overflow_; }
  // Fits again at once.
  void SetOverflow(float overflow);
  void OnCanvasFitted() override;

 private:
  float overflow_ = 0;
};

class SafeAreaBottomOverflowFitter : public CanvasFittedListener {
 public:
  float overflow() const { return overflow_; }
  void SetOverflow(float overflow);
  void OnCanvasFitted() override;

 private:
  float overflow_ = 0;
};

}  // namespace ui
