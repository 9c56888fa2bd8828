/*
 * Reads a JSON picture description, checks it and flattens its nested shapes into lists of
 * elements and paint points in canvas pixels. LoadPicture parses the file and hands it to
 * ParsePicture, which settles size, stroke and palette before it starts the Parser, because the
 * Parser reads them from the same object it is filling. The Parser walks the shapes recursively,
 * carrying a Placement that combines the enclosing groups and copies with the item's own. List
 * order is kept throughout, since it decides what covers what and which names a line can refer to.
 * Malformed shapes are reported with their position in the tree.
 */
#include "tools/make-content/PictureDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/engine/CheckedNumber.h"

namespace tools {

namespace {

using nlohmann::json;

// Where a copy of an element goes: local coordinates are mirrored, scaled, then moved.
struct Placement {
  // The defaults are the identity placement, which callers request with an empty initialiser.
  double dx = 0, dy = 0, scale = 1;
  bool flip = false;
  // Mirrors about the local x = 0, not about the shape's centre. With flip, scale 2 and dx 100,
  // the point (10, 5) lands at (80, 10).
  Point Apply(Point p) const { return {(flip ? -p.x : p.x) * scale + dx, p.y * scale + dy}; }
  // Folds two placements into one, so nested groups need a single Apply per point. With this at
  // scale 2, dx 10 and outer at scale 3, dx 100, the result has scale 6 and dx 130: x = 1 gives
  // 136 either way.
  Placement Then(const Placement& outer) const {
    // this inside outer: outer(this(p))
    Placement r;
    // Two mirrorings cancel out.
    r.flip = flip != outer.flip;
    r.scale = scale * outer.scale;
    // The inner offset is itself a point in outer coordinates, so it is mirrored and scaled as
    // well as moved.
    Point o = outer.Apply({dx, dy});
    r.dx = o.x;
    r.dy = o.y;
    return r;
  }
};

// Appends to the picture it was given and keeps the fill names met so far, so one instance has to
// serve the whole walk of a picture.
class Parser {
 public:
  Parser(PictureDescription& picture) : picture_(picture) {}

  void Items(const json& items, const Placement& placement, const std::string& where) {
    if (!items.is_array()) Fail(where, "must be an array");
    // The index extends the position used in messages, giving for instance "shapes[2].items[0]".
    for (size_t i = 0; i < items.size(); ++i) Item(items[i], placement, where + "[" + std::to_string(i) + "]");
  }

 private:
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw std::runtime_error(picture_.name + ": " + where + ": " + what);
  }

  double Number(const json& item, const char* key, const std::string& where) const {
    auto it = item.find(key);
    if (it == item.end() || !it->is_number()) Fail(where, std::string("needs a number \"") + key + "\"");
    return it->get<double>();
  }

  double NumberOr(const json& item, const char* key, double fallback, const std::string& where) const {
    auto it = item.find(key);
    if (it == item.end()) return fallback;
    if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
  }

  // A whole count; a number no int holds is refused rather than cast.
  int CountOr(const json& item, const char* key, int fallback, const std::string& where) const {
    auto n = engine::CheckedNumber<int>(NumberOr(item, key, fallback, where));
    if (!n) Fail(where, std::string("\"") + key + "\" is out of range");
    return *n;
  }

  Point PointOf(const json& value, const std::string& where) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      Fail(where, "a point is [x, y]");
    return {value[0].get<double>(), value[1].get<double>()};
  }

  // Expands "copies" and "repeat" into placements relative to the enclosing group. Repeat
  // multiplies the explicit copies: copies at dx 0 and 100 with n 3 and dx 10 give 0, 10, 20, 100,
  // 110, 120. That is also the painting order, so later ones cover earlier ones.
  std::vector<Placement> CopiesOf(const json& item, const std::string& where) const {
    std::vector<Placement> copies;
    if (auto it = item.find("copies"); it != item.end()) {
      if (!it->is_array()) Fail(where, "\"copies\" must be an array");
      for (const auto& c : *it) {
        if (!c.is_object()) Fail(where, "each copy is an object");
        Placement p;
        p.dx = NumberOr(c, "dx", 0, where);
        p.dy = NumberOr(c, "dy", 0, where);
        p.scale = NumberOr(c, "scale", 1, where);
        p.flip = c.value("flip", false);
        copies.push_back(p);
      }
    }
    if (auto it = item.find("repeat"); it != item.end()) {
      if (!it->is_object()) Fail(where, "\"repeat\" must be an object");
      int n = CountOr(*it, "n", 1, where);
      double dx = NumberOr(*it, "dx", 0, where), dy = NumberOr(*it, "dy", 0, where);
      // Without explicit copies the repeat starts from one identity placement.
      std::vector<Placement> base = copies.empty() ? std::vector<Placement>{Placement{}} : copies;
      copies.clear();
      for (const auto& b : base) {
        for (int k = 0; k < n; ++k) {
          Placement p = b;
          // The step is added to the finished offset, so a copy's own scale or flip does not
          // affect the spacing.
          p.dx += dx * k;
          p.dy += dy * k;
          copies.push_back(p);
        }
      }
    }
    // An item with no copies, an empty list or a repeat of zero is still placed once.
    if (copies.empty()) copies.push_back(Placement{});
    return copies;
  }

