/*
 * Translates between layer names and numbers by scanning one table from the top, so the first
 * match wins.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<const char*, int>, 15> kLayers{{
    {"Default", Layers::Default},
    {"TransparentFX", Layers::TransparentFX},
    {"Ignore Raycast", Layers::IgnoreRaycast},
    {"Water", Layers::Water},
    {"UI", Layers::UI},
    {"Volumes", Layers::Volumes},
    {"Ground", Layers::Ground},
    {"Character", Layers::Character},
    {"Ragdoll", Layers::Ragdoll},
    {"Punch", Layers::Punch},
    {"Effect", Layers::Effect},
    {"Liquid", Layers::Liquid},
    {"BaseRoom", Layers::BaseRoom},
    {"Structure", Layers::Structure},
    {"IgnoreRaycast", Layers::IgnoreRaycast},
}};
} // namespace

int Layers::NameToLayer(std::string_view name) {
    for (auto& [n, l] : kLayers)
        if (name == n) return l;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    // Layer 2 is listed twice, so this returns the earlier spelling, "Ignore Raycast".
    for (auto& [n, l] : kLayers)
        if (l == layer) return n;
    // An unnamed layer such as 3 becomes "3", which NameToLayer would answer with -1.
    return std::to_string(layer);
}
