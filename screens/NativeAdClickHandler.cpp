/*
 * Receives pointer presses on its object and does nothing with them.
 */
#include "screens/NativeAdClickHandler.h"

void NativeAdClickHandler::OnPointerDown(PointerEventData& /*eventData*/) {}
