/*
 * Registers the shared Probe once, for scenes that name it.
 */
#include "EngineFixture.h"

#include "engine/ComponentRegistry.h"

namespace sagebrush::test {
REGISTER_COMPONENT(Probe);
}
