/*
 * Maps a toast's message type to its text, translated or fixed.
 */
#include "core/Messages.h"

#include "platform/engine/Localization.h"

namespace core {

std::string ShowToast::toastText() const {
  auto key = [](const char* k) { return engine::Localization::Get().Translate(k); };
  // Switches on the number because the enumeration names no values: 7 gives key 10131 translated,
  // while 1 has no case and yields an empty string.
  switch (static_cast<int32_t>(messageType)) {
    case 0: return key("10135");
    case 2: return key("10136");
    case 3: return key("10134");
    case 4: return key("10163");
    case 5: return key("10162");
    case 6: return key("10133");
    case 7: return key("10131");
    case 8: return "Permission denied";
    case 9: return "Image save failed";
    case 10: return key("10116");
    case 11: return key("11004");
    case 12: return "Game start failed.";
    case 13: return key("10107");
    case 14: return key("10184");
    case 15: return "请输入正确的内容";
    default: return "";
  }
}

}  // namespace core
