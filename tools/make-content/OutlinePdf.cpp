/*
 * Draws a picture's outline as vector strokes, on any Cairo context through DrawOutline or as a
 * one-page PDF in memory through MakeOutlinePdf. Elements are stroked in painting order, each one
 * clipped so that the parts covered by later fills don't show.
 */
#include "tools/make-content/OutlinePdf.h"

#include <memory>
#include <stdexcept>

#include <cairo-pdf.h>

namespace tools {

namespace {

// Adds to the current path without clearing it, so that DrawOutline can combine a shape with a
// rectangle before clipping.
void AppendPaths(cairo_t* cr, const std::vector<Polyline>& paths, bool closed) {
  for (const auto& line : paths) {
    if (line.empty()) continue;
    cairo_move_to(cr, line[0].x, line[0].y);
    for (size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
    if (closed) cairo_close_path(cr);
  }
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void DrawOutline(cairo_t* cr, const PictureDescription& picture) {
  const auto& elements = picture.elements;
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (size_t e = 0; e < elements.size(); ++e) {
    const PictureElement& el = elements[e];
    if (!el.outline) continue;
    bool line = el.role == PictureElement::Role::Line;
    double width = line ? el.width : picture.strokeWidth;
    // The bounds are grown by the full stroke width, more than the half a stroke reaches to either
    // side, so no fill that could touch the stroke is skipped below.
    BoundingBox reach = el.bounds;
    reach.minX -= width;
    reach.minY -= width;
    reach.maxX += width;
    reach.maxY += width;
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // A line with a parent is drawn only inside the parent's shape.
    if (line && el.parent >= 0) {
      cairo_new_path(cr);
      AppendPaths(cr, elements[el.parent].paths, true);
      cairo_clip(cr);
    }
    // Everything painted later hides this edge: clip to the canvas minus each later fill.
    for (size_t later = e + 1; later < elements.size(); ++later) {
      const PictureElement& over = elements[later];
      if (over.role != PictureElement::Role::Fill || !over.bounds.Overlaps(reach)) continue;
      cairo_new_path(cr);
      // With the even-odd rule, a point inside both this rectangle and the fill is crossed twice
      // and so lies outside the clip. The rectangle reaches past the canvas by the stroke width
      // plus 1, which leaves strokes at the border whole.
      cairo_rectangle(cr, -width - 1, -width - 1, picture.width + 2 * width + 2, picture.height + 2 * width + 2);
      AppendPaths(cr, over.paths, true);
      // Each clip intersects with those before it, so the stroke avoids all later fills together.
      // The restore below lifts them for the next element.
      cairo_clip(cr);
    }
    cairo_new_path(cr);
    AppendPaths(cr, el.paths, el.closed);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

std::string MakeOutlinePdf(const PictureDescription& picture) {
  std::string bytes;
  {
    // Declared after bytes, so the surface is destroyed first, even when an exception is thrown;
    // its stream writes into that string. One canvas pixel becomes one PDF point.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, picture.width, picture.height),
        cairo_surface_destroy);
    // Fixed dates keep two runs over the same description byte for byte equal.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "2023-10-01T08:00:00Z");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_MOD_DATE, "2023-10-01T08:00:00Z");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, picture.name.c_str());
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    DrawOutline(cr.get(), picture);
    cairo_show_page(cr.get());
    cairo_status_t status = cairo_status(cr.get());
    cr.reset();
    // Finishing writes out the rest of the document, so the surface's status is checked after it
    // and bytes is complete only then. The context's status was saved earlier because the context
    // is gone by now.
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(picture.name + ": outline PDF failed: " + cairo_status_to_string(status));
  }
  return bytes;
}

}  // namespace tools
