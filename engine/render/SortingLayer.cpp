/*
 * Turns sorting layer names into positions in a fixed back-to-front list, with a fallback for
 * unknown names.
 */
#include "engine/render/SortingLayer.h"

#include "engine/scene/Log.h"

#include <set>

const std::vector<std::string>& SortingLayer::names() {
    // The order is the drawing order, and "Default" must stay at DefaultIndex (1).
    static const std::vector<std::string> n{"Background", "Default", "Ground", "Character", "Effect", "Foreground", "UI"};
    return n;
}

int SortingLayer::Find(std::string_view name) {
    const auto& n = names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}

int SortingLayer::IndexOf(std::string_view name) {
    if (name.empty()) return DefaultIndex;
    int i = Find(name);
    if (i >= 0) return i;
    static std::set<std::string, std::less<>> reported;
    // insert reports true just the first time, so a bad name used every frame is logged once.
    if (reported.insert(std::string(name)).second)
        Log::Warningf("Renderer: unknown sorting layer '{}', drawn on Default", name);
    return DefaultIndex;
}
