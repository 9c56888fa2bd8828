#pragma once
// The body text of the "stay" prompt: an authored template whose "%d" is
// replaced by the picture's percentage.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace ui {

class UrgeNotiControllor : public engine::Component {
 public:
  engine::Text* Text_Tips = nullptr;

  bool Visable() const;
  void SetVisable(bool visible);
  // Remembers the text as it stands as the template.
  void InitText();
  // The template with every "%d" replaced by `percent` followed by "%".
  void SetPercent(const std::string& percent);

 private:
  std::string template_;
  bool templateRead_ = false;
};

}  // namespace ui
