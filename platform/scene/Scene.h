#pragma once
// Everything a component needs: objects, components, transforms, references, the clock, routines.
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
