#pragma once
#include <string>
#include <variant>

// An argument or result passed across the Android bridge: nothing (void), a flag, an int or a text.
using AndroidValue = std::variant<std::monostate, bool, int, std::string>;
