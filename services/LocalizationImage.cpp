/*
 * Compares the manager's language with key each frame and swaps the sprite when they differ.
 */
#include "services/LocalizationImage.h"

#include "platform/ui/Image.h"
#include "services/LocalizationManager.h"

void LocalizationImage::Start() {
    Apply();
}

void LocalizationImage::Update() {
    if (LocalizationManager::GetInstance().language != key) Apply();
}

void LocalizationImage::Apply() {
    // Recorded before the checks below, so a missing image or an unsupported language is not
    // retried every frame.
    key = LocalizationManager::GetInstance().language;
    Image* image = GetComponent<Image>();
    if (!image) return;
    if (key == LocalizationManager::chinese)
        image->sprite = zh;
    else if (key == LocalizationManager::english)
        image->sprite = en;
}
