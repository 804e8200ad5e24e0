#pragma once
// The place of an outside storefront service. There is none: it always reports that it is not
// initialised, and nothing in the game depends on it.
#include "core/object.h"

namespace pel {

class StorefrontManager : public Component {
public:
    static bool Initialized() { return false; }
};

}  // namespace pel
