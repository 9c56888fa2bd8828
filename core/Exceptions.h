#pragma once
// The app's own exception types. Each records where it was thrown (the
// logger prints that as its stack trace).

#include <string>

#include "platform/engine/Log.h"

namespace core {

// Base of the exceptions that carry only their default message.
class AppException : public engine::TracedException {
 public:
  explicit AppException(const std::string& message, std::source_location where = std::source_location::current())
      : engine::TracedException(message, where) {}
};

#define BRINDLEMERE_DEFAULT_EXCEPTION(Name)                                                            \
  class Name : public AppException {                                                                   \
   public:                                                                                             \
    explicit Name(std::source_location where = std::source_location::current())                        \
        : AppException("Exception of type '" #Name "' was thrown.", where) {}                          \
  };

BRINDLEMERE_DEFAULT_EXCEPTION(WrongTypeException)
BRINDLEMERE_DEFAULT_EXCEPTION(UninitializedException)
BRINDLEMERE_DEFAULT_EXCEPTION(DuplicateServiceException)
BRINDLEMERE_DEFAULT_EXCEPTION(InitInProgressException)
BRINDLEMERE_DEFAULT_EXCEPTION(WebRequestAlreadingRunningException)
BRINDLEMERE_DEFAULT_EXCEPTION(MismatchedDereferenceException)
BRINDLEMERE_DEFAULT_EXCEPTION(NetworkConnectionException)
BRINDLEMERE_DEFAULT_EXCEPTION(CorruptedZipfileException)
BRINDLEMERE_DEFAULT_EXCEPTION(CorruptedLevelDataException)

#undef BRINDLEMERE_DEFAULT_EXCEPTION

// A resource that could not be loaded: the address, the load descriptor's type
// and the requested data type.
class ResourceLoadException : public AppException {
 public:
  ResourceLoadException(const std::string& address, const std::string& descriptorType, const std::string& dataType,
                        std::source_location where = std::source_location::current())
      : AppException("Resource load Failed !! [" + address + "] [" + descriptorType + "] [" + dataType + "]", where) {}
};

// A set-up phase of the game's renderers that failed.
class FailedToInitException : public AppException {
 public:
  explicit FailedToInitException(const std::string& initPhase,
                                 std::source_location where = std::source_location::current())
      : AppException("Failed to init [" + initPhase + "]", where), message("Failed to init [" + initPhase + "]") {}
  std::string message;
};

}  // namespace core
