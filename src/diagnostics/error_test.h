#pragma once
// Checks the error path of the on-screen log and the log file: logs the error "Test Error." before its
// first frame.
#include "core/object.h"

namespace pel {

class ErrorTest : public Component {
public:
    void OnStart() override;
};

}  // namespace pel
