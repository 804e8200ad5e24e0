#pragma once
// Shared reading of the synthesizer's JSON descriptions (effects and tunes): syntax errors come out with the
// line and column, wrong or unknown members with their path inside the file (such as parts[1].wave), so an
// author can find a typo without guessing. Comments (// and /* */) are allowed in the files.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/audio/synth_voice.h"

namespace pel::synth {

class DescReader {
public:
    DescReader(std::string_view source, std::string* error) : source_(source), error_(error) {}

    // Parses the text; on a syntax error reports "source: line L, column C: ..." and returns nullopt.
    std::optional<nlohmann::json> Parse(std::string_view text);

    // Records the first error as "source: path: message" and returns false, so callers can `return Fail(...)`.
    bool Fail(std::string_view path, std::string_view message);

    bool Number(const nlohmann::json& j, const std::string& path, double lo, double hi, double* out);
    bool Float(const nlohmann::json& j, const std::string& path, double lo, double hi, float* out);
    bool Int(const nlohmann::json& j, const std::string& path, long lo, long hi, int* out);
    bool String(const nlohmann::json& j, const std::string& path, std::string* out);
    bool Object(const nlohmann::json& j, const std::string& path);
    // A frequency given in Hz or as a note name ("A4").
    bool Frequency(const nlohmann::json& j, const std::string& path, float* out);

    // Reads every voice member of obj into v, leaving absent members as they are. Members named in extra are
    // skipped (the caller reads them); anything else unknown is an error.
    bool Voice(const nlohmann::json& obj, const std::string& path, SynthVoice& v,
               std::initializer_list<std::string_view> extra);

    const std::string& source() const { return source_; }

private:
    std::string source_;
    std::string* error_;
    bool failed_ = false;
};

// "parts" + "[1]" / "instruments" + ".lead", with no leading dot at the top level.
std::string Member(const std::string& path, std::string_view key);
std::string Index(const std::string& path, size_t i);

}  // namespace pel::synth
