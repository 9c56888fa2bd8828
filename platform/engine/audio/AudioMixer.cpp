/*
 * Voices, keyed by the address of their source, are summed into SDL's output buffer. Sources
 * change them through SetVoice and RemoveVoice while the audio callback runs Mix, so mutex_ guards
 * the map. Mix itself advances the frame positions and stops finished voices, and sources read
 * that back through VoicePosition.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/ui/LoopService.h"

namespace engine {

AudioMixer::AudioMixer(FrameLoop&) {}

AudioMixer::~AudioMixer() {
  if (device_) {
    // Closing the device ends the callback before the voices and the mutex it uses are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

AudioMixer& AudioMixer::Current() { return LoopService<AudioMixer>::Get(); }

bool AudioMixer::OpenDevice() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("No audio: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioClip::kChannels;
  want.samples = 1024;
  want.userdata = this;
  want.callback = [](void* self, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(sizeof(float) * AudioClip::kChannels));
  };
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!device_) {
    LogWarning(std::string("No audio device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused, so without this the callback would not run.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::SetVoice(const void* source, const VoiceState& state) {
  std::lock_guard lock(mutex_);
  VoiceState& v = voices_[source];
  // The mixer owns the play position: state.frame is ignored, so a volume change at frame 5000
  // carries on from there unless restart is set.
  std::size_t frame = v.frame;
  v = state;
  v.frame = state.restart ? 0 : frame;
  v.restart = false;
}

void AudioMixer::RemoveVoice(const void* source) {
  std::lock_guard lock(mutex_);
  voices_.erase(source);
}

bool AudioMixer::VoicePosition(const void* source, std::size_t& frame, bool& playing) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(source);
  if (it == voices_.end()) return false;
  frame = it->second.frame;
  playing = it->second.playing;
  return true;
}

void AudioMixer::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * AudioClip::kChannels);
  std::lock_guard lock(mutex_);
  for (auto& [source, v] : voices_) {
    if (!v.playing || !v.clip || v.clip->frames() == 0) continue;
    const auto& s = v.clip->samples();
    for (int i = 0; i < frames; ++i) {
      // Checked before reading, which also catches a position left over from a longer clip. A
      // 1000-frame clip that does not loop, started with a 1024-frame buffer, stops at i = 1000
      // and adds nothing to the last 24 frames.
      if (v.frame >= v.clip->frames()) {
        if (!v.loop) {
          v.playing = false;
          break;
        }
        v.frame = 0;
      }
      out[2 * i] += s[2 * v.frame] * v.volume;
      out[2 * i + 1] += s[2 * v.frame + 1] * v.volume;
      ++v.frame;
    }
  }
  // Clamped once, after the voices are summed: two samples of 0.8 give 1.6, cut to 1.
  for (int i = 0; i < frames * AudioClip::kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
