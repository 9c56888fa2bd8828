#pragma once
// The canvas that holds the pages and the navigation bar. Hidden while a
// picture is open: its canvas is switched off and sorted to 0; shown, it is
// sorted to 4. Setting the value it already has does nothing.

#include "platform/engine/Component.h"
#include "platform/engine/ui/Canvas.h"

namespace shell {

class MainUIView : public engine::Component {
 public:
  static constexpr int kShownSortingOrder = 4;
  static constexpr int kHiddenSortingOrder = 0;

  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  // The canvas of its own object, looked up on first use and kept.
  engine::Canvas* MainCanvas();

 private:
  bool visible_ = true;
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace shell
