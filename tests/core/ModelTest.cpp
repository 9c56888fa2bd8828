// The model base: runtime values, combined load jobs, the serialisable
// dictionary and the reference-counted wrapper.

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/BaseModel.h"
#include "core/Exceptions.h"
#include "core/ReadOnlyList.h"
#include "core/RefCountWrapper.h"
#include "core/RuntimeValueType.h"
#include "core/SerializeDictionary.h"

namespace {

// A value whose load job finishes when the test says so.
class Stored : public core::BaseValue {
 public:
  // The source is copied in, yet completing the test's own one finishes the task handed out here,
  // so copies share one state.
  Stored(std::string name, engine::CompletionSource<> done) : core::BaseValue(std::move(name)), done(done) {}
  core::StorageJob CreateLoadJob() override {
    // The job captures this, so the value has to outlive it. The counter rises when the job is
    // invoked, not when it is created, which lets a test tell the two apart.
    return [this] {
      ++runs;
      return done.GetTask();
    };
  }
  core::StorageJob CreateSaveJob() override { return {}; }
  engine::CompletionSource<> done;
  int runs = 0;
};

}  // namespace

using coretest::CoreTest;

TEST_F(CoreTest, RuntimeValueNotifiesOnlyOnChangeInListenerOrder) {
  core::RuntimeValueType<int> page("page", 0);
  std::vector<std::string> calls;
  int first = page.AddListener([&](core::BaseValue& v) { calls.push_back("a:" + v.name()); });
  page.AddListener([&](core::BaseValue&) { calls.push_back("b"); });
  page.SetValue(3);
  // Setting 3 over 3 changes nothing and calls nobody, so the list still holds two entries.
  page.SetValue(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:page", "b"}));
  page.RemoteListener(first);
  // An id that belongs to no listener is ignored.
  page.RemoteListener(999);
  page.SetValue(4);
  EXPECT_EQ(calls.back(), "b");
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(CoreTest, ModelLoadJobWaitsForAllValuesAndFailsWhenOneFails) {
  core::BaseModel empty("Empty");
  EXPECT_TRUE(empty.CreateLoadJob()().IsDone()) << "no values: complete at once";
  EXPECT_FALSE(empty.CreateSaveJob()) << "saving is off by default";

  core::BaseModel model("Model");
  engine::CompletionSource<> a, b;
  auto& va = static_cast<Stored&>(model.AddValue(std::make_unique<Stored>("a", a)));
  // A value without a controllable load job sits between the two: it must not keep the combined
  // task open.
  model.AddValue(std::make_unique<core::RuntimeValueType<int>>("runtime", 0));
  model.AddValue(std::make_unique<Stored>("b", b));
  // The name is the key, so a second "a" is refused although it is a new object.
  EXPECT_THROW(model.AddValue(std::make_unique<Stored>("a", a)), std::invalid_argument);

  auto job = model.CreateLoadJob();
  EXPECT_EQ(va.runs, 0) << "a job does nothing until invoked";
  auto task = job();
  EXPECT_EQ(va.runs, 1);
  a.TrySetResult();
  EXPECT_FALSE(task.IsDone());
  // One value has loaded and the other fails: the combined task must end as faulted, not stay
  // pending.
  b.TrySetException(std::make_exception_ptr(std::runtime_error("bad file")));
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.IsFaulted());
}

TEST_F(CoreTest, SerializeDictionaryDropsSurplusAndRejectsRepeatedKeys) {
  core::SerializeDictionary<std::string, int> dict;
  dict.keys = {"a", "b", "c"};
  dict.values = {1, 2};
  // Keys and values are paired by position up to the shorter list, so "c" has no value and is
  // dropped.
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.ToDictionary(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  // The key list is rebuilt from the dictionary, so the surplus "c" leaves the list as well.
  dict.OnBeforeSerialize();
  EXPECT_EQ(dict.keys, (std::vector<std::string>{"a", "b"}));
  dict.keys = {"a", "a"};
  dict.values = {1, 2};
  EXPECT_THROW(dict.OnAfterDeserialize(), std::invalid_argument);
}

TEST_F(CoreTest, RefCountWrapperCleansOnceOnTheLastUnref) {
  int cleaned = 0;
  // The creator already holds one reference: Ref makes two, the first Unref one, and the second
  // reaches zero and cleans.
  core::RefCountWrapper<int> shared(5, [&](int& v) { cleaned += v; });
  shared.Ref();
  shared.Unref();
  EXPECT_EQ(cleaned, 0);
  shared.Unref();
  EXPECT_EQ(cleaned, 5);
  // Once the count has reached zero, neither direction is allowed. A second clean would show as
  // 10.
  EXPECT_THROW(shared.Unref(), core::ReleasedReferenceException);
  EXPECT_THROW(shared.Ref(), core::ReleasedReferenceException);
  EXPECT_EQ(cleaned, 5);

  core::FailedToInitException failed("gameViewAreaRenderer");
  EXPECT_STREQ(failed.what(), "Failed to init [gameViewAreaRenderer]");
}
