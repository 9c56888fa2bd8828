#pragma once
// Image addresses. A `Url` is shared by reference and never changes; the image
// service keys its entries by the address object itself, so callers that want
// to share an image hand the same object around. The kind of address says
// where the image comes from: a web server (with a copy kept on the device),
// a file on the device, or the app's own assets.
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

class Url {
 public:
  explicit Url(std::string address) : address_(std::move(address)), hashCode_(AddressHash(address_)) {}
  virtual ~Url() = default;
  Url(const Url&) = delete;
  Url& operator=(const Url&) = delete;

  const std::string& address() const { return address_; }
  int32_t hashCode() const { return hashCode_; }
  const std::string& ToString() const { return address_; }

  // The address hash: the key of the image cache's files. It walks the text
  // as UTF-16 code units, two accumulators over the even and odd units, as
  // the image cache has always named its files.
  static int32_t AddressHash(std::string_view text);

 private:
  std::string address_;
  int32_t hashCode_;
};

// Downloaded over HTTPS, with a disk copy.
class RemoteUrl : public Url {
 public:
  explicit RemoteUrl(std::string webAddress) : Url(std::move(webAddress)) {}
};

// Read from a file of the device; the address is "file://" and the path.
class LocalUrl : public Url {
 public:
  explicit LocalUrl(const std::string& path) : Url("file://" + path) {}
};

// Loaded from the app's assets by address.
class AssetAddressUrl : public Url {
 public:
  explicit AssetAddressUrl(std::string assetAddress) : Url(std::move(assetAddress)) {}
};

}  // namespace data
