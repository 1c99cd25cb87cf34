#include "game/level/EntitiesLocator.h"

#include <gtest/gtest.h>

// This file sees only forward declarations of the registered classes: the registry must build without them.
namespace game {
namespace {

TEST(EntitiesLocator, OneInstanceForTheWholeRun) {
    EntitiesLocator& first = EntitiesLocator::Instance();
    EntitiesLocator& second = EntitiesLocator::Instance();
    EXPECT_EQ(&first, &second);
}

} // namespace
} // namespace game
