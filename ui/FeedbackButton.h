#pragma once
// The settings' feedback button: a tap opens the mail composer addressed to
// the support address of the deploy configuration, with the subject
// "Brindlemere Feedback" and an empty body.

#include <string>

#include "ui/NodeEvent.h"

namespace ui {

class FeedbackButton : public engine::Component {
 public:
  FeedbackButton();
  void OnClickEvent(NodeEvent& e, Node& dispatcher);

  // "mailto:{address}?subject={subject}&body={body}", each part escaped.
  static std::string MailAddress(const std::string& address, const std::string& subject, const std::string& body);
};

}  // namespace ui
