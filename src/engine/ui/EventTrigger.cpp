/*
 * Lets listeners be attached to an object by kind of pointer event, from data or from code. The
 * codec turns a JSON entry into a kind and a callback list and copies entries for clones;
 * addListener appends entries in code, and fire invokes those whose kind matches. Each entry holds
 * its list through a shared pointer, which lets fire keep the lists alive while callbacks run.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ComponentRegistry.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {
// Serves both spellings of a kind: names are matched exactly, case included, and numbers against
// the enum values, so a kind must be listed here to be readable.
constexpr std::array<std::pair<std::string_view, EventTriggerType>, 8> kTypes{{
    {"PointerEnter", EventTriggerType::PointerEnter},
    {"PointerExit", EventTriggerType::PointerExit},
    {"PointerDown", EventTriggerType::PointerDown},
    {"PointerUp", EventTriggerType::PointerUp},
    {"PointerClick", EventTriggerType::PointerClick},
    {"Drag", EventTriggerType::Drag},
    {"BeginDrag", EventTriggerType::BeginDrag},
    {"EndDrag", EventTriggerType::EndDrag},
}};
} // namespace

std::optional<EventTriggerType> eventTriggerTypeFromName(std::string_view name) noexcept {
    for (const auto& [text, type] : kTypes) {
        if (text == name) {
            return type;
        }
    }
    return std::nullopt;
}

void FieldCodec<EventTriggerEntry>::read(const nlohmann::json& value, EventTriggerEntry& out,
                                         FieldReadContext& context) {
    if (!value.is_object() || !value.contains("eventID")) {
        context.fail("an event trigger entry needs \"eventID\"");
    }
    const nlohmann::json& id = value["eventID"];
    std::optional<EventTriggerType> type;
    if (id.is_string()) {
        type = eventTriggerTypeFromName(id.get<std::string>());
    } else if (id.is_number_integer()) {
        const auto number = id.get<long long>();
        for (const auto& [text, known] : kTypes) {
            // Compared as long long, so a large number is not narrowed into a valid kind by
            // accident.
            if (static_cast<long long>(known) == number) {
                type = known;
            }
        }
    }
    if (!type) {
        context.fail("unknown event trigger kind " + id.dump());
    }
    out.eventID = *type;
    // Created even when there is no "callback", so fire has a list to invoke, if an empty one.
    out.callback = std::make_shared<UiEvent<PointerEventData&>>();
    if (value.contains("callback")) {
        FieldCodec<UiEvent<PointerEventData&>>::read(value["callback"], *out.callback, context);
    }
}

void FieldCodec<EventTriggerEntry>::copy(const EventTriggerEntry& source, EventTriggerEntry& target,
                                         const CloneContext& context) {
    target.eventID = source.eventID;
    // A new list rather than the source's pointer; sharing it would make a listener added to the
    // clone's list fire for the source too.
    target.callback = std::make_shared<UiEvent<PointerEventData&>>();
    FieldCodec<UiEvent<PointerEventData&>>::copy(*source.callback, *target.callback, context);
}

Connection EventTrigger::addListener(EventTriggerType type, std::function<void(PointerEventData&)> listener) {
    EventTriggerEntry entry;
    entry.eventID = type;
    const Connection connection = entry.callback->addListener(std::move(listener));
    // Appends an entry even if one of this kind exists. Moving it keeps the same shared list, so
    // the connection made above still refers to it.
    entries_.push_back(std::move(entry));
    return connection;
}

void EventTrigger::fire(EventTriggerType type, PointerEventData& eventData) {
    // Copies of the shared lists: a callback may add entries or destroy this object.
    std::vector<std::shared_ptr<UiEvent<PointerEventData&>>> matching;
    for (const EventTriggerEntry& entry : entries_) {
        if (entry.eventID == type) {
            matching.push_back(entry.callback);
        }
    }
    // Runs in the order of the entries. An entry added by a callback is not in matching and waits
    // for the next fire.
    for (const auto& callback : matching) {
        callback->invoke(eventData);
    }
}

void EventTrigger::describe(ComponentDescriptor& descriptor) {
    descriptor.field("triggers", &EventTrigger::entries_);
}

} // namespace engine
