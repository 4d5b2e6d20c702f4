#pragma once
#include <string>
#include <vector>

#include "platform/android/AndroidValue.h"

// The Android activity that hosts the game, seen from the game's side: its methods are called by
// name. The Android glue implements this over JNI; tests use FakeAndroidActivity.
class AndroidActivity {
public:
    virtual ~AndroidActivity() = default;
    // Runs the activity's method `method` and hands back its result (empty for void methods).
    virtual AndroidValue Call(const std::string& method, const std::vector<AndroidValue>& args) = 0;
};
