/*
 * Holds the process-wide backend pointer, null until set and never deleted here.
 */
#include "platform/render/RenderBackend.h"

namespace {
RenderBackend* g_backend = nullptr;
}

RenderBackend* RenderBackend::Active() {
    return g_backend;
}
void RenderBackend::SetActive(RenderBackend* backend) {
    g_backend = backend;
}
