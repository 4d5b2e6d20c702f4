#pragma once
#include <string>

#include "progression/MapXpc.h"

// Best coverage in one match without a kill; read as MapXpc.
class PacificMapXpc : public MapXpc {
public:
    std::string ClassName() const override { return "PacificMapXpc"; }

protected:
    AchievementKeys Key() const override { return AchievementKeys::PacificScore; }
};
