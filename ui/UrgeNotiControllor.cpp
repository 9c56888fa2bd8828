/*
 * Shows or hides the prompt and fills its percentage in from a template read once, so later calls
 * start from the authored text and not from the previous result.
 */
#include "ui/UrgeNotiControllor.h"

#include "platform/engine/SceneObject.h"

namespace ui {

bool UrgeNotiControllor::Visable() const { return sceneObject().activeSelf(); }

void UrgeNotiControllor::SetVisable(bool visible) { sceneObject().SetActive(visible); }

void UrgeNotiControllor::InitText() {
  template_ = Text_Tips ? Text_Tips->text() : std::string();
  templateRead_ = true;
}

void UrgeNotiControllor::SetPercent(const std::string& percent) {
  if (!templateRead_) InitText();
  if (!Text_Tips) return;
  const std::string with = percent + "%";
  std::string out;
  for (std::size_t i = 0; i < template_.size();) {
    // Inserted text is not scanned again; "%d done" with "40" gives "40% done".
    if (template_.compare(i, 2, "%d") == 0) {
      out += with;
      i += 2;
    } else {
      out += template_[i++];
    }
  }
  Text_Tips->SetText(out);
}

}  // namespace ui
