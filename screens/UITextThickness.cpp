/*
 * Each frame, copies the target's string into this object's own Text.
 */
#include "screens/UITextThickness.h"

#include "platform/ui/Text.h"

void UITextThickness::Awake() {
    src = GetComponent<Text>();
}

void UITextThickness::Update() {
    Text* t = target.get();
    Text* s = src.get();
    if (t && s) s->text = t->text;
}
