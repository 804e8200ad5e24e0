#pragma once
// Where the game runs. A development build (assertions on) is where the game is made and tested and
// plays the part of the authoring environment; a release build is what players get. Tests flip it to
// see the release behaviour.
namespace pel {

struct BuildKind {
#ifdef NDEBUG
    static inline bool isDevelopment = false;
#else
    static inline bool isDevelopment = true;
#endif
};

}  // namespace pel
