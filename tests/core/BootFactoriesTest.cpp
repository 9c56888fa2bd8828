// The start-up makes the real services and models that higher subsystems install.

#include <gtest/gtest.h>

#include "core/BootFactories.h"
#include "core/DataService.h"

namespace stand {
struct GreetingService : core::BaseService {
  virtual std::string Hello() const { return "stand-in"; }
};
struct CounterModel : core::BaseModel {
  CounterModel() : core::BaseModel("CounterModel") {}
  virtual int Count() const { return 0; }
};
}  // namespace stand

namespace real {
struct GreetingService : stand::GreetingService {
  std::string Hello() const override { return "real"; }
};
struct CounterModel : stand::CounterModel {
  int Count() const override { return 7; }
};
}  // namespace real

namespace {

TEST(BootFactories, InstalledClassesReplaceTheStandInsUnderTheSameName) {
  core::BootFactories::Clear();
  EXPECT_EQ(core::BootFactories::Make<stand::GreetingService>()->Hello(), "stand-in");

  core::BootFactories::Install<stand::GreetingService, real::GreetingService>();
  core::BootFactories::Install<stand::CounterModel, real::CounterModel>();
  auto service = core::BootFactories::Make<stand::GreetingService>();
  EXPECT_EQ(service->Hello(), "real");
  EXPECT_NE(dynamic_cast<real::GreetingService*>(service.get()), nullptr);

  // The start-up stores models under the stand-in; the subsystem finds its own class.
  core::DataService data;
  data.SetModel(core::BootFactories::Make<stand::CounterModel>());
  ASSERT_NE(data.GetModel<real::CounterModel>(), nullptr);
  EXPECT_EQ(data.GetModel<real::CounterModel>()->Count(), 7);
  EXPECT_EQ(data.GetModel<stand::CounterModel>()->Count(), 7);
  core::BootFactories::Clear();
}

}  // namespace
