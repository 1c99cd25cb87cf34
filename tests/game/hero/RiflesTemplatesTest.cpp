/*
 * Checks rifle and recoil rows along their whole path: JSON text becomes a row, rows fill a table
 * component, and a rifle's recoil type then finds its recoil row by name. The reading tests need
 * no scene and hand one row to the field codec. The lookup tests build small tables on fresh
 * objects, and one test instantiates the level prefab to check that its two tables fit together.
 * Each table component also registers itself as a shared instance, which the tests compare with
 * the component they just made.
 */
#include "game/hero/RiflesTemplates.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "game/hero/HeroRifles.h"
#include "game/hero/RecoilTemplates.h"
#include "game/level/StaticSetting.h"

#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using game::HeroRifles;
using game::RecoilTemplate;
using game::RecoilTemplates;
using game::RecoilType;
using game::RiflesTemplates;
using sagebrush::test::contentDir;
using sagebrush::test::TempDir;

class RiflesTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { engine = sagebrush::test::startHeadlessEngine(contentDir(), data.path(), false); }

    // Reads one row on top of a default-constructed Row, so a field missing from the text keeps
    // its default. The context is made up: its field is "row", which is why a bad ammo value is
    // reported as "row.ammo". A ContentError passes straight through to the calling test.
    template <class Row> static Row read(const std::string& text) {
        Row row;
        engine::FieldReadContext context;
        context.file = "test.json";
        context.object = "Tables";
        context.field = "row";
        engine::FieldCodec<Row>::read(nlohmann::json::parse(text), row, context);
        return row;
    }

    // Adds one row per name, in the given order, and marks it through fovDelta: the first row gets
    // 1, the second 2 and so on. A lookup result can then be traced to its row even when two rows
    // share a name.
    RecoilTemplates& recoilTable(std::initializer_list<const char*> names) {
        RecoilTemplates& table = engine::GameObject::create("Recoils").addComponent<RecoilTemplates>();
        float marker = 1.0f;
        for (const char* name : names) {
            RecoilTemplate row;
            row.name = name;
            row.fovDelta = marker++;
            table.Templates.push_back(row);
        }
        return table;
    }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the engine was started on this folder.
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(RiflesTemplatesTest, ARowLeftOutOfContentKeepsTheDesignDefaults) {
    const HeroRifles rifle = read<HeroRifles>("{}");
    EXPECT_EQ(rifle.damage, 10.0f);
    EXPECT_EQ(rifle.reloadSpeed, 1.0f);
    EXPECT_EQ(rifle.aimSpeed, 30.0f);
    EXPECT_EQ(rifle.ammo, 3);
    EXPECT_EQ(rifle.weight, 15.0f);
    EXPECT_EQ(rifle.bonusReward, 1.0f);
    EXPECT_EQ(rifle.recoilType, RecoilType::empty);

    // Gives one of the two eases, so the return ease still being InQuad shows that each field
    // falls back by itself.
    const RecoilTemplate recoil = read<RecoilTemplate>(R"({"name": "First", "tossUpEase": "InCubic"})");
    EXPECT_EQ(recoil.tossUpEase, engine::Ease::InCubic);
    EXPECT_EQ(recoil.tossReturnEase, engine::Ease::InQuad);
    EXPECT_EQ(recoil.tossUpPower, glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(recoil.fovDelta, 26.0f);
    EXPECT_EQ(recoil.shakeType, game::ShakeType::ScopeUI);
    EXPECT_TRUE(recoil.returnToCenter);
}

TEST_F(RiflesTemplatesTest, KindsAreReadByNameOrNumber) {
    EXPECT_EQ(read<HeroRifles>(R"({"recoilType": "Second"})").recoilType, RecoilType::Second);
    // Number 0 is First, while a row without the field gets empty. The default is therefore not
    // the zero value, and leaving recoilType out differs from writing 0.
    EXPECT_EQ(read<HeroRifles>(R"({"recoilType": 0})").recoilType, RecoilType::First);
    EXPECT_EQ(read<RecoilTemplate>(R"({"shakeType": "Hero_hit"})").shakeType, game::ShakeType::Hero_hit);
}

TEST_F(RiflesTemplatesTest, BrokenRowsAreRefusedNamingTheField) {
    // The field is the path an author would search for: a bad key or value is appended to "row",
    // while a text of the wrong shape, such as an array, is reported as "row" alone.
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {R"({"damadge": 12})", "row.damadge"},            // a typo must not leave the default in silence
        {R"({"recoilType": "first"})", "row.recoilType"}, // names are case-sensitive
        {R"({"recoilType": 7})", "row.recoilType"},
        {R"({"ammo": "six"})", "row.ammo"},
        {R"([1, 2])", "row"},
    };
    for (const Case& c : cases) {
        try {
            (void)read<HeroRifles>(c.text);
            // A non-fatal failure, so the remaining cases still run when one broken row is
            // accepted.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.file(), "test.json") << c.text;
            EXPECT_EQ(error.field(), c.field) << c.text;
        }
    }
    EXPECT_THROW((void)read<RecoilTemplate>(R"({"tossUpEase": "OutWobble"})"), engine::ContentError);
}

