#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

// Children one under the other, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};
