#pragma once
// One of the four main pages (library, collections, daily, gallery) as the
// root view controller switches them. A page hides by scaling its root to 0
// and switching off its input (the canvas group on its object stops taking
// pointers), never by deactivating its objects, so its lists keep their
// state. The pages' own content is built by their own screens on top of this.

#include "game/view/ViewType.h"
#include "platform/engine/Component.h"
#include "ui/PopupService.h"

namespace shell {

class PageView : public engine::Component, public ui::IVisible {
 public:
  ViewType viewType = ViewType::None;

  bool visible() const override { return visible_; }
  void SetVisible(bool visible) override;

 protected:
  void Awake() override { Apply(); }

 private:
  void Apply();
  bool visible_ = true;
};

}  // namespace shell
