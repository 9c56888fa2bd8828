/*
 * Turns JSON text into a list of checked steps, then plays them back as finger events, one call
 * per frame. Parsing goes through a small reader that stops at the first bad value by throwing, so
 * playback can rely on the ranges checked there. Playback keeps a cursor to the current step plus
 * the frame, game time and real time at which it began, and works out from those what the step
 * does in a given frame. A screenshot suspends playback through a frame loop hook until the
 * picture has been handed to the writer.
 */
#include "platform/engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/window/FrontEnd.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A tap's finger stays down one frame unless the step holds it longer.
constexpr int kTapFrames = 1;
// Frames of movement of a drag or pinch that names none.
constexpr int kGestureFrames = 10;
// Game time is a sum of frame deltas; a wait of 0.5 s at 60 frames a second must end after 30 frames.
constexpr double kTimeSlack = 1e-6;

// Reads typed values out of one step and throws on the first that does not fit. It holds the JSON
// by reference, so it must not outlive the parsed document. The getters look a key up with
// contains before indexing, because operator[] on a const JSON object requires the key to exist.
class StepReader {
 public:
  StepReader(const Json& step, std::size_t number) : step_(step), number_(number) {}

  // The kind is still empty while "step" itself is being read, so such errors carry the number
  // alone: "step 3: ..." rather than "step 3 (tap): ...".
  [[noreturn]] void Fail(const std::string& what) const {
    std::string name = kind_.empty() ? "" : " (" + kind_ + ")";
    throw InputScriptError("step " + std::to_string(number_) + name + ": " + what);
  }
  void SetKind(std::string kind) { kind_ = std::move(kind); }

  bool Has(const char* key) const { return step_.contains(key); }
  // The fallback is returned unchecked; the minimum applies just to a value the script gives.
  double Number(const char* key, double fallback, double min) const {
    if (!step_.contains(key)) return fallback;
    const Json& v = step_[key];
    if (!v.is_number()) Fail(std::string("\"") + key + "\" must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min)
      Fail(std::string("\"") + key + "\" must be at least " + std::to_string(static_cast<int>(min)));
    return d;
  }
  // A value such as 2.5 or 10.0 is refused, since JSON stores it as a float. The upper limit of
  // 1000000 keeps the cast to int in range.
  int Frames(const char* key, int fallback, int min) const {
    if (!step_.contains(key)) return fallback;
    const Json& v = step_[key];
    if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > 1000000)
      Fail(std::string("\"") + key + "\" must be a whole number of frames from " + std::to_string(min));
    return static_cast<int>(v.get<int64_t>());
  }
  Vector2 Point(const char* key) const {
    if (!step_.contains(key)) Fail(std::string("needs \"") + key + "\" as [x, y]");
    const Json& v = step_[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Fail(std::string("\"") + key + "\" must be [x, y]");
    // Finiteness is tested on the floats, as a number that fits a double can be too large for a
    // float.
    Vector2 p{v[0].get<float>(), v[1].get<float>()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) Fail(std::string("\"") + key + "\" must be finite");
    return p;
  }
  std::string Text(const char* key) const {
    if (!step_.contains(key)) Fail(std::string("needs \"") + key + "\"");
    const Json& v = step_[key];
    if (!v.is_string() || v.get<std::string>().empty()) Fail(std::string("\"") + key + "\" must be a text");
    return v.get<std::string>();
  }
  // Every key must be one the step knows, so a misspelt key is not silently ignored.
  void OnlyKeys(std::initializer_list<const char*> known) const {
    for (auto& [key, value] : step_.items()) {
      bool ok = key == "step";
      for (const char* k : known) ok = ok || key == k;
      if (!ok) Fail("unknown key \"" + key + "\"");
    }
  }

 private:
  const Json& step_;
  std::size_t number_;
  std::string kind_;
};

// The object check comes first because the getters look keys up by name. OnlyKeys runs before a
// kind's values are read, so a misspelt key is reported as unknown rather than as the correct one
// missing.
InputScriptStep ReadStep(const Json& json, std::size_t number) {
  StepReader r(json, number);
  if (!json.is_object()) r.Fail("must be an object such as {\"step\": \"tap\", \"at\": [x, y]}");
  std::string kind = r.Text("step");
  r.SetKind(kind);
  InputScriptStep s;
  if (kind == "wait") {
    r.OnlyKeys({"frames", "seconds", "until", "timeout"});
    s.kind = InputScriptStep::Kind::Wait;
    s.frames = r.Frames("frames", 0, 0);
    s.seconds = r.Number("seconds", 0, 0);
    if (r.Has("until")) s.until = r.Text("until");
    s.timeout = r.Number("timeout", s.timeout, 0);
    if (!r.Has("frames") && !r.Has("seconds") && !r.Has("until")) r.Fail("needs \"frames\", \"seconds\" or \"until\"");
  } else if (kind == "tap") {
    r.OnlyKeys({"at", "seconds"});
    s.kind = InputScriptStep::Kind::Tap;
    s.at = r.Point("at");
    s.seconds = r.Number("seconds", 0, 0);
  } else if (kind == "drag") {
    r.OnlyKeys({"from", "to", "frames"});
    s.kind = InputScriptStep::Kind::Drag;
    s.from = r.Point("from");
    s.to = r.Point("to");
    // At least one frame, because RunStep divides by this count.
    s.frames = r.Frames("frames", kGestureFrames, 1);
  } else if (kind == "pinch") {
    r.OnlyKeys({"at", "from", "to", "frames"});
    s.kind = InputScriptStep::Kind::Pinch;
    s.at = r.Point("at");
    if (!r.Has("from") || !r.Has("to")) r.Fail("needs the finger distances \"from\" and \"to\"");
    s.fromDistance = static_cast<float>(r.Number("from", 0, 1));
    s.toDistance = static_cast<float>(r.Number("to", 0, 1));
    s.frames = r.Frames("frames", kGestureFrames, 1);
  } else if (kind == "screenshot") {
    r.OnlyKeys({"file"});
    s.kind = InputScriptStep::Kind::Screenshot;
    s.file = r.Text("file");
  } else {
    r.Fail("unknown step; the steps are wait, tap, drag, pinch and screenshot");
  }
  return s;
}

}  // namespace