TEST_F(RiflesTemplatesTest, RecoilLookupMatchesNamesExactlyWithBlanksAsUnderscores) {
    // The marks are 1 for "first", 2 and 3 for the two "First" rows and 4 for "Second". A result
    // of 2 thus shows that the lower-case row was passed over and the search stopped at the first
    // match.
    RecoilTemplates& table = recoilTable({"first", "First", "First", "Second"});
    ASSERT_NE(table.GetTemplateByType(RecoilType::First), nullptr);
    EXPECT_EQ(table.GetTemplateByType(RecoilType::First)->fovDelta, 2.0f) << "case matters and the first match wins";
    EXPECT_EQ(table.GetTemplateByType(RecoilType::Second)->fovDelta, 4.0f);
    // No row bears this name, and the lookup answers null instead of falling back to another row.
    EXPECT_EQ(table.GetTemplateByType(RecoilType::empty), nullptr);

    EXPECT_TRUE(game::templateNameMatches("Hero hit", "Hero_hit"));
    EXPECT_TRUE(game::templateNameMatches("Hero_hit", "Hero_hit"));
    // Two blanks in a row do not shrink to one underscore, so the lengths already differ.
    EXPECT_FALSE(game::templateNameMatches("Hero  hit", "Hero_hit"));
    EXPECT_FALSE(game::templateNameMatches("", "empty"));
}

TEST_F(RiflesTemplatesTest, RifleIdsOutsideTheTableHaveNoRow) {
    RiflesTemplates& table = engine::GameObject::create("Rifles").addComponent<RiflesTemplates>();
    // Three rows give the ids 0 to 2. Id 3 is the first one past the end, and -1 shows that the
    // lower bound is checked as well.
    table.Rifles(std::vector<HeroRifles>(3));
    EXPECT_NE(table.GetRifle(0), nullptr);
    EXPECT_NE(table.GetRifle(2), nullptr);
    EXPECT_EQ(table.GetRifle(3), nullptr);
    EXPECT_EQ(table.GetRifle(-1), nullptr);
    // No frame has run since addComponent, so the instance is set while the component is being
    // added.
    EXPECT_EQ(RiflesTemplates::Instance.get(), &table);
}

// The level tables every shooting scene carries: a row per rifle id the shops and the gift box can grant, each
// with a model and a recoil row.
TEST_F(RiflesTemplatesTest, TheLevelTablesCoverEveryRifleAndRecoilKind) {
    const engine::Prefab* prefab = engine::Resources::load("prebaf/Hero/RifleTables");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject& object = engine::instantiate(*prefab);
    const RiflesTemplates* rifles = object.getComponent<RiflesTemplates>();
    const RecoilTemplates* recoils = object.getComponent<RecoilTemplates>();
    ASSERT_NE(rifles, nullptr);
    ASSERT_NE(recoils, nullptr);
    EXPECT_EQ(RiflesTemplates::Instance.get(), rifles);
    EXPECT_EQ(RecoilTemplates::Instance.get(), recoils);
    // Fatal on purpose of the loop below: GetRifle takes a position in this list as the id, so a
    // wrong size means that some id has no row or a row has no id.
    ASSERT_EQ(rifles->Rifles().size(),
              static_cast<std::size_t>(game::StaticSetting::RifleCount + game::StaticSetting::RifleNewCount));
    for (const HeroRifles& row : rifles->Rifles()) {
        EXPECT_NE(recoils->GetTemplateByType(row.recoilType), nullptr) << row.name;
        EXPECT_NE(row.weaponPrefab.get(), nullptr) << row.name;
        EXPECT_GT(row.ammo, 0) << row.name;
        EXPECT_GT(row.weight, 0.0f) << row.name;
    }
    // A rifle row that leaves recoilType out gets empty, so this kind needs a recoil row too, even
    // if no current rifle uses it.
    EXPECT_NE(recoils->GetTemplateByType(RecoilType::empty), nullptr);
}

TEST_F(RiflesTemplatesTest, BeforeWritingARowTakesItsModelsName) {
    HeroRifles row;
    row.name = "old";
    row.OnBeforeSerialize();
    EXPECT_EQ(row.name, "old") << "no model, no rename";
    row.weaponPrefab.path = "prebaf/Weapons/Riffle_3";
    row.OnBeforeSerialize();
    // The name is "Weapon " followed by the last part of the model path. The underscore stays as
    // it is, and the old name is replaced, not extended.
    EXPECT_EQ(row.name, "Weapon Riffle_3");
}

} // namespace
