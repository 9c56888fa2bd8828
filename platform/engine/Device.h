#pragma once
// Facts about the platform and the device the app runs on, settable by tests:
// the platform id (a phone kind can be set to exercise phone-only paths), the
// paths, the screen and safe area, reachability, URLs opened, and the requests
// the app makes of the device that are recorded only here (garbage collection,
// frame rate, physics).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Other, Android, IPhonePlayer, OSXEditor, LinuxPlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct SafeArea {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

class Device {
 public:
  static Device& Get();
  // Back to the defaults (a fresh run).
  static void Reset();

  RuntimePlatform platform = RuntimePlatform::Other;
  bool isMobilePlatform() const {
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
  }
  bool isEditor() const { return platform == RuntimePlatform::OSXEditor; }

  std::string persistentDataPath;  // the data directory (--data-dir)
  std::string dataPath;            // the installation's data/ folder
  std::string streamingAssetsPath; // the installation's streaming/ folder
  std::string contentPath;         // the installation's content root

  std::string identifier = "com.brindlemere.app";
  std::string version = "1.0.0";

  int screenWidth = 540;
  int screenHeight = 960;
  SafeArea safeArea{0, 0, 540, 960};
  void SetScreen(int width, int height);  // also resets the safe area to the whole screen

  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

  void OpenURL(const std::string& url);
  std::vector<std::string> openedUrls;

  // Recorded requests.
  int gcRequests = 0;
  int vSyncCount = 0;
  int targetFrameRate = -1;
  bool multiTouchEnabled = true;
  bool physicsAutoSimulation = true;

  int64_t TotalMemoryMegabytes() const;  // from /proc/meminfo

  // One seeded generator for the whole app.
  void Seed(uint64_t seed) { random_.seed(seed); }
  int RandomRange(int minInclusive, int maxExclusive);
  float RandomValue();  // [0, 1]
  std::string NewGuid();

 private:
  std::mt19937_64 random_{std::random_device{}()};
};

}  // namespace engine
