#pragma once
// Lookups in a headless dump (the JSON of DumpEngineState or of one DumpObject): objects by name and the
// fields of their components by type. Each gives null when the thing asked for is not there, so a test
// can ASSERT on it before reading.
#include <string>
#include <vector>

#include "core/json.h"

namespace pel::test::dumped {

// The first object of that name in the dump.
const Json* Object(const Json& dump, const std::string& name);
// The fields of the first component of that type on a dumped object.
const Json* Fields(const Json& object, const std::string& type);
// The fields of that component on the first object of that name that has one.
const Json* Fields(const Json& dump, const std::string& object, const std::string& type);
// One field of the first component of that type on a dumped object that has that field; null when none.
Json Field(const Json& object, const std::string& type, const std::string& field);
// The loaded scenes' paths, in load order.
std::vector<std::string> ScenePaths(const Json& dump);

}  // namespace pel::test::dumped
