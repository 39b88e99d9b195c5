/*
 * Places children in a grid of equal cells and reports how large that grid wants to be. CellCounts
 * turns the constraint, or the room in the current rectangle, into columns and rows. SetLayout
 * trims these to the cells in use, finds where the block starts and derives each child's cell from
 * its index. Without a constraint the reported height depends on the current width, so the width
 * must be settled first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Rounds up: 7 children in rows of 3 need (7 + 2) / 3 = 3 rows. The guard avoids dividing by zero.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
} // namespace

float GridLayoutGroup::SizeFor(int axis, bool preferred) const {
    const int n = static_cast<int>(RectChildren().size());
    const int count = std::max(1, constraintCount);
    int cells = 1;
    if (axis == 0) {
        if (constraint == GridConstraint::FixedColumnCount) cells = count;
        else if (constraint == GridConstraint::FixedRowCount) cells = CeilDiv(n, count);
        else cells = preferred ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))) : 1;
        // Gaps lie only between cells, so one spacing comes off again: 3 cells of 100 with spacing
        // 10 take 3 * 110 - 10 = 320, plus padding.
        return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(cells) - spacing.x;
    }
    if (constraint == GridConstraint::FixedColumnCount) {
        cells = CeilDiv(n, count);
    } else if (constraint == GridConstraint::FixedRowCount) {
        cells = count;
    } else {
        int columns = 1, rows = 1;
        CellCounts(n, columns, rows);
        cells = CeilDiv(n, columns);
    }
    return static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(cells) - spacing.y;
}

float GridLayoutGroup::GetMinSize(int axis) const { return SizeFor(axis, false); }
float GridLayoutGroup::GetPreferredSize(int axis) const { return SizeFor(axis, true); }

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    const int count = std::max(1, constraintCount);
    columns = rows = 1;
    const RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->size() : Vector2(0);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        if (n > columns) rows = CeilDiv(n, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        if (n > rows) columns = CeilDiv(n, rows);
    } else {
        auto fit = [](float space, float cell, float gap) {
            // Cells without extent would divide by zero. The huge count means no limit, yet leaves
            // CeilDiv room to add to it without overflow.
            if (cell + gap <= 0) return INT_MAX / 4;
            // The last cell needs no gap, so one is added to the space: 320 with cells of 100 and
            // spacing 10 gives floor(330.001 / 110) = 3. The 0.001 keeps rounding from losing a
            // cell that fits exactly.
            return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        columns = fit(size.x - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        rows = fit(size.y - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
}

void GridLayoutGroup::SetLayout() {
    if (!rectTransform()) return;
    const std::vector<RectTransform*> children = RectChildren();
    const int n = static_cast<int>(children.size());
    // The clamps below use n as an upper bound with 1 as the lower, so an empty group must stop
    // here.
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // Splits the corner into two flips: value 3 gives cornerX 1 and cornerY 1, which reverses both
    // columns and rows.
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        perMainAxis = columns;
        // Counts only occupied cells, so 2 children with room for 5 columns are aligned as a block
        // 2 wide.
        actualX = std::clamp(columns, 1, n);
        actualY = std::clamp(rows, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = rows;
        actualY = std::clamp(rows, 1, n);
        actualX = std::clamp(columns, 1, CeilDiv(n, perMainAxis));
    }
    const Vector2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                           static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == GridAxis::Horizontal) {
            // With 3 columns, child 4 lands in column 1, row 1, counting from 0. The vertical axis
            // swaps the two formulas.
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the occupied columns, so with 3 in use column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}
