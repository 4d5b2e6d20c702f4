#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/types/Color.h"
#include "platform/input/IPointerClickHandler.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Text;
class Image;

// A control showing one of several options; a tap opens a list of them over everything else
// and picking one sets `value`. A tap outside the list closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Ref<Text> captionText;
    Ref<Image> captionImage;  // shows the chosen option's image, hidden when it has none
    std::vector<OptionData> options;
    UiEvent<int> onValueChanged;

    // The list's look.
    float itemHeight = 64.f;
    int maxVisibleItems = 5;
    int itemFontSize = 26;
    Color listColor{1.f, 1.f, 1.f, 1.f};
    Color itemTextColor{0.17f, 0.19f, 0.27f, 1.f};
    Color chosenItemColor{1.f, 0.48f, 0.27f, 0.16f};

    int value() const { return _value; }
    // Clamped to the options; listeners hear of a change.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<OptionData>& more);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return _list.get() != nullptr; }
    // The open list's item objects, top first (tests and custom styling).
    std::vector<SceneObject*> items() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    int _value = 0;
    float _captionInset = -1.f;
    Ref<SceneObject> _list;
    Ref<SceneObject> _blocker;
    std::vector<Ref<SceneObject>> _items;
};
