// Input scripts: what a script's steps turn into, frame by frame, and the clear refusals of bad scripts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/InputScript.h"

namespace {

using namespace engine;

// Runs a script on a headless player and writes down every event it delivers, as "frame:id:phase@x,y".
struct ScriptRun {
  // The screenshot callback made in Make reads this player's frame count, so frames in both logs
  // come from the same clock.
  HeadlessPlayer player;
  std::vector<std::string> events;
  // One "frame:file" entry for each screenshot asked for, including those reported as failed.
  std::vector<std::string> screenshots;

  // Stands between the script and the event system: it passes each Take on to the script and logs
  // what the script added, so the log holds exactly what the event system receives from it.
  class Recorder : public InputSource {
   public:
    // Keeps references only, so the script and the log must outlive the recorder.
    Recorder(InputScript& script, std::vector<std::string>& log) : script_(script), log_(log) {}
    void Take(int64_t frame, std::vector<PointerInput>& out) override {
      // The list may already hold other input, so logging starts at the first entry this script
      // appends.
      std::size_t before = out.size();
      script_.Take(frame, out);
      // Indexed by the numeric value of the phase, so the names must stay in the order of the
      // enum.
      static const char* kPhases[] = {"down", "move", "stay", "up", "cancel"};
      for (std::size_t i = before; i < out.size(); ++i)
        log_.push_back(std::to_string(out[i].frame) + ":" + std::to_string(out[i].pointerId) + ":" +
                       kPhases[static_cast<int>(out[i].phase)] + "@" + std::to_string(int(out[i].position.x)) + "," +
                       std::to_string(int(out[i].position.y)));
    }

   private:
    InputScript& script_;
    std::vector<std::string>& log_;
  };

  // Steps until the script finishes; false when it did not within `maxFrames`.
  bool Play(InputScript& script, int maxFrames = 600) {
    Recorder recorder(script, events);
    EventSystem::Current().AddSource(recorder);
    // Finished is checked before each step, so the player stops on the frame in which the script
    // ends.
    for (int i = 0; i < maxFrames && !script.finished(); ++i) player.Step();
    // The recorder is a local that the event system was handed by reference; it must be taken out
    // before it goes out of scope.
    EventSystem::Current().RemoveSource(recorder);
    return script.finished();
  }
  // The scale turns script coordinates into screen pixels: at 2, [10, 20] becomes 20,40. The
  // callback captures this, so the ScriptRun has to outlive the script it makes.
  InputScript Make(const std::string& json, float scale = 2) {
    return InputScript(ParseInputScript(json), scale, [this](const std::filesystem::path& file) {
      screenshots.push_back(std::to_string(player.frameCount()) + ":" + file.string());
      // Returning false tells the script that the file could not be written; this one name plays
      // that part.
      return file.string() != "unwritable.png";
    });
  }
};

TEST(InputScript, StepsBecomeFingerEventsInScreenPixelsFrameByFrame) {
  ScriptRun run;
  InputScript script = run.Make(R"([
    {"step": "wait", "frames": 2},
    {"step": "tap", "at": [10, 20]},
    {"step": "screenshot", "file": "after-tap.png"},
    {"step": "drag", "from": [0, 0], "to": [30, 0], "frames": 3},
    {"step": "pinch", "at": [100, 100], "from": 20, "to": 60, "frames": 2},
    {"step": "screenshot", "file": "end.png"}
  ])");
  ASSERT_TRUE(run.Play(script));
  EXPECT_FALSE(script.failed());
  // The wait takes frames 1 and 2, so the tap starts in 3. The drag covers 60 scaled pixels in
  // three moves of 20, then lifts in a frame of its own. The pinch opens from 20 to 60, scaled 40
  // to 120, with each finger half of that from the centre at 200: 180 and 220, then 160 and 240,
  // then 140 and 260.
  EXPECT_EQ(run.events, (std::vector<std::string>{
                            "3:0:down@20,40", "4:0:up@20,40",
                            // a gesture's last frame is its own: the screenshot is of the frame after the tap
                            "6:0:down@0,0", "7:0:move@20,0", "8:0:move@40,0", "9:0:move@60,0", "10:0:up@60,0",
                            "11:0:down@180,200", "11:1:down@220,200", "12:0:move@160,200", "12:1:move@240,200",
                            "13:0:move@140,200", "13:1:move@260,200", "14:0:up@140,200", "14:1:up@260,200"}));
  EXPECT_EQ(run.screenshots, (std::vector<std::string>{"5:after-tap.png", "15:end.png"}));
}

