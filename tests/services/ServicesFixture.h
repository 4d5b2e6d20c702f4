#pragma once
#include <memory>

#include "core/Phrases.h"
#include "platform/android/AndroidPlayer.h"
#include "platform/android/FakeAndroidActivity.h"
#include "platform/log/Log.h"
#include "services/Constant.h"
#include "services/LocalizationManager.h"
#include "tests/support/EngineFixture.h"

// A fresh world with no Android side, a fresh dictionary and the phrase table in English.
// AttachAndroid() plays the publisher's Android side with a scriptable fake.
class ServicesFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AndroidPlayer::Detach();
        LocalizationManager::ResetInstance();
        Phrases::Reset();
        Phrases::SetCurrentLanguage("English");
        Log::SetConsoleLevel(LogLevel::Error);
    }
    void TearDown() override {
        AndroidPlayer::Detach();
        LocalizationManager::ResetInstance();
        Phrases::Reset();
        Log::SetConsoleLevel(LogLevel::Info);
        EngineFixture::TearDown();
    }

    Constant* MakeConstant(bool isTest = true) {
        auto* c = Engine::CreateObject("Constant")->AddComponent<Constant>();
        c->isTest = isTest;
        return c;
    }
    // The game runs on Android with this fake as the hosting activity; test mode off.
    std::shared_ptr<FakeAndroidActivity> AttachAndroid(const std::string& channel) {
        auto fake = std::make_shared<FakeAndroidActivity>();
        fake->SetAnswer("getChannel", channel);
        AndroidPlayer::Attach(fake);
        return fake;
    }
};
