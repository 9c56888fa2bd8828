#pragma once
// Lays out a content folder for the server (see the README) from the sample
// pictures the build generates: every picture in the list documents, two
// categories, a collection with an activity, a daily list, banners, level
// reward images, a new-picture channel, achievements and highlight styles,
// with every address pointing at a file the folder holds.

#include <filesystem>

namespace tools {

// `generated` holds index.json, packages/ and thumbnails/; `out` is replaced.
// Throws std::runtime_error when the generated content is missing or empty.
void LayOutServerFolder(const std::filesystem::path& generated, const std::filesystem::path& out);

}  // namespace tools
