/*
 * Turns the text of an input script into per-action lists and answers what an action reads on a
 * given frame. Parse goes over the lines once, filling one list of "=" values and one of bare
 * presses for each action, then goes over the presses to find those that would merge with a
 * neighbour. LoadFile fetches the text and hands it to Parse. The lookups use binary search, so
 * they depend on Parse having refused decreasing frames.
 */
#include "core/input/input_script.h"

#include "core/storage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace pel {
namespace {

// A carriage return counts as space here, so lines ending in "\r\n" read the same as those ending
// in "\n". Text made up of nothing but space gives an empty view.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\f\v");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\f\v");
    return s.substr(b, e - b + 1);
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string FrameText(int64_t f) { return std::to_string(f); }

// Keeps the line number, so that the second pass can name both lines of a clash.
struct LineRef {
    int64_t frame;
    float value;
    int line;
};

}  // namespace

bool InputScript::Parse(std::string_view text, const std::string& fileName, InputScript& out,
                        std::vector<InputScriptError>& errors) {
    // The caller's list may already hold errors. Only those added from this index on make the
    // parse fail and get sorted.
    size_t firstError = errors.size();
    auto error = [&](int line, std::string msg) { errors.push_back({fileName, line, std::move(msg)}); };

    std::array<std::vector<LineRef>, kActionCount> steps, presses;
    int64_t prevFrame = -1;
    int prevFrameLine = 0;
    int lineNo = 0;

    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;

        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        size_t split = line.find_first_of(" \t");
        std::string_view frameText = line.substr(0, split);
        std::string_view rest = split == std::string_view::npos ? std::string_view() : Trim(line.substr(split));

        int64_t frame = 0;
        auto [end, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
        // Size is tested before syntax, since a number too big for int64_t also sets ec and would
        // otherwise be reported as not whole. 1000000000001 fits the type but is still refused
        // here.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && frame > kMaxFrame)) {
            error(lineNo, "frame " + Quote(frameText) + " is too large (the last frame a script can name is " +
                              FrameText(kMaxFrame) + ")");
            continue;
        }
        // from_chars takes a leading minus, so "-0" parses as 0 and only the test of the first
        // character refuses it. front() is defined because the trimmed line is not empty.
        if (ec != std::errc() || end != frameText.data() + frameText.size() || frame < 0 ||
            frameText.front() == '-' || frameText.front() == '+') {
            error(lineNo, "frame " + Quote(frameText) + " is not a whole number of 0 or more");
            continue;
        }
        if (rest.empty()) {
            error(lineNo, "frame " + FrameText(frame) + " names no action");
            continue;
        }

        // Without '=' the whole rest is the name, which is how "Open Menu" keeps its space.
        size_t eq = rest.find('=');
        bool isPress = eq == std::string_view::npos;
        std::string_view name = isPress ? rest : Trim(rest.substr(0, eq));
        auto action = ActionFromName(name);
        if (!action) {
            error(lineNo, "unknown action " + Quote(name));
            continue;
        }
        bool axis = IsAxisAction(*action);

        float value = 1;
        if (!isPress) {
            std::string_view valueText = Trim(rest.substr(eq + 1));
            std::string_view digits = valueText;
            // from_chars does not take a leading plus, so "+1" is read from its second character.
            if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
            auto [vend, vec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // from_chars also reads "inf" and "nan". A NaN would slip through the range test
            // below, where both comparisons would be false, hence isfinite.
            if (valueText.empty() || vec != std::errc() || vend != digits.data() + digits.size() ||
                !std::isfinite(value)) {
                error(lineNo, "value " + Quote(valueText) + " of " + Quote(name) + " is not a number");
                continue;
            }
            if (value < -1 || value > 1) {
                error(lineNo, "value " + std::string(valueText) + " of " + Quote(name) + " lies outside -1..1");
                continue;
            }
            if (!axis && value != 0 && value != 1) {
                error(lineNo, Quote(name) + " is a button: its value must be 0 or 1");
                continue;
            }
        } else if (axis) {
            error(lineNo, Quote(name) + " is an axis: give it a value, as in '" + std::string(name) + "=1'");
            continue;
        }

        // A refused line leaves prevFrame alone: after 10, both 5 and 7 are reported against 10.
        // Lines that pass go into the lists in frame order, which the searches need.
        if (frame < prevFrame) {
            error(lineNo, "frame " + FrameText(frame) + " comes after frame " + FrameText(prevFrame) + " (line " +
                              std::to_string(prevFrameLine) + "): frames must not decrease");
            continue;
        }
        prevFrame = frame;
        prevFrameLine = lineNo;

        auto& list = isPress ? presses[size_t(*action)] : steps[size_t(*action)];
        // Frames never decrease, so a duplicate can only be the last entry. "5 Use=0" and "5 Use"
        // go to different lists and may share a frame.
        if (!list.empty() && list.back().frame == frame) {
            error(lineNo, Quote(name) + (isPress ? " is already pressed" : " is already set") + " on frame " +
                              FrameText(frame) + " (line " + std::to_string(list.back().line) + ")");
            continue;
        }
        list.push_back({frame, value, lineNo});
    }

    // A press is only seen as a press when the button is up around it.
    for (int a = 0; a < kActionCount; ++a) {
        const auto& held = steps[size_t(a)];
        const auto& pressed = presses[size_t(a)];
        std::string name = Quote(ActionName(Action(a)));
        // The "=" line in force on a frame, or null when the button has not been set yet.
        auto holdAt = [&](int64_t f) -> const LineRef* {
            // upper_bound finds the first entry after f, and the one before it is in force. With
            // values set on 0 and 50, frame 49 gives the entry of 0 and frame 50 its own.
            auto it = std::upper_bound(held.begin(), held.end(), f,
                                       [](int64_t fr, const LineRef& r) { return fr < r.frame; });
            return it == held.begin() ? nullptr : &*(it - 1);
        };
        for (size_t i = 0; i < pressed.size(); ++i) {
            const LineRef& p = pressed[i];
            const LineRef* now = holdAt(p.frame);
            const LineRef* before = p.frame > 0 ? holdAt(p.frame - 1) : nullptr;
            const LineRef* after = holdAt(p.frame + 1);
            // Each press gets at most one error, from the first case that fits. For "10 Use=1",
            // "12 Use=0", "12 Use" the value on 12 is 0 but on 11 it is 1, so the third case
            // reports it. Of two presses on adjacent frames, the second case blames the later one.
            if (now && now->value != 0) {
                error(p.line, name + " is pressed on frame " + FrameText(p.frame) + " while line " +
                                  std::to_string(now->line) + " holds it down, so the press is never seen");
            } else if (i > 0 && pressed[i - 1].frame == p.frame - 1) {
                error(p.line, name + " is pressed on frames " + FrameText(p.frame - 1) + " and " +
                                  FrameText(p.frame) + ": a press needs the button up on the frame before it");
            } else if (before && before->value != 0) {
                error(p.line, name + " is pressed on frame " + FrameText(p.frame) + " right after line " +
                                  std::to_string(before->line) +
                                  " held it down: a press needs the button up on the frame before it");
            } else if (after && after->value != 0) {
                error(p.line, name + " is pressed on frame " + FrameText(p.frame) + " and held from the next frame by line " +
                                  std::to_string(after->line) + ": a press needs the button up on the frame after it");
            }
        }
    }

    if (errors.size() > firstError) {
        // The second pass adds its errors action by action, so they need sorting by line; errors
        // on the same line keep their order.
        std::stable_sort(errors.begin() + std::ptrdiff_t(firstError), errors.end(),
                         [](const InputScriptError& x, const InputScriptError& y) { return x.line < y.line; });
        out = InputScript();
        return false;
    }

    // The line numbers are dropped here. A text with nothing but comments is valid and leaves
    // lastFrame_ at -1, which makes empty() true.
    InputScript s;
    for (int a = 0; a < kActionCount; ++a) {
        for (auto& r : steps[size_t(a)]) {
            s.steps_[size_t(a)].push_back({r.frame, r.value});
            s.lastFrame_ = std::max(s.lastFrame_, r.frame);
        }
        for (auto& r : presses[size_t(a)]) {
            s.presses_[size_t(a)].push_back(r.frame);
            s.lastFrame_ = std::max(s.lastFrame_, r.frame);
        }
    }
    out = std::move(s);
    return true;
}

