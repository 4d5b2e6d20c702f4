#include "screens/QuitOnEscapeOrBack.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"

void QuitOnEscapeOrBack::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    Log::Info("Back key: quitting");
    Engine::Quit();
}
