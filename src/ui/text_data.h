#pragma once
// A long text kept as a data asset (the credits roll). It is written either as one `text` string or,
// easier to edit, as `lines`, a list of strings that are joined with line breaks.
#include <string>
#include <vector>

#include "core/registry.h"

namespace pel {

class TextData : public DataAsset {
public:
    std::string text;
    std::vector<std::string> lines;

    // `text` when it is set, otherwise the lines one below the other.
    std::string Text() const;
};

}  // namespace pel
