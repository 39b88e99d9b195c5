#pragma once
// The grid a breakable sprite is cut from: one sample per cell of `cellSize` x `cellSize`
// picture pixels, holding the mean alpha of the cell's pixels (0..255; pixels beyond the
// picture's edge count as transparent). A sample at or above `iso` is solid. Rows count
// from the bottom of the picture (y up, as in the world), columns from the left; outside
// the grid everything is empty.
//
// Each row also keeps its runs of solid samples. The connected parts of the solid
// (4-connected: samples that only touch at a corner are apart, as the outlines have them)
// are labelled from the runs alone, and after a cut only the rows it touched are scanned
// again, so labelling a large mask costs little more than its number of runs.
#include "engine/destructible/MaskRect.h"

#include <cstdint>
#include <vector>

class DestructibleMask {
public:
    struct Run {
        int x0 = 0, x1 = 0; // solid samples x0..x1 of a row
    };
    // A connected part of the solid.
    struct Part {
        int cells = 0;
        MaskRect bounds;
        bool touchesSides = false;  // reaches the first or last column or the first row
        bool touchesBottom = false; // reaches the first row
        bool touchesLeft = false;   // reaches the first column
        bool touchesRight = false;  // reaches the last column
        bool near = false;          // has a sample in the rectangle given to Label
    };
    struct Labels {
        std::vector<Part> parts;
        std::vector<int> runPart;  // the part of each run, rows one after another
        std::vector<int> rowFirst; // the index in runPart of each row's first run
        // The part of the sample (x, y), or -1 when it is not solid.
        int At(const DestructibleMask& mask, int x, int y) const;
        int Largest() const;
    };

    void Reset(int width, int height, uint8_t iso);
    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t iso() const { return iso_; }

    uint8_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0 : v_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }
    bool Solid(int x, int y) const { return At(x, y) >= iso_; }
    void Set(int x, int y, uint8_t value);

    // Recomputes the samples of `cells` from the picture `rgba` (pw x ph pixels, rows from
    // the top). Returns the samples whose value changed, and in `flipped` those whose solid
    // state changed (both empty when nothing did). Runs are not touched.
    MaskRect FromPixels(const uint8_t* rgba, int pw, int ph, int cellSize, MaskRect cells, MaskRect* flipped = nullptr);
    // Rescans the runs of rows y0..y1 (clipped to the grid).
    void UpdateRuns(int y0, int y1);
    const std::vector<Run>& Runs(int y) const { return runs_[static_cast<size_t>(y)]; }
    int SolidCount() const;

    // The connected parts; `near` marks the parts with a solid sample inside `nearRect`.
    Labels Label(const MaskRect& nearRect = {}) const;

private:
    int width_ = 0, height_ = 0;
    uint8_t iso_ = 128;
    std::vector<uint8_t> v_;
    std::vector<std::vector<Run>> runs_;
};
