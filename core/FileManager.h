#pragma once
// Copies a file that ships with the app (the streaming folder) into the
// persistent data folder, one copy at a time: a new request cancels the copy
// in progress, whose target is then not written.

#include <functional>
#include <string>

#include "core/EngineSingleton.h"
#include "platform/engine/Routine.h"

namespace core {

class FileManager : public EngineSingleton<FileManager> {
 public:
  static std::string PersistentDataPath();  // with a trailing "/"
  static std::string StreamingAssetPath();  // the data folder + "!/assets/"

  void CopyFileFromStreamingAsset(const std::string& file_name, std::function<void()> onRequestComplete);
  void CopyFileFromStreamingAsset(const std::string& file_name, const std::string& folderName,
                                  std::function<void()> onRequestComplete);
  bool PersistentPathExists(const std::string& fileName);
  bool PersistentPathExists(const std::string& fileName, const std::string& folderName);

  bool logEnabled = true;

 private:
  engine::Routine IECopyFileFromStreamingAsset(std::string fromPath, std::string toPath,
                                               std::function<void()> onRequestComplete);
  std::string FromDirectory() const;
  engine::RoutineHandle copyRoutine;
};

}  // namespace core
