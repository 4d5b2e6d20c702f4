// Cuts along arbitrary paths.
#include "tests/fuzz/ZoneHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ZoneHarness::Run(data, size, ZoneHarness::Mode::Cut);
}
