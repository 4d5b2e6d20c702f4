#pragma once
#include <cstdint>
#include <string>

// Process-wide ENet start-up, done once, whoever needs it first.
bool EnsureEnet();
// A monotonic clock in seconds for rate limits and timeouts.
double NetNow();
