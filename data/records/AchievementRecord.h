#pragma once
// The stored state of one achievement. The achievement model keeps one per
// achievement type and pairs it with the type's configuration; only the six
// fields the achievement files hold are stored.

#include <cstdint>

#include "data/records/INotifyValueChange.h"

namespace data {

class AchievementRecord : public INotifyValueChange {
 public:
  // Setting either property stores the value and then notifies, also when the
  // value is unchanged.
  int32_t currentProgress() const { return currentProgress_; }
  void currentProgress(int32_t value);
  bool claimed() const { return claimed_; }
  void claimed(bool value);

  int32_t currentTask = 1;
  int32_t rewardTask = 1;
  bool completed = false;
  bool rewardCompleted = false;
  bool rewardPileUp = false;
  int32_t HintPileUpNum = 0;
  int32_t BucketPileUpNum = 0;

  // Sets the stored fields without notifying (the reader uses it).
  void SetStored(int32_t progress, bool isClaimed) {
    currentProgress_ = progress;
    claimed_ = isClaimed;
  }

 private:
  int32_t currentProgress_ = 0;
  bool claimed_ = true;
};

}  // namespace data
