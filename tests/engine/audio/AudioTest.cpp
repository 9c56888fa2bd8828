// Audio sources headless, the mixer's sums, and reading WAV files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

namespace {

using namespace engine;

// Steps audio sources through a headless player, mixes voices into a small buffer, and loads a WAV
// file written here field by field. The source test reads only the state a source reports, while
// the mixer test hands voices straight to the mixer and looks at samples. Both use Tone, whose
// constant level makes each expected sample plain arithmetic; it cuts the length to whole frames
// before doubling for two interleaved channels.
std::shared_ptr<AudioClip> Tone(double seconds, float level) {
  std::vector<float> s(static_cast<std::size_t>(seconds * AudioClip::kRate) * 2, level);
  return AudioClip::FromSamples("tone", std::move(s));
}

TEST(Audio, SourceKeepsItsStateHeadlessAndAShortClipEnds) {
  HeadlessPlayer player;
  SceneObject& o = player.scene().Create("Music");
  auto& music = o.AddComponent<AudioSource>();
  music.clip = Tone(0.5, 0.1f);
  player.Step();
  EXPECT_TRUE(music.isPlaying()) << "plays from the scene's start";
  music.SetVolume(1.7f);
  EXPECT_EQ(music.volume(), 1);
  // A quarter is exact in binary, so four steps reach 0 exactly; the other six ask for −0.25 and
  // must be held at 0.
  for (int i = 0; i < 10; ++i) music.SetVolume(music.volume() - 0.25f);
  EXPECT_EQ(music.volume(), 0) << "lowered step by step it stays at 0";
  music.Pause();
  EXPECT_FALSE(music.isPlaying());
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());
  player.StepFrames(40);
  EXPECT_FALSE(music.isPlaying()) << "half a second clip, not looping";
  music.loop = true;
  music.Play();
  player.StepFrames(100);
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST(Audio, MixerAddsPlayingVoicesAtTheirVolume) {
  HeadlessPlayer player;
  AudioMixer& mixer = AudioMixer::Current();
  AudioMixer::VoiceState a;
  a.clip = Tone(0.01, 0.5f);
  a.playing = true;
  a.volume = 0.5f;
  AudioMixer::VoiceState b = a;
  b.volume = 1;
  int sa = 0, sb = 0;
  mixer.SetVoice(&sa, a);
  mixer.SetVoice(&sb, b);
  float out[8];
  // Four frames of two channels fill the eight floats, each 0.5 × 0.5 + 0.5 × 1 = 0.75.
  mixer.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  b.playing = false;
  // The address is the voice's key, so this replaces the second voice's state instead of adding a
  // third. What remains is 0.5 × 0.5 = 0.25, which also shows that Mix overwrites the buffer.
  mixer.SetVoice(&sb, b);
  mixer.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[7], 0.25f);
}

TEST(Audio, WavFilesAreReadAndOtherFormatsRefused) {
  auto dir = std::filesystem::temp_directory_path() / "brindlemere-audio-test";
  std::filesystem::create_directories(dir);
  auto path = dir / "beep.wav";
  {
    // 16-bit mono at 44.1 kHz, 100 frames of half level.
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, then 200 bytes of samples.
    u32(36 + 200);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(200);
    for (int i = 0; i < 100; ++i) u16(16384);
  }
  // The stream's scope has ended, so the file is flushed and closed before it is read.
  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 100u);
  EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-3);
  EXPECT_NEAR(clip->samples()[1], 0.5f, 1e-3) << "mono comes out on both channels";
  EXPECT_FALSE(AudioClip::Load(dir / "music.ogg"));
  std::filesystem::remove_all(dir);
}

}  // namespace
