#pragma once
// A sound player on a scene object: one clip, a volume of 0…1, looping,
// play, pause, stop. With the window's audio device open it is heard through
// the mixer; headless it keeps the same state (and its play position, so a
// clip that does not loop still ends) without making a sound.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;

  float volume() const { return volume_; }
  // Clamped to 0…1.
  void SetVolume(float volume);

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Sync();
  float volume_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;  // headless play position, seconds
};

}  // namespace engine
