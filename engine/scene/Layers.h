#pragma once
// Named layers (0..31). Cameras draw by layer mask; physics collides by the layer matrix.
#include <string>
#include <string_view>

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Volumes = 8;
    static constexpr int Ground = 9;
    static constexpr int Character = 10;
    static constexpr int Ragdoll = 11;
    static constexpr int Punch = 12;
    static constexpr int Effect = 13;
    static constexpr int Liquid = 14;
    static constexpr int BaseRoom = 15;
    static constexpr int Structure = 16;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static unsigned Mask(int layer) { return 1u << layer; }
    static constexpr unsigned Everything = 0xffffffffu;
};
