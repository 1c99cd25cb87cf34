#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class ComponentDescriptor;

// The event kinds an EventTrigger entry listens to, numbered as scenes author them.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    BeginDrag = 13,
    EndDrag = 14
};
[[nodiscard]] std::optional<EventTriggerType> eventTriggerTypeFromName(std::string_view name) noexcept;

// One entry: an event kind and its call list. Authored as {"eventID": "PointerDown" or 2, "callback": [calls]}.
struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    // Shared so entries can sit in a vector; a clone gets its own copy of the calls.
    std::shared_ptr<UiEvent<PointerEventData&>> callback = std::make_shared<UiEvent<PointerEventData&>>();
};

template <> struct FieldCodec<EventTriggerEntry> {
    static void read(const nlohmann::json& value, EventTriggerEntry& out, FieldReadContext& context);
    static void copy(const EventTriggerEntry& source, EventTriggerEntry& target, const CloneContext& context);
};

// Pointer events bound in the scene to methods by name (the shot button's press, a drag area). Like the original,
// it takes every pointer event it implements, so handlers on objects above it do not see them.
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    EventTrigger() = default;

    [[nodiscard]] std::vector<EventTriggerEntry>& entries() noexcept { return entries_; }
    // A listener for the kind, in a new entry.
    Connection addListener(EventTriggerType type, std::function<void(PointerEventData&)> listener);

    void OnPointerEnter(PointerEventData& eventData) override { fire(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(PointerEventData& eventData) override { fire(EventTriggerType::PointerExit, eventData); }
    void OnPointerDown(PointerEventData& eventData) override { fire(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData& eventData) override { fire(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override { fire(EventTriggerType::PointerClick, eventData); }
    void OnBeginDrag(PointerEventData& eventData) override { fire(EventTriggerType::BeginDrag, eventData); }
    void OnDrag(PointerEventData& eventData) override { fire(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { fire(EventTriggerType::EndDrag, eventData); }

    static void describe(ComponentDescriptor& descriptor);

private:
    void fire(EventTriggerType type, PointerEventData& eventData);
    std::vector<EventTriggerEntry> entries_;
};

} // namespace engine