std::vector<InputScriptStep> ParseInputScript(std::string_view text) {
  // With exceptions turned off, the parser returns a discarded value for bad text, which becomes
  // an InputScriptError below.
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) throw InputScriptError("the script is not JSON");
  if (!json.is_array()) throw InputScriptError("the script must be a JSON list of steps");
  std::vector<InputScriptStep> steps;
  // Steps are numbered from 1 in messages, so the element at index 2 is reported as step 3.
  for (std::size_t i = 0; i < json.size(); ++i) steps.push_back(ReadStep(json[i], i + 1));
  return steps;
}

std::vector<InputScriptStep> LoadInputScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputScriptError("cannot read the script " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return ParseInputScript(text.str());
  } catch (const InputScriptError& e) {
    // Rethrown with the file name in front, so the message tells both the file and the step.
    throw InputScriptError(file.string() + ": " + e.what());
  }
}

InputScript::InputScript(std::vector<InputScriptStep> steps, float designScale, ScreenshotWriter writer)
    : steps_(std::move(steps)), designScale_(designScale), writer_(std::move(writer)) {
  if (!writer_) writer_ = [](const std::filesystem::path& file) { return SaveScreenshot(file); };
  // An empty script is finished at once, which keeps Take from indexing an empty list.
  finished_ = steps_.empty();
}

// The hook captures this, so a pending screenshot is dropped here rather than run on a destroyed
// object.
InputScript::~InputScript() {
  if (hook_)
    if (FrameLoop* loop = FrameLoop::TryCurrent()) loop->RemoveHook(hook_);
}

// Names are looked up when a wait reaches its condition, so one may be registered after
// construction. Setting the same name again replaces the earlier condition.
void InputScript::SetCondition(const std::string& name, std::function<bool()> condition) {
  conditions_[name] = std::move(condition);
}

// Takes an index from 0 and reports it from 1. Setting finished_ ends playback: Take runs no
// further step.
void InputScript::Fail(const std::string& why, std::size_t step) {
  error_ = "input script step " + std::to_string(step + 1) + ": " + why;
  LogError(error_);
  finished_ = true;
}

// Runs steps until one needs another frame. Waits that are already satisfied pass in a single
// call, and the step after them starts in the same frame. A pending screenshot hook also stops the
// loop, so the step after it waits until the hook has run.
void InputScript::Take(int64_t frame, std::vector<PointerInput>& out) {
  while (!finished_ && !hook_) {
    const InputScriptStep& step = steps_[next_];
    if (!started_) {
      started_ = true;
      startFrame_ = frame;
      startTime_ = FrameLoop::Current().time().time;
      startReal_ = std::chrono::steady_clock::now();
    }
    bool gesture = step.kind != InputScriptStep::Kind::Wait && step.kind != InputScriptStep::Kind::Screenshot;
    if (!RunStep(step, frame, out)) return;
    // A step that failed returns before next_ moves on, so stepsDone does not count it.
    if (finished_) return;
    started_ = false;
    if (++next_ == steps_.size()) finished_ = true;
    // The next gesture starts with a frame of its own, so its first event never shares one with this one's last.
    if (gesture) return;
  }
}

