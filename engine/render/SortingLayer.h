#pragma once
// The named drawing layers of renderers, back to front. A renderer's sorting layer decides
// first, then its sorting order, then its distance from the camera (farther first).
#include <string>
#include <string_view>
#include <vector>

class SortingLayer {
public:
    // "Background", "Default", "Ground", "Character", "Effect", "Foreground", "UI".
    static const std::vector<std::string>& names();
    static constexpr int DefaultIndex = 1;
    // Position in the drawing order; an unknown name is logged once and draws as Default.
    static int IndexOf(std::string_view name);
    // -1 for an unknown name, without logging.
    static int Find(std::string_view name);
};