  void Item(const json& item, const Placement& outer, const std::string& where) {
    if (!item.is_object()) Fail(where, "must be an object");
    auto type = item.value("type", std::string());
    // Copies form the outer loop, so a group is finished as a whole for one copy before the next
    // copy begins.
    for (const auto& copy : CopiesOf(item, where)) {
      // The copy applies first and the enclosing group after it; swapping them would scale the
      // copy's offset wrongly.
      Placement placement = copy.Then(outer);
      if (type == "group") {
        auto items = item.find("items");
        if (items == item.end()) Fail(where, "a group needs \"items\"");
        // Names inside a group copy resolve to that copy's elements, because the latest name wins.
        Items(*items, placement, where + ".items");
      } else if (type == "paint") {
        auto at = item.find("at");
        if (at == item.end()) Fail(where, "a paint needs \"at\"");
        // Paints go to their own list and do not count as shapes, so a picture made of paints
        // alone is refused in ParsePicture.
        picture_.paints.push_back({placement.Apply(PointOf(*at, where)), Color(item, where)});
      } else {
        Element(item, type, placement, where);
      }
    }
  }

  // Serves fills and paints alike, so what reaches the picture from either is an index into the
  // palette as already loaded.
  int Color(const json& item, const std::string& where) const {
    auto it = item.find("color");
    if (it == item.end() || !it->is_number_integer()) Fail(where, "needs a palette index \"color\"");
    auto c = engine::JsonNumber<int>(*it);
    if (!c || *c < 0 || *c >= static_cast<int>(picture_.palette.size())) Fail(where, "palette index out of range");
    return *c;
  }

