/*
 * Builds source and target paths, then copies the file in a routine that reads it whole, writes it
 * and reports back. The routine's handle is the shared state that keeps copies to one at a time.
 * Failures are logged and not passed to the caller, so the callback means success only.
 */
#include "core/FileManager.h"

#include <filesystem>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

namespace core {

std::string FileManager::PersistentDataPath() { return engine::Device::Get().persistentDataPath + "/"; }
std::string FileManager::StreamingAssetPath() { return engine::Device::Get().dataPath + "!/assets/"; }
std::string FileManager::FromDirectory() const { return engine::Device::Get().streamingAssetsPath + "/"; }

void FileManager::CopyFileFromStreamingAsset(const std::string& file_name, std::function<void()> onRequestComplete) {
  CopyFileFromStreamingAsset(file_name, "", std::move(onRequestComplete));
}

void FileManager::CopyFileFromStreamingAsset(const std::string& file_name, const std::string& folderName,
                                             std::function<void()> onRequestComplete) {
  std::string source = FromDirectory() + file_name;
  std::string target = PersistentDataPath() + file_name;
  // The folder applies to the target alone: "a.bin" with folder "x" is read from the streaming
  // folder's root and written to "x/a.bin". The folder is created first, with its parents, so that
  // the write finds it.
  if (!folderName.empty()) {
    std::filesystem::create_directories(PersistentDataPath() + folderName);
    target = PersistentDataPath() + folderName + "/" + file_name;
  }
  // The stopped copy's callback never runs, even if the new request is for another file.
  if (copyRoutine) StopRoutine(copyRoutine);
  copyRoutine = StartRoutine(IECopyFileFromStreamingAsset(source, target, std::move(onRequestComplete)));
}

// Paths and callback are taken by value because the routine goes on after the caller's strings are
// gone.
engine::Routine FileManager::IECopyFileFromStreamingAsset(std::string fromPath, std::string toPath,
                                                          std::function<void()> onRequestComplete) {
  // The package read completes in a later frame, like a request to the package.
  co_await engine::WaitForNextFrame();
  auto bytes = engine::ReadFile(fromPath);
  if (!bytes) {
    engine::Log("[FileManager] Failed to copy file from streamingasset path. Error: file not found  from path: " +
                fromPath);
    co_return;
  }
  if (!engine::WriteFileAtomic(toPath, *bytes)) {
    engine::Log("[FileManager] Failed to copy file from streamingasset path. Error: write failed  from path: " +
                fromPath);
    co_return;
  }
  // Reached only after the write succeeded; a caller waiting on the callback hears nothing of a
  // failure.
  if (onRequestComplete) onRequestComplete();
}

bool FileManager::PersistentPathExists(const std::string& fileName) { return PersistentPathExists(fileName, ""); }

bool FileManager::PersistentPathExists(const std::string& fileName, const std::string& folderName) {
  std::string path = folderName.empty() ? PersistentDataPath() + fileName
                                        : PersistentDataPath() + folderName + "/" + fileName;
  // True for a directory of that name as well, and says nothing about the file's content.
  bool exists = std::filesystem::exists(path);
  if (logEnabled) engine::Log(std::string(exists ? "[FileManager] File exist at path: " : "[FileManager] File not exist at path: ") + path);
  return exists;
}

}  // namespace core