TEST(InputScript, HeldTapsAndTimedWaitsCountGameSecondsAndConditionsAreAwaited) {
  ScriptRun run;
  InputScript script = run.Make(R"([
    {"step": "wait", "seconds": 0.5},
    {"step": "tap", "at": [1, 1], "seconds": 0.25},
    {"step": "wait", "until": "ready"},
    {"step": "tap", "at": [2, 2]}
  ])", 1);
  // Asked again frame by frame until it holds. The tap goes down in frame 70 itself, so a
  // condition that comes true costs no extra frame.
  script.SetCondition("ready", [&] { return run.player.frameCount() >= 70; });
  ASSERT_TRUE(run.Play(script));
  // At 60 frames a second the half-second wait that began in frame 1 ends in frame 31, and the
  // held finger stays down 15 frames.
  EXPECT_EQ(run.events, (std::vector<std::string>{"31:0:down@1,1", "46:0:up@1,1", "70:0:down@2,2", "71:0:up@2,2"}));
}

// These scripts parse well and fail only while running. A failure ends the script, so the tap
// after the failed screenshot must leave no event.
TEST(InputScript, WaitsForUnknownConditionsOrTooLongAndFailedScreenshotsStopTheScript) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"([{"step": "wait", "until": "never-registered"}])", "step 1: nothing is known as \"never-registered\""},
      {R"([{"step": "wait", "frames": 1}, {"step": "wait", "until": "later", "timeout": 0}])",
       "step 2: \"later\" did not happen"},
      {R"([{"step": "screenshot", "file": "unwritable.png"}, {"step": "tap", "at": [1, 1]}])",
       "step 1: the screenshot unwritable.png could not be written"},
  };
  for (const Case& c : cases) {
    ScriptRun run;
    InputScript script = run.Make(c.json);
    // Known but never true, which separates running out of time from a name that was never
    // registered.
    script.SetCondition("later", [] { return false; });
    // A failed script counts as finished too; Play returns false only when the frames run out.
    ASSERT_TRUE(run.Play(script)) << c.json;
    EXPECT_TRUE(script.failed()) << c.json;
    EXPECT_NE(script.error().find(c.error), std::string::npos) << script.error();
    EXPECT_TRUE(run.events.empty()) << c.json;
  }
}

// Each case gives a fragment that the message must contain. Where the fragment starts with a step
// number, counting from 1, the position is checked as well as the fault.
TEST(InputScript, MalformedScriptsAreRefusedWithTheStepAndTheFault) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"not json", "not JSON"},
      {R"({"step": "tap"})", "must be a JSON list"},
      {R"([42])", "step 1: must be an object"},
      {R"([{"at": [1, 2]}])", "step 1: needs \"step\""},
      {R"([{"step": "jump"}])", "step 1 (jump): unknown step"},
      {R"([{"step": "wait"}])", "step 1 (wait): needs \"frames\", \"seconds\" or \"until\""},
      {R"([{"step": "wait", "frames": -3}])", "\"frames\" must be a whole number"},
      {R"([{"step": "wait", "frames": 1.5}])", "\"frames\" must be a whole number"},
      {R"([{"step": "wait", "seconds": "2"}])", "\"seconds\" must be a number"},
      {R"([{"step": "wait", "frames": 1}, {"step": "tap"}])", "step 2 (tap): needs \"at\""},
      {R"([{"step": "tap", "at": [1]}])", "\"at\" must be [x, y]"},
      {R"([{"step": "tap", "at": ["a", 2]}])", "\"at\" must be [x, y]"},
      {R"([{"step": "tap", "at": [1, 2], "hold": 3}])", "unknown key \"hold\""},
      {R"([{"step": "drag", "from": [1, 2], "to": [3, 4], "frames": 0}])", "\"frames\" must be a whole number"},
      {R"([{"step": "pinch", "at": [1, 2], "from": 10}])", "needs the finger distances"},
      {R"([{"step": "pinch", "at": [1, 2], "from": 0, "to": 10}])", "\"from\" must be at least 1"},
      {R"([{"step": "screenshot"}])", "needs \"file\""},
      {R"([{"step": "screenshot", "file": ""}])", "\"file\" must be a text"},
  };
  for (const Case& c : cases) {
    try {
      ParseInputScript(c.json);
      // Reached only when parsing did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.json << " gave: " << e.what();
    }
  }
  // An empty list is a valid script with no steps.
  EXPECT_TRUE(ParseInputScript("[]").empty());
  // A file that cannot be read raises the same error type as a malformed script, so callers need
  // to catch only one.
  EXPECT_THROW(LoadInputScript("/nonexistent/script.json"), InputScriptError);
}

}  // namespace
