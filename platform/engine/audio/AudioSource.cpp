/*
 * Play, pause and stop state lives here and is pushed to the mixer as a voice keyed by this
 * object's address. With the device open, the mixer owns the position and Update only learns from
 * it when the clip has ended; without it, Update advances position_ by the frame time. The public
 * clip and loop fields reach the mixer only with the next call that sends a voice.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/ui/LoopService.h"

namespace engine {

AudioSource::~AudioSource() {
  if (auto* mixer = LoopService<AudioMixer>::Find()) mixer->RemoveVoice(this);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Sync();
}

void AudioSource::Sync() {
  AudioMixer::VoiceState v;
  v.clip = clip;
  v.volume = volume_;
  v.playing = playing_ && !paused_;
  v.loop = loop;
  AudioMixer::Current().SetVoice(this, v);
}

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  position_ = 0;
  AudioMixer::VoiceState v;
  v.clip = clip;
  v.volume = volume_;
  v.playing = true;
  v.loop = loop;
  v.restart = true;
  AudioMixer::Current().SetVoice(this, v);
}

void AudioSource::Pause() {
  if (!playing_) return;
  paused_ = true;
  Sync();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Sync();
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  position_ = 0;
  AudioMixer::VoiceState v;
  v.clip = clip;
  v.volume = volume_;
  // Rewinds the voice as well; v.playing keeps its default of false, so it stays silent.
  v.restart = true;
  AudioMixer::Current().SetVoice(this, v);
}

bool AudioSource::isPlaying() const { return playing_ && !paused_; }

double AudioSource::time() const {
  auto* mixer = LoopService<AudioMixer>::Find();
  std::size_t frame = 0;
  bool playing = false;
  if (mixer && mixer->deviceOpen() && mixer->VoicePosition(this, frame, playing))
    return static_cast<double>(frame) / AudioClip::kRate;
  return position_;
}

void AudioSource::Start() {
  // A source already playing before Start is not rewound.
  if (playOnAwake && clip && !playing_) Play();
}

void AudioSource::Update() {
  if (!isPlaying()) return;
  auto* mixer = LoopService<AudioMixer>::Find();
  if (mixer && mixer->deviceOpen()) {
    // The device decides when a clip has ended.
    std::size_t frame = 0;
    bool playing = true;
    if (mixer->VoicePosition(this, frame, playing) && !playing) playing_ = false;
    return;
  }
  position_ += FrameLoop::Current().time().deltaTime;
  double length = clip ? clip->length() : 0;
  if (length <= 0) return;
  if (position_ >= length) {
    if (loop) {
      // Keeps the overshoot: position 2.03 in a 2-second clip goes on at 0.03.
      position_ = std::fmod(position_, length);
    } else {
      playing_ = false;
      position_ = 0;
    }
  }
}

void AudioSource::OnDisable() {
  // playing_ stays true while paused, so a paused source is stopped and rewound too.
  if (playing_) Stop();
}

}  // namespace engine