bool InputScript::LoadFile(const std::string& path, InputScript& out, std::vector<InputScriptError>& errors) {
    // A FIFO or a device is refused rather than waited on, and no script is anywhere near the size bound.
    std::string text, reason;
    const Storage::Read read = Storage::ReadFile(path, text, &reason);
    if (read != Storage::Read::Ok) {
        if (read == Storage::Read::Missing) reason = "it does not exist";
        errors.push_back({path, 0, "cannot open the input script: " + reason});
        out = InputScript();
        return false;
    }
    return Parse(text, path, out, errors);
}

float InputScript::HeldAt(Action a, int64_t frame) const {
    const auto& list = steps_[size_t(a)];
    auto it = std::upper_bound(list.begin(), list.end(), frame,
                               [](int64_t f, const Step& s) { return f < s.frame; });
    return it == list.begin() ? 0.f : (it - 1)->value;
}

bool InputScript::PressedAt(Action a, int64_t frame) const {
    const auto& list = presses_[size_t(a)];
    return std::binary_search(list.begin(), list.end(), frame);
}

// The index is checked before either helper uses it on an array. A press goes before the held
// value: "52 Use" after "50 Use=0" gives 1 on 52 and 0 on 53.
float InputScript::ValueAt(Action a, int64_t frame) const {
    int i = int(a);
    if (i < 0 || i >= kActionCount) return 0;
    return PressedAt(a, frame) ? 1.f : HeldAt(a, frame);
}

}  // namespace pel
