#pragma once
// Where bindings live: the shipped defaults and the player's remaps in the per-user data directory.
#include <string>

#include "core/input/binding_set.h"

namespace pel {

inline constexpr const char* kUserBindingsFileName = "input-bindings.json";

// assetsDir + "/input/default-bindings.json".
std::string DefaultBindingsPath(const std::string& assetsDir);
// userDir + "/input-bindings.json".
std::string UserBindingsPath(const std::string& userDir);

// The defaults file (or the built-in defaults when it is missing or broken), then the user's file over
// it when there is one. A file that cannot be read as a whole logs a warning naming it and is skipped;
// each unusable entry of a readable file logs a warning naming the file and the entry, and only that
// action keeps the binding from before.
BindingSet LoadBindings(const std::string& defaultsPath, const std::string& userDir);

// Writes the complete set to the user's file. The directory is created when missing. Returns false and
// logs a warning naming the file when it cannot be written; an older file then stays as it was.
bool SaveUserBindings(const BindingSet& set, const std::string& userDir);

// Replaces the file's contents all at once: a temporary file in the same directory is written, flushed
// to disk and renamed over the target, so a crash leaves either the old file or the new one.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace pel
