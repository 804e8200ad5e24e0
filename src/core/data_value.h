#pragma once
// The parsed form of the game's text data files (scenes, templates, data assets): values, component
// blocks and object trees, each remembering the line it came from for error messages.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/math.h"

namespace pel {

struct DataRecordField;

struct DataValue {
    enum class Kind { Number, Bool, String, Word, Tuple, List, Record, Ref, Color, Rows };
    Kind kind = Kind::Word;
    double number = 0;
    bool boolean = false;
    std::string text;  // String, Word, Ref (the object path)
    Color color;
    std::vector<DataValue> items;                              // Tuple, List
    std::vector<DataRecordField> fields;                       // Record (a vector of an incomplete type: fine since C++17)
    std::vector<std::string> rows;                             // Rows (a character grid, top row first)
    int line = 0;

    bool IsWord(std::string_view w) const { return kind == Kind::Word && text == w; }
    bool IsNone() const { return IsWord("none") || IsWord("null"); }
    const char* KindName() const;
};

struct DataRecordField {
    std::string name;
    DataValue value;
};

struct FieldAssign {
    std::string name;
    DataValue value;
    int line = 0;
};

struct ComponentDecl {
    std::string type;
    bool disabled = false;
    std::vector<FieldAssign> fields;
    int line = 0;
};

struct ObjectDecl {
    enum class Kind { Object, Instance, Override };
    Kind kind = Kind::Object;
    std::string name;          // for an instance: the name it gets (empty keeps the template's)
    std::string templatePath;  // instances only
    int line = 0;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<float> rotation;
    std::optional<Vec3> scale;
    std::vector<ComponentDecl> components;
    std::vector<ObjectDecl> children;
};

// One data file: a scene or template (objects) or a data asset (one asset block).
struct DataFile {
    std::string fileName;  // as shown in messages
    std::vector<ObjectDecl> objects;
    std::vector<ComponentDecl> assets;
};

}  // namespace pel
