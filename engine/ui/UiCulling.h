#pragma once
// Cells of a scroll list are drawn only while they are near its view. ScrollRect marks each
// direct child of its content with the view (RectTransform::SetCullView); the canvas drawing
// skips a marked cell, and everything under it, when the cell's rectangle lies wholly outside
// the view by more than the margin, so a long list costs what its visible cells cost. The
// margin (canvas units) lets small parts that stick out of a cell still show at the edge.
class RectTransform;

namespace UiCulling {
// True when `rt` is marked and lies outside its view; false for every unmarked rectangle.
bool OutsideCullView(const RectTransform& rt);
} // namespace UiCulling
