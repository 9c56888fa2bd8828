#include "data/records/AchievementRecord.h"

namespace data {

void AchievementRecord::currentProgress(int32_t value) {
  currentProgress_ = value;
  NotifyValueChange();
}

void AchievementRecord::claimed(bool value) {
  claimed_ = value;
  NotifyValueChange();
}

}  // namespace data
