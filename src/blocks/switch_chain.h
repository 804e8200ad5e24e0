#pragma once
// The relays and event bindings that are switching right now, outermost first. A relay whose targets lead
// back to it, or an event that fires its own source, would otherwise call itself for ever: a link that is
// already running is not entered again, and the loop is reported once, naming the objects on it.
//
//   SwitchChain::Link link(this, loopReported_);
//   if (!link.entered()) return;
#include <vector>

#include "core/object.h"

namespace pel {

class SwitchChain {
public:
    class Link {
    public:
        // `reported` belongs to the caller and says whether its loop has been reported already.
        Link(const Component* component, bool& reported);
        ~Link();
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
        // False when `component` was already running: the caller skips its work.
        bool entered() const { return entered_; }

    private:
        bool entered_ = false;
    };

    // The links now running, outermost first.
    static const std::vector<const Component*>& Running();
};

}  // namespace pel
