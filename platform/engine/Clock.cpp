/*
 * Supplies replaceable clocks and a replaceable time zone, a stopwatch on the monotonic clock, and
 * date-time values counted in ticks of 100 ns. Calendar fields are not stored: they are worked out
 * from the ticks by splitting them into whole days since 1970 and a remainder within the day. The
 * divisions round down, so dates before 1970 split the same way. Conversions between local time
 * and UTC ask the installed zone for its offset.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace engine {

int64_t SystemWallClock::NowUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The steady clock does not jump when the system time is changed, but its starting point is
// arbitrary, so only differences between two readings mean anything.
int64_t SystemMonotonicClock::NowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
// TZ belongs to the whole process; without the lock, one call could compute with the zone another
// has just set.
std::mutex g_tzMutex;
}

int SystemTimeZone::OffsetSecondsAt(int64_t unixSeconds) const {
  // The C library reads the zone from TZ; switch it only for this call.
  std::lock_guard lock(g_tzMutex);
  std::string previous;
  bool hadPrevious = false;
  if (!name_.empty()) {
    if (const char* old = std::getenv("TZ")) {
      // Copied, because the setenv below may invalidate the pointer getenv returned.
      previous = old;
      hadPrevious = true;
    }
    setenv("TZ", name_.c_str(), 1);
    // localtime_r is not required to look at TZ again by itself, so the change is applied
    // explicitly.
    tzset();
  }
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  int offset = static_cast<int>(local.tm_gmtoff);
  if (!name_.empty()) {
    if (hadPrevious) {
      setenv("TZ", previous.c_str(), 1);
    } else {
      // Removed rather than set to an empty string, which would select UTC instead of the system's
      // default zone.
      unsetenv("TZ");
    }
    tzset();
  }
  return offset;
}

namespace {
struct ClockSet {
  std::shared_ptr<WallClock> wall = std::make_shared<SystemWallClock>();
  std::shared_ptr<TimeZone> zone = std::make_shared<SystemTimeZone>();
  std::shared_ptr<MonotonicClock> mono = std::make_shared<SystemMonotonicClock>();
};
ClockSet& Set() {
  // Built on first use, so the clocks also work while other static objects are being initialised.
  static ClockSet set;
  return set;
}
}  // namespace

// The reference lasts only while this clock stays installed, so fetch it anew for each reading.
const WallClock& Clocks::Wall() { return *Set().wall; }
const TimeZone& Clocks::Zone() { return *Set().zone; }
const MonotonicClock& Clocks::Monotonic() { return *Set().mono; }
// The getters dereference without a check, so a null clock must not be installed.
void Clocks::SetWall(std::shared_ptr<WallClock> clock) { Set().wall = std::move(clock); }
void Clocks::SetZone(std::shared_ptr<TimeZone> zone) { Set().zone = std::move(zone); }
void Clocks::SetMonotonic(std::shared_ptr<MonotonicClock> clock) { Set().mono = std::move(clock); }
void Clocks::Reset() { Set() = ClockSet{}; }

Stopwatch Stopwatch::StartNew() {
  Stopwatch s;
  s.Start();
  return s;
}

void Stopwatch::Start() {
  // A second Start must not move the starting point, or the time already running would be lost.
  if (running_) return;
  running_ = true;
  startedAt_ = Clocks::Monotonic().NowMicros();
}

void Stopwatch::Stop() {
  if (!running_) return;
  // Adds to earlier intervals: running 2 s, stopping, then running 3 s gives 5 s.
  accumulated_ += Clocks::Monotonic().NowMicros() - startedAt_;
  running_ = false;
}

void Stopwatch::Reset() {
  running_ = false;
  accumulated_ = 0;
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

int64_t Stopwatch::ElapsedMicros() const {
  int64_t total = accumulated_;
  if (running_) total += Clocks::Monotonic().NowMicros() - startedAt_;
  return total;
}

// Howard Hinnant's civil calendar algorithms.
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  y -= m <= 2;
  // A 400-year era has 146097 days. The adjustment rounds down for negative years: -1 falls in era
  // -1, keeping yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * m + 2) / 5 is the number of days before the month: 31 for April,
  // 306 for January.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves day 0 from 0000-03-01 to 1970-01-01. That date gives era 4 and doe 135080, and
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468: era 4, yoe 369, doy 306, mp 10, which is
// January 1 of 1969 + 1.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365, so the last day of an era (146096) still falls
  // in year 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // The month must be 1 to 12; nothing checks it here.
  return days[month - 1];
}

namespace {
// Plain division truncates toward zero; this rounds down, so -1 / 10 gives -1 instead of 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t DaysSinceUnix(int64_t ticks) { return FloorDiv(ticks - DateTime::UnixEpochTicks, DateTime::TicksPerDay); }
// Stays within 0 to TicksPerDay - 1: one tick before 1970 is the last tick of day -1.
int64_t TickOfDay(int64_t ticks) { return ticks - (DaysSinceUnix(ticks) * DateTime::TicksPerDay + DateTime::UnixEpochTicks); }
}  // namespace

DateTime DateTime::UtcNow() { return FromUnixMillis(Clocks::Wall().NowUnixMillis(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixMillis(int64_t ms, DateTimeKind kind) {
  return DateTime{UnixEpochTicks + ms * 10'000, kind};
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  // The month is tested before the day because DaysInMonth uses it as an array index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw std::out_of_range("date-time parts out of range");
  int64_t days = DaysFromCivil(year, month, day);
  int64_t t = UnixEpochTicks + days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond;
  return DateTime{t, kind};
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(DaysSinceUnix(ticks), y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(DaysSinceUnix(ticks), y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(DaysSinceUnix(ticks), y, m, d);
  return d;
}
int DateTime::Hour() const { return static_cast<int>(TickOfDay(ticks) / (3600 * TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(TickOfDay(ticks) / (60 * TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(TickOfDay(ticks) / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(TickOfDay(ticks) / 10'000 % 1000); }

DayOfWeek DateTime::DayOfWeekValue() const {
  // 1970-01-01 was a Thursday.
  int64_t d = DaysSinceUnix(ticks);
  // Adding 7 keeps the remainder from going negative: day 0 gives 4, and day -1 gives 3, a
  // Wednesday.
  int64_t w = ((d % 7) + 7 + 4) % 7;
  return static_cast<DayOfWeek>(w);
}

int DateTime::DayOfYear() const {
  int y = Year();
  return static_cast<int>(DaysSinceUnix(ticks) - DaysFromCivil(y, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return DateTime{ticks - TickOfDay(ticks), kind}; }

int64_t DateTime::ToUnixMillis() const {
  DateTime utc = kind == DateTimeKind::Local ? ToUniversalTime() : *this;
  // Rounds down, so one tick before the epoch is -1 ms, not 0.
  return FloorDiv(utc.ticks - UnixEpochTicks, 10'000);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // Local (and unspecified, read as local) to UTC: find the offset that maps back.
  int64_t guess = FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
  int off = Clocks::Zone().OffsetSecondsAt(guess);
  // The first offset was read as if local time were UTC, so it is read again at the corrected
  // instant. If +1 h becomes +2 h at 01:00 UTC, local 01:30 first gets +2 h, then the right +1 h,
  // giving 00:30 UTC.
  off = Clocks::Zone().OffsetSecondsAt(guess - off);
  return DateTime{ticks - off * TicksPerSecond, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  int64_t unixSeconds = FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
  int off = Clocks::Zone().OffsetSecondsAt(unixSeconds);
  // The offset is added to the full ticks, so fractions of a second survive.
  return DateTime{ticks + off * TicksPerSecond, DateTimeKind::Local};
}

}  // namespace engine
