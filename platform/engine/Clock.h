#pragma once
// Clocks of the app: the wall clock (UTC instants), the local time zone, the
// monotonic clock behind stopwatches, and a .NET-style date-time value (100 ns
// ticks from 0001-01-01). Every date computation goes through the installed
// clock and zone, so tests replace them with fixed ones.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t NowUnixMillis() const = 0;
};

class SystemWallClock : public WallClock {
 public:
  int64_t NowUnixMillis() const override;
};

// A clock that stands still until a test moves it.
class FixedWallClock : public WallClock {
 public:
  explicit FixedWallClock(int64_t unixMillis) : now_(unixMillis) {}
  int64_t NowUnixMillis() const override { return now_; }
  void Set(int64_t unixMillis) { now_ = unixMillis; }
  void AdvanceMillis(int64_t ms) { now_ += ms; }
  void AdvanceSeconds(int64_t s) { now_ += s * 1000; }

 private:
  int64_t now_;
};

class TimeZone {
 public:
  virtual ~TimeZone() = default;
  // Offset of local time from UTC, in seconds, at the given UTC instant.
  virtual int OffsetSecondsAt(int64_t unixSeconds) const = 0;
  virtual std::string Name() const = 0;
};

class FixedTimeZone : public TimeZone {
 public:
  explicit FixedTimeZone(int offsetSeconds, std::string name = "fixed") : offset_(offsetSeconds), name_(std::move(name)) {}
  int OffsetSecondsAt(int64_t) const override { return offset_; }
  std::string Name() const override { return name_; }

 private:
  int offset_;
  std::string name_;
};

// A zone from the C library's zone rules ("Europe/Berlin"; empty means the TZ setting).
class SystemTimeZone : public TimeZone {
 public:
  explicit SystemTimeZone(std::string name = {}) : name_(std::move(name)) {}
  int OffsetSecondsAt(int64_t unixSeconds) const override;
  std::string Name() const override { return name_.empty() ? "local" : name_; }

 private:
  std::string name_;
};

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual int64_t NowMicros() const = 0;
};

class SystemMonotonicClock : public MonotonicClock {
 public:
  int64_t NowMicros() const override;
};

class ManualMonotonicClock : public MonotonicClock {
 public:
  int64_t NowMicros() const override { return now_; }
  void AdvanceMillis(int64_t ms) { now_ += ms * 1000; }

 private:
  int64_t now_ = 0;
};

// The installed clocks. Defaults are the system ones.
struct Clocks {
  static const WallClock& Wall();
  static const TimeZone& Zone();
  static const MonotonicClock& Monotonic();
  static void SetWall(std::shared_ptr<WallClock> clock);
  static void SetZone(std::shared_ptr<TimeZone> zone);
  static void SetMonotonic(std::shared_ptr<MonotonicClock> clock);
  static void Reset();
};

// Measures elapsed real time on the monotonic clock, also while no frame runs.
class Stopwatch {
 public:
  static Stopwatch StartNew();
  void Start();
  void Stop();
  void Reset();
  void Restart();
  bool IsRunning() const { return running_; }
  int64_t ElapsedMilliseconds() const { return ElapsedMicros() / 1000; }
  double ElapsedSeconds() const { return ElapsedMicros() / 1e6; }
  int64_t ElapsedMicros() const;

 private:
  bool running_ = false;
  int64_t startedAt_ = 0;
  int64_t accumulated_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// 100 ns ticks since 0001-01-01 00:00, with a kind.
struct DateTime {
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  static DateTime UtcNow();
  static DateTime Now();
  static DateTime FromUnixMillis(int64_t ms, DateTimeKind kind = DateTimeKind::Utc);
  // Throws std::out_of_range for an impossible date.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  DayOfWeek DayOfWeekValue() const;
  int DayOfYear() const;
  DateTime Date() const;  // midnight of the same day, same kind

  // Unix time of this value read as UTC (a local value is converted with the zone first).
  int64_t ToUnixMillis() const;
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  DateTime AddTicks(int64_t t) const { return DateTime{ticks + t, kind}; }
  DateTime AddSeconds(double s) const { return AddTicks(static_cast<int64_t>(s * TicksPerSecond)); }
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400); }

  double TotalSecondsSince(const DateTime& earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
  }
  auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }
  bool operator==(const DateTime& other) const { return ticks == other.ticks; }
};

// Days since 1970-01-01 for a civil date, and back.
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

}  // namespace engine
