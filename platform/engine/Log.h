#pragma once
// The engine's logger. Every part of the app logs through `Logger`; the handler
// that turns messages into lines can be replaced (the start-up installs its own)
// and the handler in place before a replacement can be read back.
//
// Texts may carry rich-text markup (<color=#RRGGBB>…</color>, <b>, <i>,
// <size=N>). Handlers and the test sink receive them as logged; only the line
// written to standard error renders the markup: as ANSI colour and weight
// when standard error is a terminal, else as plain text.

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType type);

// How the line on standard error shows markup.
enum class LogMarkup { Ansi, Plain };
// `text` with its markup tags as ANSI escapes or removed. Text that is not a
// known, well-formed tag stays as it is; colours still open at the end are reset.
std::string RenderLogMarkup(const std::string& text, LogMarkup mode);

// How much stack trace a log type carries. Recorded only: the layer has no
// symbolised traces.
enum class StackTraceLogType { None, ScriptOnly, Full };

// Base of the app's own exceptions: it records where it was thrown, which is
// what the logger prints as the exception's stack trace.
class TracedException : public std::runtime_error {
 public:
  explicit TracedException(const std::string& message,
                           std::source_location where = std::source_location::current());
  const std::source_location& Where() const { return where_; }
  std::string StackTrace() const;

 private:
  std::source_location where_;
};

// "file:line (function)" for a traced exception, else "(no stack trace)".
std::string StackTraceOf(const std::exception& e);
// The message of an exception pointer; "unknown exception" for non-std types.
std::string DescribeException(const std::exception_ptr& e);

class ILogHandler {
 public:
  virtual ~ILogHandler() = default;
  // The text arrives already formatted; `context` names the object that logged, if any.
  virtual void LogFormat(LogType type, const void* context, const std::string& text) = 0;
  virtual void LogException(const std::exception_ptr& exception, const void* context) = 0;
};

// Writes one line a message to standard error, and to the installed test sink.
class DefaultLogHandler : public ILogHandler {
 public:
  void LogFormat(LogType type, const void* context, const std::string& text) override;
  void LogException(const std::exception_ptr& exception, const void* context) override;
};

struct LogLine {
  LogType type;
  std::string text;
};

class Logger {
 public:
  // The process-wide logger.
  static Logger& Get();

  bool logEnabled = true;

  ILogHandler& Handler() { return *handler_; }
  // Installs a handler and returns the one it replaces. The caller keeps ownership.
  ILogHandler& SetHandler(ILogHandler& handler);
  void ResetHandler();
  ILogHandler& DefaultHandler() { return default_; }

  void SetStackTraceLogType(LogType type, StackTraceLogType kind) { stackTraces_[type] = kind; }
  StackTraceLogType GetStackTraceLogType(LogType type) const;

  void Log(LogType type, const std::string& text, const void* context = nullptr);
  void LogException(const std::exception_ptr& exception, const void* context = nullptr);

  // How standard error shows markup; chosen at start from whether it is a terminal.
  void SetMarkup(LogMarkup markup) { markup_ = markup; }
  LogMarkup markup() const { return markup_.load(); }

  // Test sink: while set, the default handler also hands every line to it.
  void SetSink(std::function<void(const LogLine&)> sink);
  void Emit(LogType type, const std::string& text);

  // The layer logs with "Is debug logging enabled" meaning the enable flag.
  bool IsDebugEnabled() const { return logEnabled; }

 private:
  Logger();
  DefaultLogHandler default_;
  ILogHandler* handler_;
  std::map<LogType, StackTraceLogType> stackTraces_;
  std::mutex sinkMutex_;
  std::function<void(const LogLine&)> sink_;
  std::atomic<LogMarkup> markup_{LogMarkup::Plain};  // read by every thread that logs
};

inline void Log(const std::string& text) { Logger::Get().Log(LogType::Log, text); }
inline void LogWarning(const std::string& text) { Logger::Get().Log(LogType::Warning, text); }
inline void LogError(const std::string& text) { Logger::Get().Log(LogType::Error, text); }
inline void LogException(const std::exception_ptr& e) { Logger::Get().LogException(e); }

// Collects every logged line while it lives; tests read what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(const std::string& fragment) const;
  bool Contains(LogType type, const std::string& fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
