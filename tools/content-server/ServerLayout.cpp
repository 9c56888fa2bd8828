/*
 * Turns a folder of generated pictures into the folder layout the content server reads. One pass
 * over the index copies packages and thumbnails, builds the picture list and collects the ids; the
 * category, collection and daily lists and the launch and pop-up documents are then made from
 * those ids. Addresses are written with a literal {{origin}}, which the server replaces, so the
 * result is not tied to a port.
 */
#include "tools/content-server/ServerLayout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each id names a list file and is written into launch.json as well, so a list is found only while
// both use the same constant.
constexpr const char* kForYou = "1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9";
constexpr const char* kCharacters = "8a1f3c52-7d4e-4b6a-9c0d-2e5f6a7b8c9d";
constexpr const char* kFestival = "5ed58a5d-36c8-3738-b036-35f0e4c8055d";

// Makes the parent folders first, since ofstream does not, and throws when the file cannot be
// opened or the write fails.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

json Task(int condition, int reward, const char* type) {
  return {{"condition_int", condition}, {"reward_int", reward}, {"reward_type", type}};
}

}  // namespace

// `out` is deleted with all it holds, so it must not be `generated` or a folder above it. The
// index is read and checked first, so a missing or empty one leaves an earlier result untouched.
void LayOutServerFolder(const fs::path& generated, const fs::path& out) {
  std::ifstream in(generated / "index.json");
  if (!in) throw std::runtime_error("no generated content at " + generated.string());
  json index = json::parse(in);
  if (!index.is_array() || index.empty()) throw std::runtime_error("the generated index lists no picture");

  fs::remove_all(out);
  fs::create_directories(out / "files");
  // The pre-stored thumbnails are served too, under the names the app asks for.
  std::error_code ec;
  // With the error code a missing folder does not throw; the thumbnails are then just skipped.
  if (fs::is_directory(generated / "prestore-thumbnails", ec)) {
    fs::create_directories(out / "files/thumbnail");
    for (const auto& f : fs::directory_iterator(generated / "prestore-thumbnails"))
      if (f.is_regular_file()) fs::copy_file(f.path(), out / "files/thumbnail" / f.path().filename());
  }
  json pictures = json::array();
  std::vector<std::string> ids;
  int sort = 1;
  for (const auto& p : index) {
    const std::string id = p.at("id");
    ids.push_back(id);
    fs::create_directories(out / "files/zip");
    // Repeated here because the block above creates it only when there are pre-stored thumbnails.
    fs::create_directories(out / "files/thumbnail");
    // copy_file throws when the target exists, so ids must be unique, and no pre-stored thumbnail
    // may already be named like a picture's id with ".jpg".
    fs::copy_file(generated / p.at("package").get<std::string>(), out / "files/zip" / (id + ".zip"));
    fs::copy_file(generated / p.at("thumbnail").get<std::string>(), out / "files/thumbnail" / (id + ".jpg"));
    const bool wallpaper = p.value("sizeType", "normal") == "wallpaper";
    // The running number varies the fields. Picture 12, if no wallpaper, gets superscript 7,
    // purchase_type 1, only "For You" as category and release_date 1700000000 + 12 * 86400 =
    // 1701036800. A wallpaper gets superscript 9 whatever its number.
    pictures.push_back({{"id", id},
                        {"size", p.value("sizeType", "normal")},
                        {"type", p.value("imageType", "")},
                        {"tag", ""},
                        {"release_date", 1700000000 + 86400 * sort},
                        {"sort", sort},
                        {"superscript", wallpaper ? 9 : (sort % 3 == 0 ? 7 : 0)},
                        {"purchase_type", sort % 4 == 0 ? 1 : 0},
                        {"size_type", p.value("sizeType", "normal")},
                        {"thumbnail", ""},
                        {"i512_url", "{{origin}}/thumbnail/" + id + ".jpg"},
                        {"zip", "{{origin}}/zip/" + id + ".zip"},
                        {"subs_category_name", sort % 2 ? "Characters,For You" : "For You"},
                        {"istest", "0"},
                        {"cropaxis", p.contains("cropaxis") ? p["cropaxis"] : json::array()}});
    ++sort;
  }
  Write(out / "pictures.json", pictures.dump());

  json forYou = ids;
  json characters = json::array();
  // Indexes 0, 2, 4 are the pictures with sort 1, 3, 5, the same ones that carry "Characters" in
  // subs_category_name. Change both together.
  for (std::size_t i = 0; i < ids.size(); i += 2) characters.push_back(ids[i]);
  // The first five and the last four ids, or all of them when there are fewer. With six pictures
  // the festival has 1 to 5 and the daily list 3 to 6.
  json festival(std::vector<std::string>(ids.begin(), ids.begin() + std::min<std::ptrdiff_t>(5, ids.size())));
  json daily(std::vector<std::string>(ids.end() - std::min<std::ptrdiff_t>(4, ids.size()), ids.end()));
  Write(out / "lists/category" / (std::string(kForYou) + ".json"), forYou.dump());
  Write(out / "lists/category" / (std::string(kCharacters) + ".json"), characters.dump());
  Write(out / "lists/collection" / (std::string(kFestival) + ".json"), festival.dump());
  Write(out / "lists/daily.json", daily.dump());

  // Banners, collection art and reward images reuse the first thumbnails.
  const fs::path firstThumb = out / "files/thumbnail" / (ids[0] + ".jpg");
  // These names return in the addresses of the launch and pop-up documents below. ids[0] exists
  // because an empty index was refused above.
  for (const char* name : {"banner/1.jpg", "banner/2.jpg", "c/t.jpg", "c/b.jpg", "c/activity.jpg", "c/r1.jpg",
                           "c/r2.jpg"}) {
    fs::create_directories((out / "files" / name).parent_path());
    fs::copy_file(firstThumb, out / "files" / name);
  }

  json achievement = json::array();
  for (const char* type : {"module1", "module2"}) {
    json tasks = json::array();
    // The second task has condition 10, reward 2 and type "bucket"; odd ones give a "hint".
    for (int i = 1; i <= 5; ++i) tasks.push_back(Task(i * 5, i, i % 2 ? "hint" : "bucket"));
    achievement.push_back({{"type", type}, {"task", tasks}});
  }
  json highlight = json::array();
  for (int style = 1; style <= 3; ++style)
    highlight.push_back({{"name", "pattern_" + std::to_string(style)},
                         {"style", style},
                         {"color", "#7d8eb9"},
                         {"backround", "#bfcde7"},
                         {"size", 100},
                         {"scale", 100}});
  // The document is an array holding one object. nlohmann reads a brace list as an object when
  // every element is a pair starting with a string, and otherwise as an array, so a brace more or
  // less changes the shape. newlist takes up to three ids from the front.
  json launch = json::array({{
      {"status", 0},
      {"gdpr", 0},
      {"banner_data",
       {{{"id", 1}, {"version", "1"}, {"link_name", "daily"}, {"type", 5}, {"url", ""},
         {"image", "{{origin}}/banner/1.jpg"}, {"language_image", ""}, {"start_time", 0}, {"end_time", 0},
         {"sort", 1}},
        {{"id", 2}, {"version", "1"}, {"link_name", "loading"}, {"type", 8}, {"url", ""},
         {"image", "{{origin}}/banner/2.jpg"}, {"language_image", ""}, {"start_time", 0}, {"end_time", 0},
         {"sort", 2}}}},
      {"category_data",
       {{{"category_id", kForYou}, {"name", "For You"}, {"language_name", "For You"}},
        {{"category_id", kCharacters}, {"name", "Characters"}, {"language_name", "Characters"}}}},
      {"collection_data",
       {{{"special_id", kFestival},
         {"name", "Festival"},
         {"description", "Lanterns, bats and the harvest moon"},
         {"thumbnail", "{{origin}}/c/t.jpg"},
         {"background_image", "{{origin}}/c/b.jpg"},
         {"language_name", ""},
         {"language_description", ""},
         {"language_thumbnail", ""},
         {"center", ""},
         {"language", "en"},
         {"sort", 1},
         {"status", 1},
         {"explain_radio", {{{"data", "{{origin}}/c/activity.jpg"}, {"type", 1}}}},
         {"props_radio",
          {{{"configid", 1}, {"imge_term", "完成"}, {"props_type", "提示道具"}, {"term_count", 3}, {"props_count", 2},
            {"term_scope", 7}},
           {{"configid", 2}, {"imge_term", "完成"}, {"props_type", "油漆桶"}, {"term_count", 3}, {"props_count", 1},
            {"term_scope", 7}}}}}}},
      {"term_data", {{{"data", "{{origin}}/c/r1.jpg"}}, {{"data", "{{origin}}/c/r2.jpg"}}}},
      {"new_channel", {{{"newlist", json(std::vector<std::string>(ids.begin(), ids.begin() + std::min<std::ptrdiff_t>(3, ids.size())))}}}},
      {"achievement", achievement},
      {"highlight", highlight},
  }});
  Write(out / "launch.json", launch.dump());
  // The url field carries the id of the festival collection, not a web address.
  Write(out / "pop_ups.json",
        json{{"pop_data",
              {{"image", "{{origin}}/c/t.jpg"}, {"url", kFestival}, {"end_time", 0}, {"start_time", 0}, {"type", 0},
               {"show_count", 1}}}}
            .dump());
}

}  // namespace tools
