#pragma once
// Children in a grid of equal cells of `cellSize`, `spacing` apart, filled row by row
// (startAxis Horizontal) or column by column from `startCorner`. Every child is sized to the
// cell. The number of columns is `constraintCount` (FixedColumnCount), follows from the row
// count (FixedRowCount), or is as many as fit the group's width (Flexible). The block of
// cells is lined up in the group by childAlignment.
//
// Fields: "cellSize", "spacing" ([x, y]), "startCorner" ("UpperLeft", "UpperRight",
// "LowerLeft", "LowerRight"), "startAxis" ("Horizontal", "Vertical"), "constraint"
// ("Flexible", "FixedColumnCount", "FixedRowCount"), "constraintCount", plus LayoutGroup's.
#include "engine/scene/Math.h"
#include "engine/ui/LayoutGroup.h"

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    void SetLayout() override;

    // Columns and rows the current children take at the group's current size.
    void CellCounts(int childCount, int& columns, int& rows) const;

    static void Reflect(TypeBuilder<GridLayoutGroup>& t);

private:
    float SizeFor(int axis, bool preferred) const;
};
