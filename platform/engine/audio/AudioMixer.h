#pragma once
// Mixes the playing audio sources into the SDL audio device. The window
// front end opens the device; until then (and always when headless) the
// mixer is silent and the sources keep only their state. The device's
// callback runs on SDL's audio thread, so the voices are shared under a lock.

#include <map>
#include <memory>
#include <mutex>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

class FrameLoop;

class AudioMixer {
 public:
  explicit AudioMixer(FrameLoop& loop);
  ~AudioMixer();
  static AudioMixer& Current();

  // Opens the default output device. Logs and returns false without one.
  bool OpenDevice();
  bool deviceOpen() const { return device_ != 0; }

  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool playing = false;
    bool loop = false;
    std::size_t frame = 0;
    bool restart = false;  // start from frame 0 at the next mix
  };
  // Called by audio sources whenever their state changes.
  void SetVoice(const void* source, const VoiceState& state);
  void RemoveVoice(const void* source);
  // Where a voice is and whether it still plays (a clip that ended stops it).
  bool VoicePosition(const void* source, std::size_t& frame, bool& playing) const;

  // The device callback's work, also used by tests to mix without a device.
  void Mix(float* out, int frames);

 private:
  mutable std::mutex mutex_;
  std::map<const void*, VoiceState> voices_;
  unsigned device_ = 0;
};

}  // namespace engine
