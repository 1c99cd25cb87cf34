#pragma once

#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace engine {

class ComponentDescriptor;
class Text;

// A choice among text options. The value is an index kept within the options (0 when there are none); setting it
// fires onValueChanged only when it changes. A click opens or closes the list (isExpanded); choosing is setValue.
class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    using ValueEvent = UiEvent<int>;

    Dropdown() = default;

    [[nodiscard]] const std::vector<std::string>& options() const noexcept { return options_; }
    void addOptions(const std::vector<std::string>& options);
    // Empties the list; the value goes to 0 without an event.
    void clearOptions();
    [[nodiscard]] int value() const noexcept;
    void setValue(int value);
    void setValueWithoutNotify(int value);
    [[nodiscard]] ValueEvent& onValueChanged() noexcept { return onValueChanged_; }
    // Shows the chosen option in the caption text.
    void refreshShownValue();
    [[nodiscard]] Ref<Text> captionText() const noexcept { return captionText_; }
    void setCaptionText(Ref<Text> text);
    [[nodiscard]] bool isExpanded() const noexcept { return expanded_; }
    void show();
    void hide();

    void OnPointerClick(PointerEventData& eventData) override;
    void Start() override;

    static void describe(ComponentDescriptor& descriptor);

private:
    [[nodiscard]] int constrain(int value) const noexcept;
    void set(int value, bool notify);

    std::vector<std::string> options_;
    Ref<Text> captionText_;
    ValueEvent onValueChanged_;
    int value_ = 0;
    bool expanded_ = false;
};

} // namespace engine
