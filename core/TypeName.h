#pragma once
// The simple name of a C++ type (no namespace), which is the key services and
// models are registered under: "BusService" for core::BusService.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace core {

inline std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments before looking for the last namespace separator.
  std::string head = name.substr(0, name.find('<'));
  auto colon = head.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <class T>
std::string SimpleTypeName() {
  return SimpleTypeName(typeid(T));
}

}  // namespace core
