#pragma once
// The app's log handler: every message goes on to the handler that was in
// place before as a warning, assertions as ordinary messages; exceptions
// pass unchanged.

#include "platform/engine/Log.h"

namespace core {

class CustomLogHandler : public engine::ILogHandler {
 public:
  // Takes the logger's current handler as the one to pass to.
  CustomLogHandler() : previousHandler(&engine::Logger::Get().Handler()) {}
  void LogFormat(engine::LogType type, const void* context, const std::string& text) override {
    previousHandler->LogFormat(type == engine::LogType::Assert ? engine::LogType::Log : engine::LogType::Warning,
                               context, text);
  }
  void LogException(const std::exception_ptr& exception, const void* context) override {
    previousHandler->LogException(exception, context);
  }
  engine::ILogHandler* previousHandler;
};

}  // namespace core
