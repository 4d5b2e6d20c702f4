/*
 * Puts screen-space drawables in the registry's list when they join the world and takes them out
 * when they leave.
 */
#include "platform/render/ScreenDrawable.h"

#include "platform/render/RenderRegistry.h"

void ScreenDrawable::OnJoinWorld() {
    JoinWorldList(&RenderRegistry::drawables, this);
}
void ScreenDrawable::OnLeaveWorld() {
    LeaveWorldList(&RenderRegistry::drawables, this);
}
