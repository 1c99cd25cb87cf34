#include "engine/EngineFixture.h"

#include "engine/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace sagebrush::test {
namespace {

using ImageContent = EngineTest;

// "type" is the component's own key in a scene file, so the image type goes by "imageType".
TEST_F(ImageContent, ImageTypeIsAuthoredAsImageType) {
    engine::installUi(engine());
    writeContent("scenes/Level.json", R"({"objects": [
      {"name": "bar", "components": [{"type": "Image", "imageType": 3, "fillAmount": 0.25}]},
      {"name": "plain", "components": [{"type": "Image"}]}]})");
    engine::SceneManager::loadScene("Level");
    const auto* bar = engine::GameObject::find("bar")->getComponent<engine::Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type(), engine::ImageType::Filled);
    EXPECT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_EQ(engine::GameObject::find("plain")->getComponent<engine::Image>()->type(), engine::ImageType::Simple);
}

} // namespace
} // namespace sagebrush::test
