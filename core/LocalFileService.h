#pragma once
// Names the folders the app writes under its local file root and offers the
// few file operations the models use. The roots are computed and created
// when the service is initialised, on the main thread, so readers on
// workers only ever see fixed texts. Writes go to a temporary file that is
// renamed over the target, so a crash never leaves a torn record.

#include <optional>
#include <string>
#include <string_view>

#include "core/BaseService.h"

namespace core {

class LocalFileService : public BaseService {
 public:
  void Init(std::any param) override;

  // The data directory given to the app (--data-dir); without one, the
  // engine's data folder + "/../GameData".
  const std::string& localFileRoot();
  const std::string& cacheRoot();       // + "/cached": data that can be fetched again
  const std::string& localAssetRoot();  // + "/local": offline copies of lists
  const std::string& saveRoot();        // + "/saved": the user's own records

  static void CreateDirectory(const std::string& directoryAddress);
  // None when the file does not exist.
  static std::optional<std::string> ReadAllBytes(const std::string& fileAddress);
  // Throws std::filesystem::filesystem_error when the file cannot be written
  // (the folder must exist); the old file is then untouched.
  static void WriteAllBytes(std::string_view data, const std::string& fileAddress);
  // A missing file is not an error.
  static void DeleteFile(const std::string& fileAddress);

 private:
  const std::string& Root(std::optional<std::string>& slot, const char* sub);
  std::optional<std::string> localFileRoot_, cacheRoot_, localAssetRoot_, saveRoot_;
};

}  // namespace core
