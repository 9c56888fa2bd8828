/*
 * Handles the click event by building a mailto link and passing it to the device to open. The
 * address is read from the deploy configuration at each tap; an empty one is logged and nothing
 * opens.
 */
#include "ui/FeedbackButton.h"

#include "core/Boot.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/web/WebRequest.h"

namespace ui {

FeedbackButton::FeedbackButton() {
  NodeHandlers::Declare<FeedbackButton>([](auto& t) { t.Add("ClickEvent", &FeedbackButton::OnClickEvent); });
}

std::string FeedbackButton::MailAddress(const std::string& address, const std::string& subject,
                                        const std::string& body) {
  // Spaces come out as "%20", never "+", which mail programs would show.
  return "mailto:" + engine::EscapeURL(address) + "?subject=" + engine::EscapeURL(subject) +
         "&body=" + engine::EscapeURL(body);
}

void FeedbackButton::OnClickEvent(NodeEvent&, Node&) {
  const std::string& address = core::Boot::deployConfig().supportEmail;
  if (address.empty()) {
    engine::LogWarning("[FeedbackButton] no support address in the deploy configuration");
    return;
  }
  engine::Device::Get().OpenURL(MailAddress(address, "Brindlemere Feedback", ""));
}

}  // namespace ui
