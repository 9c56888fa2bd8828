#include "platform/engine/Log.h"

#include <cstdio>

namespace engine {

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

TracedException::TracedException(const std::string& message, std::source_location where)
    : std::runtime_error(message), where_(where) {}

std::string TracedException::StackTrace() const {
  return std::string(where_.file_name()) + ":" + std::to_string(where_.line()) + " (" +
         where_.function_name() + ")";
}

std::string StackTraceOf(const std::exception& e) {
  if (auto* traced = dynamic_cast<const TracedException*>(&e)) return traced->StackTrace();
  return "(no stack trace)";
}

std::string DescribeException(const std::exception_ptr& e) {
  if (!e) return "no exception";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

void DefaultLogHandler::LogFormat(LogType type, const void*, const std::string& text) {
  Logger::Get().Emit(type, text);
}

void DefaultLogHandler::LogException(const std::exception_ptr& exception, const void*) {
  std::string text;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    text = e.what() + std::string("\n") + StackTraceOf(e);
  } catch (...) {
    text = "unknown exception\n(no stack trace)";
  }
  Logger::Get().Emit(LogType::Exception, text);
}

Logger& Logger::Get() {
  static Logger logger;
  return logger;
}

Logger::Logger() : handler_(&default_) {
  stackTraces_[LogType::Warning] = StackTraceLogType::ScriptOnly;
}

ILogHandler& Logger::SetHandler(ILogHandler& handler) {
  ILogHandler& previous = *handler_;
  handler_ = &handler;
  return previous;
}

void Logger::ResetHandler() { handler_ = &default_; }

StackTraceLogType Logger::GetStackTraceLogType(LogType type) const {
  auto it = stackTraces_.find(type);
  return it == stackTraces_.end() ? StackTraceLogType::ScriptOnly : it->second;
}

void Logger::Log(LogType type, const std::string& text, const void* context) {
  if (!logEnabled) return;
  handler_->LogFormat(type, context, text);
}

void Logger::LogException(const std::exception_ptr& exception, const void* context) {
  if (!logEnabled) return;
  handler_->LogException(exception, context);
}

void Logger::SetSink(std::function<void(const LogLine&)> sink) {
  std::lock_guard lock(sinkMutex_);
  sink_ = std::move(sink);
}

void Logger::Emit(LogType type, const std::string& text) {
  std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
  std::lock_guard lock(sinkMutex_);
  if (sink_) sink_(LogLine{type, text});
}

LogCapture::LogCapture() {
  Logger::Get().SetSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() { Logger::Get().SetSink(nullptr); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogType type, const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.type == type && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
