#pragma once
// The client headers the content server reads ("x-client-version" to
// "x-client-zone"), made in one place so that every request to the server
// describes the app alike: the content requests (net's EngineHttpRequest) and
// the featured-collection popup's request of the start-up (Booter::ApplyHeader).
// Each caller keeps its own rule of when the headers are sent. Main thread.

#include <string>
#include <utility>
#include <vector>

namespace core {

using ClientHeaderList = std::vector<std::pair<std::string, std::string>>;

// The seven headers in the order they are sent, with their values now: the
// package version, the preference "distinctId" (empty when missing), "Android"
// on Android and "iOS" otherwise, Unix milliseconds, the system language's
// code (Utils::GetCountryCodeFromLanaguage), the region code, the whole-hour
// offset from UTC.
ClientHeaderList ClientHeaders();

}  // namespace core
