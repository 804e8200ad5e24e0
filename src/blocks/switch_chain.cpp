/*
 * Keeps one shared stack of running components: a Link pushes its component unless it is already
 * there, and its destructor pops it.
 */
#include "blocks/switch_chain.h"

#include <algorithm>
#include <string>

#include "core/log.h"

namespace pel {

namespace {
std::vector<const Component*>& Chain() {
    static std::vector<const Component*> chain;
    return chain;
}

std::string NameOf(const Component* c) {
    const GameObject* o = c ? c->gameObject() : nullptr;
    return o ? "'" + o->name() + "'" : std::string("(none)");
}
}  // namespace

const std::vector<const Component*>& SwitchChain::Running() { return Chain(); }

SwitchChain::Link::Link(const Component* component, bool& reported) {
    auto& chain = Chain();
    auto first = std::find(chain.begin(), chain.end(), component);
    if (first == chain.end()) {
        chain.push_back(component);
        entered_ = true;
        return;
    }
    if (reported) return;
    reported = true;
    std::string loop;
    // With X, A and B running and A entering again, this gives 'A' -> 'B' -> 'A', without X.
    for (auto it = first; it != chain.end(); ++it) loop += NameOf(*it) + " -> ";
    loop += NameOf(component);
    Log::Warning("Switch loop: " + loop + " switches itself; the repeated switch is skipped");
}

SwitchChain::Link::~Link() {
    // A refused link pushed nothing, so it must not pop; pop_back fits only while links end in
    // reverse order.
    if (entered_) Chain().pop_back();
}

}  // namespace pel
