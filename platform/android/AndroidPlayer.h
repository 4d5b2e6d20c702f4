#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/android/AndroidActivity.h"
#include "platform/android/AndroidValue.h"

// The bridge between the game and the Android side.
//
// Outgoing: methods called by name on the hosting activity. On desktop no activity is ever
// attached, so nothing reaches an Android side: IsRunningOnAndroid() is false and every call
// answers its fallback.
// Incoming: the Android side calls a method by name on a named scene object (SendMessage). It
// must be called on the game's main thread, between frames; the Android glue marshals its calls
// there first.
class AndroidPlayer {
public:
    // True while an Android side is attached (the Android glue at start-up, or a test's fake).
    static bool IsRunningOnAndroid();
    // The hosting activity, looked up at each call; null on desktop.
    static AndroidActivity* currentActivity();
    static void Attach(std::shared_ptr<AndroidActivity> activity);
    static void Detach();

    // Calls `method` on the activity. The typed forms log a warning and give `fallback` when there
    // is no activity or when the result has another type.
    static void Call(const std::string& method, const std::vector<AndroidValue>& args = {});
    static int CallInt(const std::string& method, int fallback, const std::vector<AndroidValue>& args = {});
    static bool CallBool(const std::string& method, bool fallback,
                         const std::vector<AndroidValue>& args = {});
    static std::string CallString(const std::string& method, const std::string& fallback,
                                  const std::vector<AndroidValue>& args = {});

    // From the Android side: runs the method registered under `methodName` on every component of
    // the first active scene object named `objectName`. False (with a warning) when there is no
    // such object or no component knows the method.
    static bool SendMessage(const std::string& objectName, const std::string& methodName);
};