  // Builds one element in three stages: the path for its type, the rules for its role, then bounds
  // and name. Elements are appended last, so a shape that fails a check adds nothing to the list.
  void Element(const json& item, const std::string& type, const Placement& placement, const std::string& where) {
    PictureElement e;
    e.role = item.value("line", false) ? PictureElement::Role::Line : PictureElement::Role::Fill;
    e.outline = item.value("outline", true);
    // Positions go through Apply, while lengths such as radii take the scale alone.
    double s = placement.scale;
    if (type == "circle") {
      double r = Number(item, "r", where) * s;
      Point c = placement.Apply({Number(item, "cx", where), Number(item, "cy", where)});
      e.paths.push_back(Ellipse(c.x, c.y, r, r, 0));
    } else if (type == "ellipse") {
      Point c = placement.Apply({Number(item, "cx", where), Number(item, "cy", where)});
      double rot = NumberOr(item, "rotate", 0, where);
      // Mirroring reverses the sense of rotation, so 30 degrees becomes -30 in a flipped copy.
      e.paths.push_back(Ellipse(c.x, c.y, Number(item, "rx", where) * s, Number(item, "ry", where) * s,
                                placement.flip ? -rot : rot));
    } else if (type == "rect") {
      double x = Number(item, "x", where), y = Number(item, "y", where);
      double w = Number(item, "w", where), h = Number(item, "h", where);
      if (w <= 0 || h <= 0) Fail(where, "a rect needs a positive size");
      // A flip swaps left and right, hence the minimum and the absolute difference: x 10 with w 20
      // maps to -10 and -30, giving left edge -30 and width 20.
      Point a = placement.Apply({x, y}), b = placement.Apply({x + w, y + h});
      e.paths.push_back(RoundedRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                    std::abs(b.y - a.y), NumberOr(item, "r", 0, where) * s));
    } else if (type == "star") {
      Point c = placement.Apply({Number(item, "cx", where), Number(item, "cy", where)});
      int points = CountOr(item, "points", 5, where);
      if (points < 3) Fail(where, "a star needs at least 3 points");
      double rot = NumberOr(item, "rotate", 0, where);
      e.paths.push_back(Star(c.x, c.y, Number(item, "r", where) * s, Number(item, "inner", where) * s, points,
                             placement.flip ? -rot : rot));
    } else if (type == "polygon" || type == "polyline") {
      auto pts = item.find("points");
      // Two points are enough for a line; the fill check further down asks for three.
      if (pts == item.end() || !pts->is_array() || pts->size() < 2) Fail(where, "needs \"points\"");
      Polyline line;
      for (const auto& p : *pts) line.push_back(placement.Apply(PointOf(p, where)));
      e.paths.push_back(std::move(line));
      e.closed = type == "polygon";
    } else if (type == "path") {
      auto d = item.find("d");
      if (d == item.end() || !d->is_string()) Fail(where, "a path needs a text \"d\"");
      // A path's closedness comes from its Z commands, and one open subpath makes the whole
      // element open.
      e.closed = ParsePath(d->get<std::string>(), placement, e.paths, where);
    } else {
      Fail(where, "unknown type \"" + type + "\"");
    }
    if (e.role == PictureElement::Role::Fill) {
      if (!e.closed) Fail(where, "a fill must be closed (use \"line\": true for open strokes)");
      for (const auto& p : e.paths)
        if (p.size() < 3) Fail(where, "a fill needs at least three points");
      e.color = Color(item, where);
      if (item.contains("in")) Fail(where, "only lines can be placed \"in\" a fill");
    } else {
      // The width is in canvas pixels and ignores the placement's scale, so a copy at scale 0.5
      // keeps its stroke thickness.
      e.width = NumberOr(item, "width", picture_.strokeWidth, where);
      if (e.width < 1) Fail(where, "a line needs a width of at least 1 pixel");
      if (auto in = item.find("in"); in != item.end()) {
        if (!in->is_string()) Fail(where, "\"in\" names a fill");
        // The name is resolved to an index at once, so reusing it later does not move this line to
        // another fill.
        auto named = names_.find(in->get<std::string>());
        if (named == names_.end()) Fail(where, "no earlier fill is named \"" + in->get<std::string>() + "\"");
        e.parent = named->second;
      }
    }
    e.bounds = BoundsOf(e.paths);
    // The bounds come from the path's points, but a stroke also covers pixels beside them. Each
    // side grows by the full width, so width 6 turns a minX of 40 into 34.
    if (e.role == PictureElement::Role::Line) {
      e.bounds.minX -= e.width;
      e.bounds.minY -= e.width;
      e.bounds.maxX += e.width;
      e.bounds.maxY += e.width;
    }
    if (auto name = item.find("name"); name != item.end()) {
      if (!name->is_string()) Fail(where, "\"name\" must be a text");
      // The size before the append is the index this element is about to get, so this must come
      // before push_back. A repeated name replaces the earlier entry; the name of a line is
      // accepted but not recorded.
      if (e.role == PictureElement::Role::Fill) names_[name->get<std::string>()] = static_cast<int>(picture_.elements.size());
    }
    picture_.elements.push_back(std::move(e));
  }

  // Absolute SVG-like commands only: M, L, C, Q and Z, numbers separated by spaces or commas.
  // Returns whether every subpath is closed.
  bool ParsePath(const std::string& d, const Placement& placement, std::vector<Polyline>& out,
                 const std::string& where) const {
    // First the text is cut into tokens, each letter being one of its own: "M10,20L30 40Z" gives
    // M, 10, 20, L, 30, 40, Z. A minus sign does not separate numbers, so "30-5" stays one token
    // and is refused as a number.
    std::vector<std::string> tokens;
    std::string current;
    for (char ch : d) {
      if (std::isalpha(static_cast<unsigned char>(ch))) {
        if (!current.empty()) tokens.push_back(current);
        current.clear();
        tokens.push_back(std::string(1, ch));
      } else if (ch == ' ' || ch == ',' || ch == '\n' || ch == '\t') {
        if (!current.empty()) tokens.push_back(current);
        current.clear();
      } else {
        current += ch;
      }
    }
    if (!current.empty()) tokens.push_back(current);
    size_t i = 0;
    auto number = [&]() {
      if (i >= tokens.size()) Fail(where, "path ends in the middle of a command");
      double v = 0;
      const std::string& t = tokens[i++];
      // from_chars ignores the locale, and comparing ptr with the end refuses a token that is a
      // number only in part.
      auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      if (ec != std::errc() || ptr != t.data() + t.size()) Fail(where, "bad number \"" + t + "\" in path");
      return v;
    };
    auto point = [&]() {
      // Separate statements fix the order in which the two tokens are taken.
      double x = number();
      double y = number();
      return placement.Apply({x, y});
    };
    bool allClosed = true;
    bool open = false;  // a subpath is in progress and not yet closed
    Polyline line;
    char command = 0;
    while (i < tokens.size()) {
      // A token that is not a letter leaves the command in force, so twelve numbers after one C
      // make two curves.
      if (std::isalpha(static_cast<unsigned char>(tokens[i][0]))) command = tokens[i++][0];
      switch (command) {
        case 'M':
          // A new M while a subpath is in progress leaves that one unclosed, which rules out the
          // path as a fill.
          if (open) allClosed = false;
          // A subpath of a single point draws nothing and is dropped.
          if (line.size() > 1) out.push_back(line);
          line.clear();
          line.push_back(point());
          open = true;
          command = 'L';  // further pairs are lines, as in SVG
          break;
        case 'L':
          if (line.empty()) Fail(where, "path must start with M");
          line.push_back(point());
          break;
        case 'C': {
          if (line.empty()) Fail(where, "path must start with M");
          Point a = point(), b = point(), c = point();
          AppendCubic(line, a, b, c);
          break;
        }
        case 'Q': {
          if (line.empty()) Fail(where, "path must start with M");
          Point a = point(), b = point();
          AppendQuadratic(line, a, b);
          break;
        }
        case 'Z':
          if (line.size() > 1) out.push_back(line);
          line.clear();
          // With the line emptied, drawing can go on only after a new M; an L straight after Z is
          // refused.
          open = false;
          // Zero means no command is in force, so a bare number after Z falls through to the
          // default case.
          command = 0;
          break;
        default:
          // With no command in force the token itself is shown: "M 0 0 L 9 0 Z 5" complains about
          // "5".
          Fail(where, std::string("unknown path command \"") + (command ? std::string(1, command) : tokens[i]) + "\"");
      }
    }
    // The text ended without Z, so the path counts as open even if its last point equals its
    // first.
    if (open) {
      allClosed = false;
      if (line.size() > 1) out.push_back(line);
    }
    // Reached when there was no command at all or when each subpath was a single point.
    if (out.empty()) Fail(where, "empty path");
    // A closed subpath may repeat its start point at the end; the edge back to the start is implied.
    for (auto& l : out) {
      if (l.size() > 2 && l.front().x == l.back().x && l.front().y == l.back().y) l.pop_back();
    }
    return allClosed;
  }

  PictureDescription& picture_;
  // Fill name to index in picture_.elements. The indices stay valid because the Parser only
  // appends to that list.
  std::map<std::string, int> names_;
};

