#pragma once
// Decoded sound: 32-bit float stereo frames at 44.1 kHz, ready for the mixer.
// WAV files are read; any other format is refused with a clear log line.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  // Logs why and returns null when the file cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // Interleaved stereo samples (a test tone, a generated clip).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved);

  std::string name;
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size() / kChannels; }
  double length() const { return static_cast<double>(frames()) / kRate; }

 private:
  std::vector<float> samples_;
};

}  // namespace engine
