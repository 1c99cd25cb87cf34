#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/save/BlackSmitDataSave.h"
#include "game/save/RecordCodec.h"

namespace game {

// The temporary trader: where it stands and what it offers. Its offer object is shared with the place's offer.
class TemporarySeller {
public:
    static constexpr std::string_view RecordName = "TemporarySeller";

    Text NameBuildOpen = std::string(); // name of the place object under "builds"
    BlackSmitDataSave::ToolsTypeEnum Tool = BlackSmitDataSave::ToolsTypeEnum::NONE;

    TemporarySeller() = default;
    TemporarySeller(std::string nameBuildOpen, BlackSmitDataSave::ToolsTypeEnum tool)
        : NameBuildOpen(std::move(nameBuildOpen)), Tool(tool) {}

    void SetBlackSmitData(std::shared_ptr<BlackSmitDataSave> data) { _data = std::move(data); }
    [[nodiscard]] const std::shared_ptr<BlackSmitDataSave>& GetBlackSmitData() const noexcept { return _data; }

    template <class Self, class V> static void members(Self& self, V& v) {
        v("NameBuildOpen", self.NameBuildOpen);
        v("Tool", self.Tool);
        v("_data", self._data);
    }

private:
    std::shared_ptr<BlackSmitDataSave> _data;
};

} // namespace game
