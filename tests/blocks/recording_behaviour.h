#pragma once
// A block behaviour that writes down every hook it receives, with the activation flag as the hook saw
// it, so tests can check the activation contract from the outside.
#include <string>
#include <vector>

#include "blocks/movable_block_behaviour.h"

namespace pel::test {

class RecordingBehaviour : public MovableBlockBehaviour {
public:
    std::vector<std::string> calls;

    void OnBeginActivate() override { calls.push_back(std::string("begin:") + (isActivated ? "on" : "off")); }
    void OnEndActivate() override { calls.push_back(std::string("end:") + (isActivated ? "on" : "off")); }
    void OnBeginCarry() override {
        calls.push_back("beginCarry");
        MovableBlockBehaviour::OnBeginCarry();
    }
    void OnEndCarry() override {
        calls.push_back("endCarry");
        MovableBlockBehaviour::OnEndCarry();
    }
    // Only the activation hooks, in order.
    std::vector<std::string> Switches() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind("begin:", 0) == 0 || c.rfind("end:", 0) == 0) out.push_back(c);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c == what;
        return n;
    }
};

}  // namespace pel::test
