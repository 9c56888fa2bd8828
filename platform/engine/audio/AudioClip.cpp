/*
 * A WAV file is loaded through SDL, converted to the mixer's sample format, channel count and
 * rate, and handed to FromSamples, which builds the clip. Each failure in Load is logged and ends
 * in null.
 */
#include "platform/engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/engine/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples_ = std::move(interleaved);
  // Keeps whole stereo frames: 7 samples become 6, so both channels of each frame can be read.
  if (clip->samples_.size() % kChannels) clip->samples_.pop_back();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != ".wav") {
    LogError("Audio clip " + file.string() + ": only WAV files can be played");
    return nullptr;
  }
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // Decoding needs no audio device, so headless runs read clips the same way.
  if (!SDL_LoadWAV(file.string().c_str(), &format, &buffer, &length)) {
    LogError("Audio clip " + file.string() + " could not be read: " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, kChannels, kRate);
  if (built < 0) {
    LogError("Audio clip " + file.string() + " has a format that cannot be converted: " + SDL_GetError());
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer must have room for the largest size the data reaches on
  // the way, not just for the file's bytes.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
  std::copy_n(buffer, length, work.begin());
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
    LogError("Audio clip " + file.string() + " could not be converted: " + SDL_GetError());
    return nullptr;
  }
  // len_cvt counts only when a conversion ran. One second of 16-bit mono at 44.1 kHz is 88,200
  // bytes and comes out as 352,800, which is 88,200 floats or 44,100 frames.
  int bytes = built > 0 ? cvt.len_cvt : static_cast<int>(length);
  std::vector<float> samples(static_cast<std::size_t>(bytes) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return FromSamples(file.stem().string(), std::move(samples));
}

}  // namespace engine
