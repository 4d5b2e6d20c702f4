/*
 * Keeps a light listed in RenderRegistry::lights while it is in the world.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

void Light::OnJoinWorld() {
    JoinWorldList(&RenderRegistry::lights, this);
}
void Light::OnLeaveWorld() {
    LeaveWorldList(&RenderRegistry::lights, this);
}
