#pragma once
// The JSON records of the remote switches. Each field is named by its JSON
// key; the defaults are the constructor values, which equal the in-app
// default texts.

#include <cstdint>
#include <optional>
#include <string>

namespace core {

struct Remote_ScoringGuide {
  int32_t open = 1;
  std::string first_way = "finish";
  int32_t first_time = 5;
  int32_t less5 = 1;
  std::string next_way = "day";
  int32_t next_time = 2;
};

struct Remote_FinishCount {
  int32_t open = 1, way = 1, location = 2;
};

struct Remote_ColoringEffect {
  int32_t open = 1, color_open = 1, brush_open = 1, shock_open = 1;
  bool is_brush_open() const { return brush_open == 1; }
};

struct Remote_DoubleHintState {
  int32_t way = 2, wait_time = 12, show_time = 20, limit_time = 100, pattern = 1;
};

struct Remote_GiftShow {
  int32_t open = 1, region = 1, rate = 60, first_pics = 3;
};

struct Remote_BucketGiftShow {
  int32_t open = 1, region = 600, rate = 90, first_pics = 3, condition = 1, reward_num = 2;
};

struct Remote_RetainShow {
  int32_t open = 1, rate = 5;
};

struct Remote_WhichTestPlace {
  int32_t testplace1 = 7, testplace2 = 8;
};

struct Remote_DefaultHighlight {
  int32_t pattern = 1;
  std::string color = "#7d8eb9";
  std::string backcolor = "#bfcde7";
  int32_t size = 100;
  int32_t scale = 100;
};

struct Remote_IsReplaceRv {
  int32_t nofill_open = 0, value_open = 0;
};

struct Push_Open {
  int32_t afternoon = 1, evening = 1;
};

// Fill `record` from JSON text: only the keys present are read; false (and
// the record unchanged) when the text does not parse or a value has the
// wrong kind or does not fit.
bool ReadRecord(const std::string& text, Remote_ScoringGuide& record);
bool ReadRecord(const std::string& text, Remote_FinishCount& record);
bool ReadRecord(const std::string& text, Remote_ColoringEffect& record);
bool ReadRecord(const std::string& text, Remote_DoubleHintState& record);
bool ReadRecord(const std::string& text, Remote_GiftShow& record);
bool ReadRecord(const std::string& text, Remote_BucketGiftShow& record);
bool ReadRecord(const std::string& text, Remote_RetainShow& record);
bool ReadRecord(const std::string& text, Remote_WhichTestPlace& record);
bool ReadRecord(const std::string& text, Remote_DefaultHighlight& record);
bool ReadRecord(const std::string& text, Remote_IsReplaceRv& record);
bool ReadRecord(const std::string& text, Push_Open& record);

std::string WriteRecord(const Remote_IsReplaceRv& record);
std::string WriteRecord(const Push_Open& record);

}  // namespace core
