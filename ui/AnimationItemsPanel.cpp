/*
 * Waits in a routine for the framework-ready task, since the low-end verdict is read from the
 * framework, then sets the object's active state once.
 */
#include "ui/AnimationItemsPanel.h"

#include "core/Boot.h"
#include "core/Framework.h"
#include "platform/engine/SceneObject.h"

namespace ui {

void AnimationItemsPanel::Start() { StartRoutine(ShowWhenReady()); }

engine::Routine AnimationItemsPanel::ShowWhenReady() {
  co_await engine::WaitForTask(core::Boot::frameworkReady());
  sceneObject().SetActive(!core::Framework::runningOnLowEndHardware());
}

}  // namespace ui
