/*
 * Turns a picture's alpha into a grid of mean samples, keeps the solid runs of each row, and finds
 * connected parts from those runs. FromPixels and Set write samples, UpdateRuns turns the samples
 * of given rows into runs, and Label, Labels::At and SolidCount work from the runs. Rows whose
 * samples crossed iso must therefore pass through UpdateRuns before those three are used, or the
 * answers describe the old shape. A Labels result likewise fits only the runs it was made from.
 */
#include "engine/destructible/DestructibleMask.h"

#include <algorithm>
#include <numeric>

namespace {

// Points each visited entry at its grandparent on the way to the root, which keeps later walks
// short.
int Find(std::vector<int>& parent, int a) {
    while (parent[static_cast<size_t>(a)] != a) {
        parent[static_cast<size_t>(a)] = parent[static_cast<size_t>(parent[static_cast<size_t>(a)])];
        a = parent[static_cast<size_t>(a)];
    }
    return a;
}

void Union(std::vector<int>& parent, int a, int b) {
    a = Find(parent, a);
    b = Find(parent, b);
    // The smaller index becomes the root, so a parent never exceeds its child and the links cannot
    // form a loop.
    if (a != b) parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
}

} // namespace

void DestructibleMask::Reset(int width, int height, uint8_t iso) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // With an iso of 0, empty samples and everything outside the grid would count as solid.
    iso_ = std::max<uint8_t>(iso, 1);
    v_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    runs_.assign(static_cast<size_t>(height_), {});
}

void DestructibleMask::Set(int x, int y, uint8_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    v_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = value;
}

MaskRect DestructibleMask::FromPixels(const uint8_t* rgba, int pw, int ph, int cellSize, MaskRect cells, MaskRect* flipped) {
    MaskRect changed;
    if (flipped) *flipped = {};
    cells = cells.Clipped(width_, height_);
    if (cells.empty() || !rgba || cellSize < 1) return changed;
    // The divisor is the full cell even at the picture's edge, so missing pixels weigh as
    // transparent: with cellSize 4 and two of the four columns present, opaque pixels give (8 *
    // 255 + 8) / 16 = 128.
    const int area = cellSize * cellSize;
    // One row of cells at a time: the sums of its columns of pixels.
    std::vector<int> sums(static_cast<size_t>(cells.width()));
    for (int cy = cells.y0; cy <= cells.y1; ++cy) {
        std::fill(sums.begin(), sums.end(), 0);
        // Cell row cy covers the picture rows ph - (cy + 1) * cellSize .. ph - cy * cellSize - 1.
        const int rowTop = std::max(ph - (cy + 1) * cellSize, 0);
        // With ph = 10 and cellSize 4, cell row 2 would cover picture rows -2..1, which the limits
        // cut to 0..1.
        const int rowEnd = std::min(ph - cy * cellSize, ph);
        for (int py = rowTop; py < rowEnd; ++py) {
            const uint8_t* row = rgba + static_cast<size_t>(py) * static_cast<size_t>(pw) * 4 + 3;
            for (int cx = cells.x0; cx <= cells.x1; ++cx) {
                const int px0 = cx * cellSize, px1 = std::min(px0 + cellSize, pw);
                int s = 0;
                for (int px = px0; px < px1; ++px) s += row[static_cast<size_t>(px) * 4];
                sums[static_cast<size_t>(cx - cells.x0)] += s;
            }
        }
        for (int cx = cells.x0; cx <= cells.x1; ++cx) {
            const uint8_t value = static_cast<uint8_t>((sums[static_cast<size_t>(cx - cells.x0)] + area / 2) / area);
            uint8_t& cell = v_[static_cast<size_t>(cy) * static_cast<size_t>(width_) + static_cast<size_t>(cx)];
            if (cell == value) continue;
            // Compares with the old value, so it has to come before the cell is overwritten.
            if (flipped && (cell >= iso_) != (value >= iso_)) flipped->Add(cx, cy);
            cell = value;
            changed.Add(cx, cy);
        }
    }
    return changed;
}

void DestructibleMask::UpdateRuns(int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, height_ - 1);
    for (int y = y0; y <= y1; ++y) {
        std::vector<Run>& runs = runs_[static_cast<size_t>(y)];
        runs.clear();
        const uint8_t* row = v_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        int x = 0;
        while (x < width_) {
            while (x < width_ && row[x] < iso_) ++x;
            if (x >= width_) break;
            const int start = x;
            while (x < width_ && row[x] >= iso_) ++x;
            runs.push_back({start, x - 1});
        }
    }
}

