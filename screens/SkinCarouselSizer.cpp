/*
 * Looks up the strip's scroll view once; a parent chain that ends early leaves it null.
 */
#include "screens/SkinCarouselSizer.h"

#include "platform/ui/ScrollRect.h"

void SkinCarouselSizer::Start() {
    Transform* t = transform();
    for (int i = 0; i < 4 && t; ++i) t = t->parent();
    _scrollView = t ? t->gameObject()->GetComponent<ScrollRect>() : nullptr;
}
