#pragma once
// Once a day picks up to two pictures of the launch data's new-picture
// channel that this install has never been offered, so that every picture-list
// request of that day can ask the server to place them. Ids once offered are
// remembered in "{saveRoot}/NewChannel_Showed" (a MessagePack array of texts).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/placeholders/Services.h"


namespace net {

class NewChannelService : public core::NewChannelService {
 public:
  // Reads the candidates of the current launch data, the showed file and the day.
  void Init(std::any param) override;
  // The day's pick: one id, two joined by ",", or "noinsert"; the same text
  // for the rest of the day. "noinsert" without storing anything before Init.
  std::string GetRendomLevel();
  void LoadShowedList();
  void SaveShowedList();

  const std::vector<std::string>& showed() const { return showed_; }
  const std::vector<std::string>& candidates() const { return candidates_; }
  int32_t today() const { return today_; }

  // A uniform position in [0, size); tests put their own source here.
  std::function<std::size_t(std::size_t size)> randomPosition;

 private:
  bool IsShowed(const std::string& id) const;
  std::string ShowedFile() const;

  bool initialised_ = false;
  std::vector<std::string> showed_;  // in the order first offered
  std::vector<std::string> candidates_;
  core::LocalFileService* fileService_ = nullptr;
  int32_t today_ = 0;
  int32_t lastDay_ = -1;
};

}  // namespace net
