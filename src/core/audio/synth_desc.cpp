/*
 * Reads JSON sound descriptions into typed values, checking type and range on the way. Parse
 * yields the tree, and Voice walks an object and passes each member to the reader for its type,
 * along with a path that says where it sits. Every failure ends in the shared error_ and failed_
 * pair, where the first message wins, and false travels back up to stop the reading.
 */
#include "core/audio/synth_desc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pel::synth {

using nlohmann::json;

// Builds the place shown in errors: "voice" and "duty" give "voice.duty", while an empty path
// gives just "duty".
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Comments in the text are accepted. The parser is left to throw because its exception carries the
// byte position from which line and column are counted.
std::optional<json> DescReader::Parse(std::string_view text) {
    try {
        return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // Work out the place ourselves: the library's wording of it has changed between versions.
        size_t end = std::min(text.size(), e.byte > 0 ? size_t(e.byte - 1) : size_t(0));
        size_t line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // Drops the library's own prefix so its position does not appear beside ours: the text is
        // kept from "syntax error", failing that from after the first "] ", and failing that
        // whole.
        std::string what = e.what();
        size_t reason = what.find("syntax error");
        if (reason == std::string::npos) reason = what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2;
        if (error_ && !failed_)
            *error_ = source_ + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                      what.substr(reason);
        failed_ = true;
        return std::nullopt;
    }
}

// Returns false in every case so that callers can write "return Fail(...)". Only the first message
// is stored, since later ones may merely follow from it; failed_ is set even when nobody asked for
// the text.
bool DescReader::Fail(std::string_view path, std::string_view message) {
    if (error_ && !failed_) *error_ = source_ + ": " + (path.empty() ? std::string() : std::string(path) + ": ") + std::string(message);
    failed_ = true;
    return false;
}

// %g drops trailing zeros, so a limit reads as 0.01 rather than 0.010000, and its longest result
// fits the buffer easily.
static std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Both limits are inclusive. On failure *out is left alone, so whatever default the caller put
// there survives.
bool DescReader::Number(const json& j, const std::string& path, double lo, double hi, double* out) {
    if (!j.is_number()) return Fail(path, "expected a number, found " + j.dump());
    double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
        return Fail(path, Num(v) + " is out of range (" + Num(lo) + " to " + Num(hi) + ")");
    *out = v;
    return true;
}

// The range is checked on the double before it is narrowed, so the message shows the number as
// read rather than its float rounding.
bool DescReader::Float(const json& j, const std::string& path, double lo, double hi, float* out) {
    double v;
    if (!Number(j, path, lo, hi, &v)) return false;
    *out = float(v);
    return true;
}

// 3 is accepted but 3.0 is refused, because the JSON library types a number with a decimal point
// as floating point. lo and hi must themselves fit an int, as the value is narrowed after the
// check.
bool DescReader::Int(const json& j, const std::string& path, long lo, long hi, int* out) {
    if (!j.is_number_integer()) return Fail(path, "expected a whole number, found " + j.dump());
    long long v = j.get<long long>();
    if (v < lo || v > hi) return Fail(path, std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
    *out = int(v);
    return true;
}

bool DescReader::String(const json& j, const std::string& path, std::string* out) {
    if (!j.is_string()) return Fail(path, "expected a string, found " + j.dump());
    *out = j.get<std::string>();
    return true;
}

bool DescReader::Object(const json& j, const std::string& path) {
    if (!j.is_object()) return Fail(path, "expected an object { ... }, found " + j.dump());
    return true;
}

// Takes a note name or a number in hertz. Text is tried only as a note, so a quoted "440" is not
// read as a number. A result of 0 or less from NoteFrequency means the name was not understood,
// whereas a plain 0 is a valid number here.
bool DescReader::Frequency(const json& j, const std::string& path, float* out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        float f = NoteFrequency(s.data(), s.size());
        if (f <= 0) return Fail(path, "\"" + s + "\" is not a note name (like A4, C#5 or Db3)");
        *out = f;
        return true;
    }
    return Float(j, path, 0.0, 96000.0, out);
}

