#pragma once
#include <string>
#include <vector>

#include "core/types/Vector3.h"

// One map of the maps mode: a board outline with its own player count and framing.
struct MapDatas {
    std::string m_Name;  // shown in the level list
    int m_Order = -1;
    int m_PlayerCount = 10;
    float m_ScaleFactor = 1.f;
    int m_PointCount = 0;
    std::vector<Vector3> m_Points;      // outline; (x, y, z) is board vertex (x, z)
    std::vector<Vector3> m_Directions;  // outline direction per point, read as (x, z)
    std::vector<float> m_Distances;
    std::string m_LevelIcon;  // sprite resource name
    float m_ScreenSize = 0.f;
    bool m_Unlocked = false;
    float m_UnlockValue = 0.f;
};