bool ValidId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  // The cast matters because isalnum is undefined for negative char values, which bytes above 127
  // can be.
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

// Lower case makes "#FF0000" and "#ff0000" the same text, which the duplicate test in ParsePicture
// relies on.
std::string NormalisedColor(const std::string& text, const std::string& where) {
  // The length is tested first, so the accesses to the first character and to the rest stay within
  // the text.
  if (text.size() != 7 || text[0] != '#' ||
      !std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    throw std::runtime_error(where + ": palette colour \"" + text + "\" is not #rrggbb");
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Asset file names become files of the output folder, so they must stay plain names.
std::string AssetName(const json& value, const char* prefix, const std::string& where) {
  if (!value.is_string()) throw std::runtime_error(where + ": asset addresses are texts");
  std::string name = value.get<std::string>();
  // rfind from position 0 can match at the start alone, so this is a prefix test. The character
  // set leaves out path separators, and ".." is refused separately because single dots are
  // allowed.
  bool plain = name.rfind(prefix, 0) == 0 && name.size() <= 128 &&
               std::all_of(name.begin(), name.end(), [](char c) {
                 return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
               }) &&
               name.find("..") == std::string::npos;
  if (!plain) throw std::runtime_error(where + ": asset address \"" + name + "\" must start with " + prefix +
                                       " and hold only letters, digits, '_', '-' and '.'");
  return name;
}

}  // namespace

// An unknown type leaves width and height as they were.
bool StencilSizeFor(const std::string& sizeType, int& width, int& height) {
  if (sizeType == "normal") {
    width = 2048;
    height = 2048;
    return true;
  }
  if (sizeType == "wallpaper") {
    width = 1080;
    height = 2180;
    return true;
  }
  return false;
}

PictureDescription ParsePicture(const json& j, const std::string& name) {
  PictureDescription p;
  p.name = name;
  if (!j.is_object()) throw std::runtime_error(name + ": a picture is a JSON object");
  // A missing id becomes the empty text, which ValidId refuses along with malformed ones.
  p.id = j.value("id", std::string());
  if (!ValidId(p.id)) throw std::runtime_error(name + ": \"id\" must be 1 to 64 of A-Z a-z 0-9 - _");
  p.sizeType = j.value("sizeType", std::string("normal"));
  // Also fills in width and height, which the cropTop default and its range check need.
  if (!StencilSizeFor(p.sizeType, p.width, p.height))
    throw std::runtime_error(name + ": \"sizeType\" must be \"normal\" or \"wallpaper\"");
  p.imageType = j.value("imageType", std::string("colored"));
  p.encryption = j.value("encryption", std::string("aes256"));
  if (p.encryption != "aes256" && p.encryption != "pkware")
    throw std::runtime_error(name + ": \"encryption\" must be \"aes256\" or \"pkware\"");
  p.boxes = j.value("boxes", true);
  p.strokeWidth = j.value("stroke", 6.0);
  if (p.strokeWidth < 1) throw std::runtime_error(name + ": \"stroke\" must be at least 1");
  // The default centres the square window of a wallpaper: (2180 - 1080) / 2 = 550.
  p.cropTop = j.value("cropTop", p.sizeType == "wallpaper" ? (p.height - p.width) / 2 : 0);
  // The window is as high as the shorter side, so a wallpaper accepts 0 to 1100 and a normal
  // picture nothing but 0.
  if (p.cropTop < 0 || p.cropTop + std::min(p.width, p.height) > p.height)
    throw std::runtime_error(name + ": \"cropTop\" puts the thumbnail window outside the picture");

  auto palette = j.find("palette");
  if (palette == j.end() || !palette->is_array() || palette->empty())
    throw std::runtime_error(name + ": needs a \"palette\" of #rrggbb colours");
  std::set<std::string> seen;
  for (const auto& c : *palette) {
    if (!c.is_string()) throw std::runtime_error(name + ": palette colours are texts");
    auto colour = NormalisedColor(c.get<std::string>(), name);
    // MakeDetailJson identifies each plan by its colour text, so a colour given twice would put
    // the same key on two plans.
    if (!seen.insert(colour).second) throw std::runtime_error(name + ": palette colour " + colour + " is given twice");
    p.palette.push_back(colour);
  }

  // Assets may be left out, but when given both names are required; otherwise both optionals stay
  // empty.
  if (auto assets = j.find("assets"); assets != j.end()) {
    if (!assets->is_object() || !assets->contains("zip") || !assets->contains("thumbnail"))
      throw std::runtime_error(name + ": \"assets\" needs \"zip\" and \"thumbnail\"");
    p.zipAsset = AssetName((*assets)["zip"], "aa_zip_", name);
    p.thumbnailAsset = AssetName((*assets)["thumbnail"], "aa_img_", name);
  }

  auto shapes = j.find("shapes");
  if (shapes == j.end()) throw std::runtime_error(name + ": needs \"shapes\"");
  // The Parser keeps a reference to p, so the palette, the stroke width and the name used in
  // messages must be set by now.
  Parser parser(p);
  parser.Items(*shapes, {}, "shapes");
  if (p.elements.empty()) throw std::runtime_error(name + ": no shapes");
  return p;
}

PictureDescription LoadPicture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  json j;
  try {
    // The try block covers parsing alone, so errors from ParsePicture are not reported as bad
    // JSON.
    j = json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(file.string() + ": not JSON: " + e.what());
  }
  // The file name without folder and extension becomes the picture's name: "cat.json" gives "cat".
  return ParsePicture(j, file.stem().string());
}

}  // namespace tools
