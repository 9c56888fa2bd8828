/*
 * Turns a local address into a path, reads that file into the kind of outcome a network transfer
 * yields, and decodes image bodies into pixels. A WebTransferOutcome carries the state: the read
 * fills in result and data, and the decode has to come after it because it acts on a success only.
 * RunTransferStep wraps such work on a worker thread and turns an escaping exception into a
 * finished, failed transfer.
 */
#include "platform/engine/web/WebTransferSupport.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/ImageCodec.h"

namespace engine {

std::optional<std::filesystem::path> LocalPathOf(const std::string& url) {
  std::string scheme = url.substr(0, 7);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "file://") {
    std::string rest = url.substr(7);
    // "file://localhost/x" and "file:///x" name the same file.
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    return std::filesystem::path(rest);
  }
  if (!url.empty() && url[0] == '/') return std::filesystem::path(url);
  return std::nullopt;
}

WebTransferOutcome ReadLocalFile(const std::filesystem::path& path) {
  WebTransferOutcome outcome;
  std::error_code error;
  // The error_code overload reports a missing path as false instead of throwing; a directory is
  // turned away here too.
  if (!std::filesystem::is_regular_file(path, error)) {
    outcome.result = WebRequestResult::ConnectionError;
    outcome.error = "Cannot read file: " + path.string();
    return outcome;
  }
  auto size = std::filesystem::file_size(path, error);
  // A failed size query returns the largest possible value, so the error is tested first; the read
  // then goes on and the open decides.
  if (!error && size > kMaxWebResponseBytes) {
    outcome.result = WebRequestResult::ConnectionError;
    outcome.error = "File larger than 64 MiB: " + path.string();
    return outcome;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    outcome.result = WebRequestResult::ConnectionError;
    outcome.error = "Cannot read file: " + path.string();
    return outcome;
  }
  outcome.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  outcome.result = WebRequestResult::Success;
  outcome.responseCode = 0;
  return outcome;
}

void DecodeImageBody(const WebTransferSpec& spec, WebTransferOutcome& outcome) {
  if (!spec.decodeImage || outcome.result != WebRequestResult::Success) return;
  std::string reason;
  auto decoded = DecodeImage(std::span<const uint8_t>(outcome.data), &reason);
  // The undecodable bytes stay in outcome.data, beside the reason.
  if (!decoded) {
    outcome.result = WebRequestResult::DataProcessingError;
    outcome.error = "Cannot decode the image: " + reason;
    return;
  }
  // Files store the top row first; textures the bottom row first.
  auto image = std::make_unique<WebImage>();
  image->width = decoded->width;
  image->height = decoded->height;
  image->pixels.resize(decoded->pixels.size());
  const std::size_t width = static_cast<std::size_t>(decoded->width);
  for (int y = 0; y < decoded->height; ++y) {
    // With 3 rows, y = 0 copies source row 2, y = 1 row 1 and y = 2 row 0. The offsets are
    // multiplied as size_t, not int.
    auto source = decoded->pixels.begin() + static_cast<std::ptrdiff_t>((decoded->height - 1 - y) * width);
    std::copy(source, source + static_cast<std::ptrdiff_t>(width),
              image->pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
  }
  outcome.image = std::move(image);
}

void RunTransferStep(WebTransfer& transfer, WebRequestResult failure, const std::function<void()>& step) noexcept {
  try {
    step();
    return;
  } catch (...) {
    // Held in a variable so that it can be both logged and described. The inner try is needed
    // because building the strings can throw again, and an exception leaving a noexcept function
    // ends the process.
    std::exception_ptr error = std::current_exception();
    try {
      Logger::Get().Log(LogType::Error, "The web transfer of " + transfer.spec().url + " failed on its worker");
      Logger::Get().LogException(error);
      WebTransferOutcome outcome;
      outcome.result = failure;
      outcome.error = "The transfer failed: " + DescribeException(error);
      transfer.Finish(std::move(outcome));
    } catch (...) {
      // Out of memory even for the report: the request then keeps waiting, but the thread goes on.
      std::fputs("A failed web transfer could not be reported\n", stderr);
    }
  }
}

}  // namespace engine
