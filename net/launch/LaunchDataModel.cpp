/*
 * Loads the launch data in two stages that share the list's single record. The load job puts a
 * default record in place and starts the remote load without awaiting it, so start-up does not
 * wait for the server. The remote load runs hooks on the answer, swaps it in, rebuilds the page
 * models and only then sends the refresh messages, so that pages redraw from new data. Without a
 * service or an answer it ends before any of these steps.
 */
#include "net/launch/LaunchDataModel.h"

#include <memory>

#include "core/Boot.h"
#include "core/BootFactories.h"
#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/Utils.h"
#include "core/placeholders/Services.h"
#include "net/api/RemoteApiService.h"
#include "net/channel/NewChannelService.h"
#include "platform/engine/Log.h"

namespace net {

namespace {

void Send(core::BusMessage&& message) {
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(message);
}

}  // namespace

LaunchDataHooks& LaunchDataHooks::Shared() {
  static LaunchDataHooks hooks;
  return hooks;
}

LaunchDataModel::LaunchDataModel() {
  auto list = std::make_unique<LaunchDataList>();
  // The pointer is taken before the move below, which leaves `list` null.
  list_ = list.get();
  AddValue(std::move(list));
}

int LaunchDataModel::FirstHighlightCount() const {
  return list_->Count() ? static_cast<int>((*list_)[0].highlights.size()) : 0;
}

// The earlier record is destroyed here, so a reference into it must not be kept across a call.
void LaunchDataList::Replace(LaunchData data) {
  items.clear();
  items.push_back(std::move(data));
}

core::StorageJob LaunchDataList::CreateLoadJob() {
  return [this]() -> engine::Task<> {
    core::Framework::LogInitEvent("init_launchData", "status", "start");
    core::Boot::appStart().categoryDataStart = core::Boot::Elapsed();
    auto& hooks = LaunchDataHooks::Shared();
    LaunchData defaults = hooks.defaults ? hooks.defaults() : LaunchData{};
    remoteLoad_ = CreateLoadJobRemote();
    remoteLoad_.Forget();
    // This closes the span of the local stage only; the server's answer arrives outside it.
    core::Boot::appStart().categoryDataEnd = core::Boot::Elapsed();
    // The background load cannot have replaced anything yet: its first
    // step waits for the network.
    if (items.empty()) items.push_back(std::move(defaults));
    core::Framework::LogInitEvent("init_launchData", "status", "finish");
    co_return;
  };
}

engine::Task<> LaunchDataList::CreateLoadJobRemote() {
  auto* remote = core::Framework::GetService<RemoteApiService>();
  if (!remote) co_return;
  auto api = remote->LaunchDataApi();
  auto result = co_await api->Run(core::Utils::GetPackageVersion());
  if (!result) co_return;  // the defaults stay
  auto& hooks = LaunchDataHooks::Shared();
  // Activities reach the activity service, so they are registered here on
  // the main thread rather than during the conversion.
  if (hooks.initActivity)
    for (auto& theme : result->themes) hooks.initActivity(theme);
  if (hooks.setGdpr) hooks.setGdpr(*result);
  // The hooks above read `*result`, so they must run before this move; Registering activities
  // first also lets changes to a theme travel with the record.
  Replace(std::move(*result));
  if (hooks.markOnline) hooks.markOnline();
  engine::Log("Get Remote LauchData End");
  if (hooks.levelRewardImage) {
    const auto& addresses = api->levelRewardImageAddresses;
    // The position is kept when an address is absent or empty: of three addresses with the second
    // empty, the hook gets 0 and 2.
    for (std::size_t i = 0; i < addresses.size(); ++i)
      if (addresses[i] && !addresses[i]->empty()) hooks.levelRewardImage(static_cast<int>(i), *addresses[i]);
  }
  // Clearing and reloading follow Replace because the reload reads the record at index 0.
  if (hooks.clearPageModels) hooks.clearPageModels();
  if (hooks.reloadPageModels) co_await hooks.reloadPageModels();
  const int highlights = static_cast<int>((*this)[0].highlights.size());
  if (auto* highlight = core::Framework::GetService<core::HighlightTextureService>()) highlight->Init(highlights);
  if (auto* channel = core::Framework::GetService<NewChannelService>()) channel->Init({});
  Send(core::BusMessage(core::BusMessageTypes::RefreshBannerData));
  Send(core::BusMessage(core::BusMessageTypes::RefreshDailyViewData));
  Send(core::BusMessage(core::BusMessageTypes::RefreshCollectionThemeListData));
  Send(core::BusMessage(core::BusMessageTypes::RefreshCategory));
  co_await engine::Delay(1000);
  Send(core::RefreshLevelList());
  Send(core::BusMessage(core::BusMessageTypes::RefreshPage));
}

void InstallServices() {
  core::BootFactories::Install<core::WebRequestService, WebRequestService>();
  // The server setting is read when the factory runs, not when it is installed.
  core::BootFactories::InstallFactory<core::RemoteApiService>(
      [] { return std::make_unique<RemoteApiService>(core::Boot::deployConfig().server); });
  core::BootFactories::Install<core::NewChannelService, NewChannelService>();
  core::BootFactories::Install<core::LaunchDataModel, LaunchDataModel>();
}

}  // namespace net
