#pragma once
// A script of finger input that drives the running app as a user would:
// waits, taps (short or held), drags, two-finger pinches and screenshots,
// played frame by frame as an input source of the event system.
//
// The script is a JSON list of steps, run one after another:
//   {"step": "wait", "frames": 30}                 frames and/or "seconds" of game time
//   {"step": "wait", "until": "game-started", "timeout": 30}
//                                                  a condition the app registered; fails
//                                                  after "timeout" real seconds (default 30)
//   {"step": "tap", "at": [375, 667]}              down, up the next frame
//   {"step": "tap", "at": [375, 667], "seconds": 1} held that long (a long press)
//   {"step": "drag", "from": [x, y], "to": [x, y], "frames": 10}
//   {"step": "pinch", "at": [x, y], "from": 100, "to": 300, "frames": 10}
//                                                  two fingers either side of "at", their
//                                                  distance going from "from" to "to"
//   {"step": "screenshot", "file": "out/shot.png"} the frame it runs in, written after drawing
// Positions are design units (the 750 × 1334 layout), origin bottom-left, y up; the
// player multiplies them by `designScale` to get screen pixels. A gesture step ends in
// the frame of its last event and the next step starts in the frame after; waits and
// screenshots hand on within the frame.
//
// Parsing rejects every malformed step with an InputScriptError naming the step.
// Main thread only; the script must outlive its registration with the event system.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input/InputSource.h"

namespace engine {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputScriptStep {
  enum class Kind { Wait, Tap, Drag, Pinch, Screenshot };
  Kind kind = Kind::Wait;
  int frames = 0;       // wait: frames; drag and pinch: frames of movement (at least 1)
  double seconds = 0;   // wait: game seconds; tap: how long the finger stays down
  std::string until;    // wait: a condition name
  double timeout = 30;  // wait until: real seconds before the script fails
  Vector2 at;           // tap, pinch centre
  Vector2 from, to;     // drag
  float fromDistance = 0, toDistance = 0;  // pinch, design units
  std::filesystem::path file;              // screenshot
};

// Throws InputScriptError ("step 3 (tap): \"at\" must be [x, y]").
std::vector<InputScriptStep> ParseInputScript(std::string_view json);
// Reads and parses a file; an unreadable file is an InputScriptError too.
std::vector<InputScriptStep> LoadInputScript(const std::filesystem::path& file);

class InputScript : public InputSource {
 public:
  // Writes the screen as PNG; returns false when it could not.
  using ScreenshotWriter = std::function<bool(const std::filesystem::path&)>;

  // `designScale`: screen pixels per design unit. `writer` defaults to the engine's screenshot.
  InputScript(std::vector<InputScriptStep> steps, float designScale, ScreenshotWriter writer = {});
  ~InputScript() override;
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // A named condition for "wait until"; unknown names fail the step.
  void SetCondition(const std::string& name, std::function<bool()> condition);

  // Every step ran, its last screenshot written (or the script failed).
  bool finished() const { return finished_ && !hook_; }
  bool failed() const { return !error_.empty(); }
  // Why the script stopped early: a wait that timed out, a screenshot not written.
  const std::string& error() const { return error_; }
  // Steps done so far.
  std::size_t stepsDone() const { return next_; }

  void Take(int64_t frame, std::vector<PointerInput>& out) override;

 private:
  // Runs the current step in this frame; true when it is done.
  bool RunStep(const InputScriptStep& step, int64_t frame, std::vector<PointerInput>& out);
  void Fail(const std::string& why, std::size_t step);
  // Game seconds since the current step began.
  double Elapsed() const;
  Vector2 Screen(Vector2 design) const { return design * designScale_; }

  std::vector<InputScriptStep> steps_;
  float designScale_;
  ScreenshotWriter writer_;
  std::map<std::string, std::function<bool()>> conditions_;
  std::size_t next_ = 0;
  bool started_ = false;  // the current step has begun
  int64_t startFrame_ = 0;
  double startTime_ = 0;
  std::chrono::steady_clock::time_point startReal_;
  int hook_ = 0;  // the pending screenshot's after-drawing hook
  bool finished_ = false;
  std::string error_;
};

}  // namespace engine