double InputScript::Elapsed() const { return FrameLoop::Current().time().time - startTime_; }

bool InputScript::RunStep(const InputScriptStep& s, int64_t frame, std::vector<PointerInput>& out) {
  // Frames since the step began; 0 in its first frame.
  const int64_t k = frame - startFrame_;
  switch (s.kind) {
    case InputScriptStep::Kind::Wait: {
      // The parts of a wait add up: the frames and the seconds must both have passed before the
      // condition is asked for the first time.
      if (k < s.frames) return false;
      if (Elapsed() + kTimeSlack < s.seconds) return false;
      if (s.until.empty()) return true;
      auto it = conditions_.find(s.until);
      if (it == conditions_.end()) {
        Fail("nothing is known as \"" + s.until + "\" to wait for", next_);
        return true;
      }
      if (it->second()) return true;
      // Real time counts from the start of the step, so frames and seconds given along with the
      // condition use up part of the timeout.
      double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - startReal_).count();
      if (waited > s.timeout)
        Fail("\"" + s.until + "\" did not happen within " + std::to_string(s.timeout) + " s", next_);
      // True just when the timeout has failed the script; otherwise the condition is asked again
      // next frame.
      return finished_;
    }
    case InputScriptStep::Kind::Tap: {
      if (k == 0) {
        out.push_back({frame, 0, TouchPhase::Began, Screen(s.at)});
        return false;
      }
      // The up needs both a later frame than the down and the hold time, so a tap of 0 seconds
      // lifts at k = 1.
      if (k < kTapFrames || Elapsed() + kTimeSlack < s.seconds) return false;
      out.push_back({frame, 0, TouchPhase::Ended, Screen(s.at)});
      return true;
    }
    case InputScriptStep::Kind::Drag: {
      if (k == 0) {
        out.push_back({frame, 0, TouchPhase::Began, Screen(s.from)});
        return false;
      }
      // With 10 frames, the down comes at k = 0, moves at k = 1 to 10 with the last exactly on the
      // target, and the up at k = 11.
      if (k <= s.frames) {
        float t = static_cast<float>(k) / static_cast<float>(s.frames);
        out.push_back({frame, 0, TouchPhase::Moved, Screen(Vector2::Lerp(s.from, s.to, t))});
        return false;
      }
      out.push_back({frame, 0, TouchPhase::Ended, Screen(s.to)});
      return true;
    }
    case InputScriptStep::Kind::Pinch: {
      // Capped at 1 because the lift comes at k = frames + 1. From 100 to 300 in 10 frames, k = 5
      // gives a distance of 200, so each finger is 100 from the centre.
      float t = std::min(1.0f, static_cast<float>(k) / static_cast<float>(s.frames));
      float half = (s.fromDistance + (s.toDistance - s.fromDistance) * t) / 2;
      Vector2 a = Screen(s.at - Vector2{half, 0}), b = Screen(s.at + Vector2{half, 0});
      TouchPhase phase = k == 0 ? TouchPhase::Began : k <= s.frames ? TouchPhase::Moved : TouchPhase::Ended;
      out.push_back({frame, 0, phase, a});
      out.push_back({frame, 1, phase, b});
      return phase == TouchPhase::Ended;
    }
    case InputScriptStep::Kind::Screenshot: {
      // Drawn at this frame's interface pass, written once the frame is over.
      InterfaceRenderer::Current().CaptureNextFrame();
      std::filesystem::path file = s.file;
      std::size_t number = next_;
      // The step index is copied because Take has advanced next_ by the time the hook runs. The
      // hook removes itself so that one step writes one picture, and clearing hook_ lets Take go
      // on.
      hook_ = FrameLoop::Current().AddHook(FramePhase::Finish, [this, file, number] {
        FrameLoop::Current().RemoveHook(hook_);
        hook_ = 0;
        if (!writer_(file)) Fail("the screenshot " + file.string() + " could not be written", number);
      });
      return true;
    }
  }
  return true;
}

}  // namespace engine
