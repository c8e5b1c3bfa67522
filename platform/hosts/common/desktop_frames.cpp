/*
 * Chooses the part of a top-level's surface that its desktop window shows; placement and drag area
 * both start from that choice, so they agree.
 */
#include "platform/hosts/common/desktop_frames.h"

namespace platform::hosts {

Rect ShownArea(const TopLevelView& top, Frames frames) {
  if (top.surface == nullptr) return {};
  const Rect whole = top.surface->bounds();
  if (frames == Frames::Layer || top.client.empty()) return whole;
  const Rect client = Intersect(top.client, whole);
  // An empty client area, or one outside the surface, falls back to the whole surface.
  return client.empty() ? whole : client;
}

Placement ShownPlacement(const TopLevelView& top, Frames frames) {
  Placement p = PlacementOf(top);
  const Rect area = ShownArea(top, frames);
  p.x = top.x + area.left;
  p.y = top.y + area.top;
  p.width = area.width();
  p.height = area.height();
  return p;
}

Rect DragArea(const TopLevelView& top, Frames frames) {
  if (frames != Frames::Layer || top.surface == nullptr) return {};
  const Rect area = ShownArea(top, frames);
  const Rect drag = Intersect(top.caption, area);
  // Counted from the shown area's corner, not the surface's.
  return drag.empty() ? Rect{} : Offset(drag, -area.left, -area.top);
}

}  // namespace platform::hosts
