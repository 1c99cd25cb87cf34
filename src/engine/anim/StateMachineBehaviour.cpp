/*
 * Keeps one table of factories by type name and makes state behaviours from it on request.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& factories() {
    // Built on first call, so registrars running during static initialisation find it ready,
    // whichever source file comes first.
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> table;
    return table;
}
} // namespace

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

void StateMachineBehaviour::registerType(std::string name, Factory factory) {
    factories().insert_or_assign(std::move(name), std::move(factory));
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::create(std::string_view name) {
    const auto found = factories().find(name);
    // An unknown name and a name registered with an empty factory both give nullptr.
    return found != factories().end() && found->second ? found->second() : nullptr;
}

} // namespace engine
