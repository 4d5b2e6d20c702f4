#pragma once
#include <functional>

// What happens to the application as a whole: the window gains or loses focus, the system sends
// the game to the background (pause) and brings it back (resume), and the game is about to quit.
enum class AppEvent { FocusGained, FocusLost, Pause, Resume, Quit };

// The application's lifecycle events. Backends raise them; components listen with a handle they
// remove when they go away. Listeners may add or remove listeners while an event runs.
class AppLifecycle {
public:
    using Listener = std::function<void(AppEvent)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Tells every listener, in the order they were added. Quit is told at most once per process.
    static void Raise(AppEvent e);
    // Forgets the listeners and the quit flag (tests).
    static void Reset();
};
