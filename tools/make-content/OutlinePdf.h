#pragma once

#include <string>

#include <cairo.h>

#include "tools/make-content/PictureDescription.h"

namespace tools {

// The black line art of a picture, drawn with cairo from the same flattened geometry as the region map.
// Each edge is clipped away where a later fill covers it, so only the visible edges are drawn.

// Draws the outline in canvas pixels onto any cairo context (the PDF page, or a thumbnail).
void DrawOutline(cairo_t* cr, const PictureDescription& picture);

// The one-page PDF of the package: a page of exactly the canvas size in points, black strokes only.
// Throws std::runtime_error when cairo fails.
std::string MakeOutlinePdf(const PictureDescription& picture);

}  // namespace tools
