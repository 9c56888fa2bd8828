/*
 * Decodes WebP files to RGBA, either into a caller's buffer or on a worker for a later texture
 * upload. FillWebPBytes works on the calling thread and insists on the exact size, while
 * LoadWebPImage scales to the requested one. LoadWebPImage files its Job in `jobs_` under the
 * callback's address and Upload looks it up there, so both calls need the same callback object,
 * and Upload has to wait for the completion report. `mutex_` guards the map, not the pixels.
 */
#include "platform/plugin/WebPLoader.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <webp/decode.h>

#include "platform/engine/Log.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/plugin/TextureUpload.h"

namespace plugin {

namespace {
// A file declaring a side above engine::kMaxImageSide is refused before its pixels are allocated.
constexpr std::streamsize kMaxFileBytes = 256 << 20;

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, std::string* error) {
  // Opening at the end makes tellg return the file's size; the read position goes back to 0 before
  // reading.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  const std::streamsize size = in.tellg();
  // tellg gives -1 on failure. The limit, 268435456 bytes, is tested before the buffer is
  // allocated.
  if (size < 0 || size > kMaxFileBytes) {
    if (error) *error = "unreadable or oversized file " + path;
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}
}  // namespace

std::optional<DecodedWebP> DecodeWebPFile(const std::string& path, std::string* error) {
  auto bytes = ReadFile(path, error);
  if (!bytes) return std::nullopt;
  int w = 0, h = 0;
  // This reads only the header, so the sides are known and checked before memory is allocated for
  // the pixels.
  if (!WebPGetInfo(bytes->data(), bytes->size(), &w, &h) || w <= 0 || h <= 0) {
    if (error) *error = "not a WebP image: " + path;
    return std::nullopt;
  }
  if (w > engine::kMaxImageSide || h > engine::kMaxImageSide) {
    if (error) {
      *error = "WebP image of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
               std::to_string(engine::kMaxImageSide) + " on a side: " + path;
    }
    return std::nullopt;
  }
  DecodedWebP image{w, h, std::vector<engine::Color32>(static_cast<size_t>(w) * h)};
  const size_t size = image.pixels.size() * 4;
  // Writing straight into the vector relies on Color32 being four bytes in the order r, g, b, a. A
  // stride of w * 4 leaves no gap between rows.
  if (!WebPDecodeRGBAInto(bytes->data(), bytes->size(), reinterpret_cast<uint8_t*>(image.pixels.data()), size, w * 4)) {
    if (error) *error = "damaged WebP image: " + path;
    return std::nullopt;
  }
  return image;
}

bool FillWebPBytes(std::span<uint8_t> bytes, int width, int height, const std::string& fileAddress,
                   std::string* error) {
  // Negative sides are refused before the cast, which would turn them into huge sizes. A 2 x 3
  // image needs exactly 24 bytes.
  if (width < 0 || height < 0 || bytes.size() != static_cast<size_t>(width) * height * 4) {
    if (error) *error = "the buffer does not hold width x height pixels";
    return false;
  }
  // A zero side with an empty buffer succeeds without opening the file.
  if (bytes.empty()) return true;
  auto image = DecodeWebPFile(fileAddress, error);
  if (!image) return false;
  if (image->width != width || image->height != height) {
    if (error) {
      *error = "the image is " + std::to_string(image->width) + "x" + std::to_string(image->height) +
               ", the buffer " + std::to_string(width) + "x" + std::to_string(height);
    }
    return false;
  }
  // The image is decoded into its own memory and copied only once its size fits, so a failure
  // leaves the caller's buffer untouched.
  std::memcpy(bytes.data(), image->pixels.data(), bytes.size());
  return true;
}

WebPLoader& WebPLoader::Get() {
  static WebPLoader instance;
  return instance;
}

void WebPLoader::LoadWebPImage(int width, int height, const std::string& fileAddress,
                               std::shared_ptr<engine::Texture> target, std::shared_ptr<OperationCallback> callback) {
  auto pixels = std::make_shared<std::vector<engine::Color32>>();
  {
    std::lock_guard lock(mutex_);
    // Stored before the worker is posted, because the worker may fail and erase the entry at once,
    // or report and have Upload look for it. Another load with the same callback replaces the
    // entry.
    jobs_[callback.get()] = Job{std::move(target), width, height, pixels};
  }
  engine::PostToWorker([this, pixels, callback, width, height, fileAddress] {
    std::string error;
    auto image = width > 0 && height > 0 ? DecodeWebPFile(fileAddress, &error) : std::nullopt;
    if (!image) {
      engine::LogWarning("[webp] " + (error.empty() ? std::string("no size to decode into") : error));
      {
        // The entry goes before the report, which also lets go of the target; a later Upload with
        // this callback then fails.
        std::lock_guard lock(mutex_);
        jobs_.erase(callback.get());
      }
      callback->OnFail();
      return;
    }
    if (image->width == width && image->height == height) {
      *pixels = std::move(image->pixels);
    } else {
      // Nearest sampling, so that region ids are never blended.
      engine::LogWarning("[webp] " + fileAddress + " is " + std::to_string(image->width) + "x" +
                         std::to_string(image->height) + ", scaled to " + std::to_string(width) + "x" +
                         std::to_string(height));
      pixels->resize(static_cast<size_t>(width) * height);
      for (int y = 0; y < height; ++y) {
        // Scaling 100 rows to 40 maps row 39 to 39 * 100 / 40 = 97. The quotient stays below the
        // image's height because y is below `height`, and the 64-bit product cannot overflow as an
        // int could.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * image->height / height);
        for (int x = 0; x < width; ++x) {
          const int sx = static_cast<int>(static_cast<int64_t>(x) * image->width / width);
          (*pixels)[static_cast<size_t>(y) * width + x] = image->pixels[static_cast<size_t>(sy) * image->width + sx];
        }
      }
    }
    callback->OnComplete();
  });
}

void WebPLoader::Upload(const std::shared_ptr<OperationCallback>& callback) {
  Job job;
  {
    std::lock_guard lock(mutex_);
    auto it = jobs_.find(callback.get());
    if (it == jobs_.end()) {
      callback->OnFail();
      return;
    }
    // The job leaves the map before the upload, so it can be uploaded only once and the texture is
    // written without holding the lock.
    job = std::move(it->second);
    jobs_.erase(it);
  }
  std::string error;
  // The job's size is the requested one, which the pixels have by now even when the file had
  // another.
  if (!job.target || !job.pixels || job.pixels->empty() ||
      !UploadTopRowFirst(*job.target, *job.pixels, job.width, job.height, &error)) {
    engine::LogWarning("[webp] upload failed " + error);
    callback->OnFail();
    return;
  }
  callback->OnComplete();
}

}  // namespace plugin