int DestructibleMask::SolidCount() const {
    int n = 0;
    for (const auto& row : runs_)
        for (const Run& r : row) n += r.x1 - r.x0 + 1;
    return n;
}

DestructibleMask::Labels DestructibleMask::Label(const MaskRect& nearRect) const {
    Labels out;
    // Every run gets an index; runs of neighbouring rows that share a column are one part.
    std::vector<int>& first = out.rowFirst;
    first.assign(static_cast<size_t>(height_) + 1, 0);
    // A running total: rows with 2, 0 and 3 runs give 0, 2, 2, 5, and the last entry is the number
    // of runs.
    for (int y = 0; y < height_; ++y) first[static_cast<size_t>(y) + 1] = first[static_cast<size_t>(y)] + static_cast<int>(runs_[static_cast<size_t>(y)].size());
    std::vector<int> parent(static_cast<size_t>(first.back()));
    std::iota(parent.begin(), parent.end(), 0);
    for (int y = 1; y < height_; ++y) {
        const auto& below = runs_[static_cast<size_t>(y) - 1];
        const auto& here = runs_[static_cast<size_t>(y)];
        size_t a = 0, b = 0;
        while (a < below.size() && b < here.size()) {
            // Runs 2..5 and 5..7 share column 5 and join; 2..4 and 5..7 touch only at a corner and
            // stay apart.
            if (below[a].x1 >= here[b].x0 && here[b].x1 >= below[a].x0)
                Union(parent, first[static_cast<size_t>(y) - 1] + static_cast<int>(a), first[static_cast<size_t>(y)] + static_cast<int>(b));
            // The run that ends first cannot meet a later run of the other row, so it is the one
            // to step past. On equal ends either will do, as runs of one row have a gap between
            // them.
            if (below[a].x1 < here[b].x1) ++a;
            else ++b;
        }
    }
    out.runPart.assign(parent.size(), -1);
    // Parts are numbered in the order their first run is met, from the bottom row up.
    std::vector<int> partOfRoot(parent.size(), -1);
    for (int y = 0; y < height_; ++y) {
        const auto& runs = runs_[static_cast<size_t>(y)];
        for (size_t k = 0; k < runs.size(); ++k) {
            const size_t index = static_cast<size_t>(first[static_cast<size_t>(y)]) + k;
            const int root = Find(parent, static_cast<int>(index));
            int& p = partOfRoot[static_cast<size_t>(root)];
            if (p < 0) {
                p = static_cast<int>(out.parts.size());
                out.parts.emplace_back();
            }
            out.runPart[index] = p;
            Part& part = out.parts[static_cast<size_t>(p)];
            const Run& r = runs[k];
            part.cells += r.x1 - r.x0 + 1;
            part.bounds.Add(r.x0, y);
            part.bounds.Add(r.x1, y);
            if (y == 0) part.touchesBottom = true;
            if (y == 0 || r.x0 == 0 || r.x1 == width_ - 1) part.touchesSides = true;
            if (r.x0 == 0) part.touchesLeft = true;
            if (r.x1 == width_ - 1) part.touchesRight = true;
            if (!nearRect.empty() && y >= nearRect.y0 && y <= nearRect.y1 && r.x1 >= nearRect.x0 && r.x0 <= nearRect.x1) part.near = true;
        }
    }
    return out;
}

int DestructibleMask::Labels::At(const DestructibleMask& mask, int x, int y) const {
    if (y < 0 || y >= mask.height() || x < 0 || x >= mask.width()) return -1;
    const auto& runs = mask.Runs(y);
    // The run before the first one that starts beyond x is the only one that can hold x.
    auto it = std::upper_bound(runs.begin(), runs.end(), x, [](int v, const Run& r) { return v < r.x0; });
    if (it == runs.begin()) return -1;
    --it;
    if (x > it->x1) return -1;
    return runPart[static_cast<size_t>(rowFirst[static_cast<size_t>(y)] + (it - runs.begin()))];
}

// On a tie the part numbered first wins; without parts the result is -1.
int DestructibleMask::Labels::Largest() const {
    int best = -1;
    for (size_t i = 0; i < parts.size(); ++i)
        if (best < 0 || parts[i].cells > parts[static_cast<size_t>(best)].cells) best = static_cast<int>(i);
    return best;
}
