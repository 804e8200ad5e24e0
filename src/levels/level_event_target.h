/*
 * Interface for components that receive the level-event broadcast.
 */
#pragma once

namespace pel {

class ILevelEventTarget { public: virtual ~ILevelEventTarget() = default; virtual void Begin() = 0; virtual void End() = 0; };

}  // namespace pel