// Members that are absent leave v as the caller filled it, so v can come in holding defaults or a
// preset. Names in extra belong to the caller and are passed over, while other unknown names fail
// so that a misspelt member is noticed. After a failure v may be partly changed.
bool DescReader::Voice(const json& obj, const std::string& path, SynthVoice& v,
                       std::initializer_list<std::string_view> extra) {
    if (!Object(obj, path)) return false;
    // Recorded in the loop and settled after it, so the order in which the two members are visited
    // does not matter.
    bool freqGiven = false, freqEndGiven = false;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        const json& val = it.value();
        const std::string at = Member(path, key);
        bool skip = key == "comment";
        for (std::string_view e : extra) skip = skip || key == e;
        if (skip) continue;

        bool ok = true;
        if (key == "wave") {
            std::string w;
            if (!String(val, at, &w)) return false;
            if (w == "square") v.wave = Waveform::Square;
            else if (w == "saw") v.wave = Waveform::Saw;
            else if (w == "triangle") v.wave = Waveform::Triangle;
            else if (w == "sine") v.wave = Waveform::Sine;
            else if (w == "noise") v.wave = Waveform::Noise;
            else return Fail(at, "unknown waveform \"" + w + "\" (use square, saw, triangle, sine or noise)");
        } else if (key == "slide") {
            std::string s;
            if (!String(val, at, &s)) return false;
            if (s == "exp") v.slide = PitchSlide::Exponential;
            else if (s == "linear") v.slide = PitchSlide::Linear;
            else return Fail(at, "unknown slide \"" + s + "\" (use exp or linear)");
        } else if (key == "vibrato") {
            if (!Object(val, at)) return false;
            for (auto vi = val.begin(); vi != val.end(); ++vi) {
                const std::string vat = Member(at, vi.key());
                if (vi.key() == "depth") ok = Float(vi.value(), vat, -24.0, 24.0, &v.vibratoDepth);
                else if (vi.key() == "rate") ok = Float(vi.value(), vat, 0.0, 100.0, &v.vibratoRate);
                else if (vi.key() == "delay") ok = Float(vi.value(), vat, 0.0, 60.0, &v.vibratoDelay);
                else if (vi.key() != "comment") return Fail(vat, "unknown member (vibrato has depth, rate and delay)");
                // Checked inside the loop, because the next member would overwrite ok and hide the
                // failure.
                if (!ok) return false;
            }
        } else if (key == "tremolo") {
            if (!Object(val, at)) return false;
            for (auto ti = val.begin(); ti != val.end(); ++ti) {
                const std::string tat = Member(at, ti.key());
                if (ti.key() == "depth") ok = Float(ti.value(), tat, 0.0, 1.0, &v.tremoloDepth);
                else if (ti.key() == "rate") ok = Float(ti.value(), tat, 0.0, 200.0, &v.tremoloRate);
                else if (ti.key() != "comment") return Fail(tat, "unknown member (tremolo has depth and rate)");
                if (!ok) return false;
            }
        } else if (key == "freq") {
            ok = Frequency(val, at, &v.freq);
            freqGiven = true;
        } else if (key == "freqEnd") {
            ok = Frequency(val, at, &v.freqEnd);
            freqEndGiven = true;
        } else if (key == "duty") ok = Float(val, at, 0.01, 0.99, &v.duty);
        else if (key == "attack") ok = Float(val, at, 0.0, 60.0, &v.attack);
        else if (key == "decay") ok = Float(val, at, 0.0, 60.0, &v.decay);
        else if (key == "sustain") ok = Float(val, at, 0.0, 1.0, &v.sustain);
        else if (key == "release") ok = Float(val, at, 0.0, 60.0, &v.release);
        else if (key == "lowPass") ok = Float(val, at, 0.0, 96000.0, &v.lowPass);
        else if (key == "highPass") ok = Float(val, at, 0.0, 96000.0, &v.highPass);
        else if (key == "lowPassEnd") ok = Float(val, at, 0.0, 96000.0, &v.lowPassEnd);
        else if (key == "highPassEnd") ok = Float(val, at, 0.0, 96000.0, &v.highPassEnd);
        else if (key == "volume") ok = Float(val, at, 0.0, 1.0, &v.volume);
        else if (key == "duration") ok = Float(val, at, 0.0, 60.0, &v.duration);
        else if (key == "delay") ok = Float(val, at, 0.0, 60.0, &v.delay);
        else if (key == "seed") {
            int s = 0;
            ok = Int(val, at, 0, 0x7fffffff, &s);
            // The range stops at the largest positive int, so the cast to unsigned keeps the
            // value.
            v.seed = uint32_t(s);
        } else {
            return Fail(at, "unknown member");
        }
        if (!ok) return false;
    }
    // A voice that names only its start pitch holds it; sweeps say where they end.
    if (freqGiven && !freqEndGiven) v.freqEnd = v.freq;
    return true;
}

}  // namespace pel::synth
