#pragma once
#include <string>

// The folder where the game keeps its settings and pictures (created when missing).
// Empty when the platform cannot give one.
std::string PersistentDataPath(const std::string& organisation, const std::string& application);
