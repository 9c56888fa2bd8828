/*
 * Log messages and exceptions pass from Logger to the installed handler. The default handler turns
 * them into text and hands them back to Logger::Emit, which writes standard error and then calls
 * the sink. Markup is rendered just for standard error, so the sink and LogCapture see the tags as
 * logged. The handler pointer, the markup mode and the sink live in the one Logger; a mutex guards
 * the sink, and LogCapture guards its own lines with a second one.
 */
#include "platform/engine/Log.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace engine {

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached when the value is none of the enumerators, for example after a cast from an integer.
  return "Log";
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" as the ANSI true-colour foreground; false if malformed.
bool ColourEscape(std::string_view value, std::string& out) {
  // The length check comes first so that value[0] exists, and the loop then vets every digit, so
  // HexDigit cannot give -1 in the channel sums. "#FF8000" becomes 255;128;0. The alpha digits of
  // the long form are checked but not used.
  if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return false;
  int channel[3];
  for (std::size_t i = 1; i < value.size(); ++i)
    if (HexDigit(value[i]) < 0) return false;
  for (int c = 0; c < 3; ++c) channel[c] = HexDigit(value[1 + 2 * c]) * 16 + HexDigit(value[2 + 2 * c]);
  out = "\x1b[38;2;" + std::to_string(channel[0]) + ";" + std::to_string(channel[1]) + ";" +
        std::to_string(channel[2]) + "m";
  return true;
}

bool IsWholeNumber(std::string_view value) {
  // An empty value is refused, so "<size=>" stays in the text, as does "<size=12.5>".
  if (value.empty()) return false;
  for (char c : value)
    if (c < '0' || c > '9') return false;
  return true;
}

// Code 39 restores only the foreground colour, so closing a colour leaves bold and italic on.
constexpr const char* kDefaultColour = "\x1b[39m";

}  // namespace

std::string RenderLogMarkup(const std::string& text, LogMarkup mode) {
  const bool ansi = mode == LogMarkup::Ansi;
  std::string out;
  out.reserve(text.size());
  std::vector<std::string> colours;  // the open colours, innermost last
  std::size_t i = 0;
  while (i < text.size()) {
    // A '<' with no '>' after it is ordinary text, copied by the branch below.
    std::size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string::npos;
    if (close == std::string::npos) {
      out += text[i++];
      continue;
    }
    const std::string_view tag(text.data() + i + 1, close - i - 1);
    std::string escape;
    bool known = true;
    if (tag.starts_with("color=")) {
      known = ColourEscape(tag.substr(6), escape);
      if (known) colours.push_back(escape);
    } else if (tag == "/color") {
      if (!colours.empty()) colours.pop_back();
      // Terminals keep no colour stack, so closing an inner colour has to send the outer one
      // again: after red, blue and one closing tag the text is red. A closing tag with nothing
      // open selects the default colour.
      escape = colours.empty() ? kDefaultColour : colours.back();
    } else if (tag == "b") {
      escape = "\x1b[1m";
    } else if (tag == "/b") {
      // Bold and italic are not counted: one closing tag ends the style however many were opened.
      escape = "\x1b[22m";
    } else if (tag == "i") {
      escape = "\x1b[3m";
    } else if (tag == "/i") {
      escape = "\x1b[23m";
    } else if (tag.starts_with("size=")) {
      // Size tags leave the escape empty, so a valid one vanishes in both modes.
      known = IsWholeNumber(tag.substr(5));
    } else if (tag != "/size") {
      known = false;
    }
    if (!known) {
      // Just the '<' is copied and scanning resumes right behind it, so a real tag inside the
      // rejected stretch is still found: in "<x <b>" the text "<x " stays and "<b>" takes effect.
      out += text[i++];
      continue;
    }
    if (ansi) out += escape;
    i = close + 1;
  }
  // The reset keeps an unclosed style from running into later terminal output. Text without
  // escapes gets no reset.
  if (ansi && out.find('\x1b') != std::string::npos) out += "\x1b[0m";
  return out;
}

// The default for `where` is evaluated at the call, so a plain throw records its own line. A
// subclass constructor that does not pass a location on records itself instead.
TracedException::TracedException(const std::string& message, std::source_location where)
    : std::runtime_error(message), where_(where) {}

std::string TracedException::StackTrace() const {
  return std::string(where_.file_name()) + ":" + std::to_string(where_.line()) + " (" +
         where_.function_name() + ")";
}

std::string StackTraceOf(const std::exception& e) {
  // The pointer form of dynamic_cast yields null for other exception types instead of throwing.
  if (auto* traced = dynamic_cast<const TracedException*>(&e)) return traced->StackTrace();
  return "(no stack trace)";
}

std::string DescribeException(const std::exception_ptr& e) {
  // Rethrowing a null pointer is undefined, so it is answered before the try block.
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
    // Rethrowing is the way to reach the object behind an exception_ptr. The pointer must not be
    // null here.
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

Logger::Logger() : handler_(&default_), markup_(isatty(STDERR_FILENO) ? LogMarkup::Ansi : LogMarkup::Plain) {
  stackTraces_[LogType::Warning] = StackTraceLogType::ScriptOnly;
}

// The logger stores just the address, so a handler must outlive its time as the installed one.
// Passing the returned reference back to SetHandler restores the earlier handler.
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
  // The flag is tested here and in LogException, before the handler is called; Emit does not test
  // it.
  if (!logEnabled) return;
  handler_->LogFormat(type, context, text);
}

void Logger::LogException(const std::exception_ptr& exception, const void* context) {
  if (!logEnabled) return;
  handler_->LogException(exception, context);
}

void Logger::SetSink(std::function<void(const LogLine&)> sink) {
  // Emit calls the sink under this same lock, so once SetSink returns, no call to the old sink is
  // still running.
  std::lock_guard lock(sinkMutex_);
  sink_ = std::move(sink);
}

void Logger::Emit(LogType type, const std::string& text) {
  std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), RenderLogMarkup(text, markup_.load()).c_str());
  // The lock is held during the sink call and is not recursive, so a sink must not log through
  // Emit or call SetSink.
  std::lock_guard lock(sinkMutex_);
  if (sink_) sink_(LogLine{type, text});
}

// The sink holds `this`, which is why the class cannot be copied. There is one sink slot: a second
// capture takes over from the first, and destroying either one empties the slot.
LogCapture::LogCapture() {
  Logger::Get().SetSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() { Logger::Get().SetSink(nullptr); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while other threads log.
  return lines_;
}

// Searches the text as logged, so a fragment that spans a tag must include the tag.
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
