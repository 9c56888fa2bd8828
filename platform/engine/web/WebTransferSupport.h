#pragma once
// Steps every backend shares, so the libcurl backend and the fake one treat
// local files and image bodies alike.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/web/WebBackend.h"

namespace engine {

// The local path of a "file://" address or of a plain absolute path, which the
// resource loader passes as is; nothing for any other address.
std::optional<std::filesystem::path> LocalPathOf(const std::string& url);

// Reads a local file whole. A missing or unreadable file is a connection
// error, as a server that cannot be reached would be.
WebTransferOutcome ReadLocalFile(const std::filesystem::path& path);

// For image requests: decodes a successful body into pixels, or turns the
// outcome into a data-processing error that says why it could not.
void DecodeImageBody(const WebTransferSpec& spec, WebTransferOutcome& outcome);

// Runs one step of a transfer on a backend's thread (start it, read a file,
// decode its body). The step's exception never ends the thread: it is logged,
// and the transfer, unless the step finished it already, finishes as
// `failure` with the exception's message, so its request still completes.
void RunTransferStep(WebTransfer& transfer, WebRequestResult failure, const std::function<void()>& step) noexcept;

}  // namespace engine
