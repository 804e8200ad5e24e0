/*
 * Writes a recorded session as text and plays it back frame by frame. ReplayWriter puts out the
 * header when constructed, then for each frame the values that differ from the frame before.
 * Replay::Parse checks the whole text and keeps those differences as a list of changes, which
 * FrameAt applies in order to one running state. The two sides must agree on line formats and on
 * the state before frame 0, since a key or action that keeps its starting value is never written.
 */
#include "core/input/replay_file.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/storage.h"

namespace pel {
namespace {

// Shortest text that reads back as exactly the same float.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// The whole text must be one finite number: "", "1.5x" and "inf" all fail. out may have been
// written even then, so callers must drop it on failure.
bool ReadFloat(std::string_view s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Signs are refused up front, so "-0" fails for signed types too, and a number that does not fit T
// fails through ec. The test for empty text has to come before front().
template <class T>
bool ReadWhole(std::string_view s, T& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Splits off the first word of `rest` (spaces between words).
std::string_view NextWord(std::string_view& rest) {
    // "size 800 600" gives "size" and leaves "800 600". Just one space after the word is removed:
    // the next call skips more, but code that compares rest directly does not, so a key line with
    // two spaces before its 0 or 1 is refused.
    const size_t b = rest.find_first_not_of(' ');
    if (b == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(b);
    const size_t e = rest.find(' ');
    std::string_view word = rest.substr(0, e);
    rest = e == std::string_view::npos ? std::string_view() : rest.substr(e + 1);
    return word;
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

// ---- writing ----

ReplayWriter::ReplayWriter(const ReplayHeader& h) {
    text_ = std::string(Replay::kFirstLine) + "\n";
    text_ += "version " + h.version + "\n";
    text_ += "level " + h.level + "\n";
    if (h.levelId) text_ += "id " + *h.levelId + "\n";
    if (h.levelName) text_ += "name " + *h.levelName + "\n";
    text_ += "seed " + std::to_string(h.seed) + "\n";
    text_ += std::string("start ") + (h.reseedAtStart ? "map" : "level") + "\n";
    // Dumping the content as a JSON string turns its line breaks into escapes, so each file stays
    // on one line.
    for (const auto& [name, content] : h.files) text_ += "file " + name + " " + nlohmann::json(content).dump() + "\n";
    text_ += "frames\n";
}

void ReplayWriter::AddFrame(const ReplayFrame& f) {
    const std::string at = std::to_string(frames_) + " ";
    // dt and size are written for frame 0 whatever they are. The rest are compared with the
    // initial last_, so now_ in Replay has to start out the same.
    const bool first = frames_ == 0;
    if (first || f.dt != last_.dt) text_ += at + "dt " + FloatText(f.dt) + "\n";
    if (first || f.screen != last_.screen)
        text_ += at + "size " + std::to_string(f.screen.x) + " " + std::to_string(f.screen.y) + "\n";
    // The name comes after the value because names such as "Open Menu" hold a space; the parser
    // takes all that is left as the name.
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < kActionCount; ++a)
            if (f.actions[size_t(p)][size_t(a)] != last_.actions[size_t(p)][size_t(a)])
                text_ += at + "action " + std::to_string(p) + " " + FloatText(f.actions[size_t(p)][size_t(a)]) + " " +
                         std::string(ActionName(Action(a))) + "\n";
    // Starts at 1 to skip Key::Unknown, which the parser refuses.
    for (int k = 1; k < kKeyCount; ++k)
        if (f.keys[size_t(k)] != last_.keys[size_t(k)])
            text_ += at + "key " + std::string(KeyName(Key(k))) + (f.keys[size_t(k)] ? " 1\n" : " 0\n");
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (f.mouse[size_t(b)] != last_.mouse[size_t(b)])
            text_ += at + "mouse " + std::to_string(b) + (f.mouse[size_t(b)] ? " 1\n" : " 0\n");
    if (f.pointer.x != last_.pointer.x || f.pointer.y != last_.pointer.y)
        text_ += at + "pointer " + FloatText(f.pointer.x) + " " + FloatText(f.pointer.y) + "\n";
    last_ = f;
    ++frames_;
}

// The end line goes on a copy, so frames can still be added afterwards. After frames 0 to 2 it
// reads "end 3".
std::string ReplayWriter::Text() const { return text_ + "end " + std::to_string(frames_) + "\n"; }

// ---- reading ----

bool Replay::Parse(std::string_view text, const std::string& fileName, Replay& out, ReplayError& error) {
    // Filled on the side and moved to out only at the end, so a failed parse leaves out as it was.
    Replay r;
    int lineNo = 0;
    // The first error ends the parse, unlike in an input script, where errors are gathered over
    // all lines.
    auto fail = [&](int line, std::string msg) {
        error = {fileName, line, std::move(msg)};
        return false;
    };
    bool inFrames = false, ended = false, haveVersion = false, haveLevel = false, haveSeed = false, haveStart = false;
    int64_t lastFrame = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
            if (line != kFirstLine) return fail(1, std::string("not a replay: the first line must be '") + kFirstLine + "'");
            continue;
        }
        if (line.find_first_not_of(' ') == std::string_view::npos) continue;
        if (ended) return fail(lineNo, "a line after the 'end' line");

        std::string_view rest = line;
        if (!inFrames) {
            const std::string_view key = NextWord(rest);
            if (key == "frames") {
                // These four are required; id, name and file lines are optional. The message names
                // the first one lacking, in this order.
                if (!haveVersion || !haveLevel || !haveSeed || !haveStart)
                    return fail(lineNo, std::string("the header lacks its '") +
                                            (!haveVersion ? "version" : !haveLevel ? "level" : !haveSeed ? "seed" : "start") +
                                            "' line");
                inFrames = true;
            } else if (key == "version") {
                if (rest.empty()) return fail(lineNo, "'version' names no version");
                r.header_.version = std::string(rest);
                r.versionLine_ = lineNo;
                haveVersion = true;
            } else if (key == "level") {
                if (rest.empty()) return fail(lineNo, "'level' names no level");
                r.header_.level = std::string(rest);
                r.levelLine_ = lineNo;
                haveLevel = true;
            } else if (key == "id") {
                r.header_.levelId = std::string(rest);
            } else if (key == "name") {
                r.header_.levelName = std::string(rest);
            } else if (key == "seed") {
                if (!ReadWhole(rest, r.header_.seed)) return fail(lineNo, "seed " + Quote(rest) + " is not a whole number of 0 or more");
                haveSeed = true;
            } else if (key == "start") {
                if (rest != "level" && rest != "map") return fail(lineNo, "start " + Quote(rest) + " is neither 'level' nor 'map'");
                r.header_.reseedAtStart = rest == "map";
                haveStart = true;
            } else if (key == "file") {
                const std::string_view name = NextWord(rest);
                // With exceptions switched off, broken JSON gives a discarded value, for which
                // is_string() is false, so the check below covers it.
                nlohmann::json content = nlohmann::json::parse(rest, nullptr, false);
                if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos ||
                    !content.is_string())
                    return fail(lineNo, "a 'file' line needs a plain file name and its content as a JSON string");
                r.header_.files.emplace_back(std::string(name), content.get<std::string>());
            } else {
                return fail(lineNo, "unknown header line " + Quote(key));
            }
            continue;
        }

        const std::string_view frameText = NextWord(rest);
        if (frameText == "end") {
            int64_t n = 0;
            if (!ReadWhole(rest, n)) return fail(lineNo, "end " + Quote(rest) + " is not a frame count");
            // The count must exceed the last frame with a change: a change on frame 4 needs "end
            // 5" or more. With no changes, "end 0" is accepted.
            if (!r.changes_.empty() && n <= lastFrame)
                return fail(lineNo, "end " + std::to_string(n) + " comes before frame " + std::to_string(lastFrame) + " was played");
            r.frames_ = n;
            ended = true;
            continue;
        }
        int64_t frame = 0;
        if (!ReadWhole(frameText, frame)) return fail(lineNo, "frame " + Quote(frameText) + " is not a whole number of 0 or more");
        // Equal frames are fine, as one frame can have several changes. FrameAt stops at the first
        // later change, so it needs this order.
        if (frame < lastFrame)
            return fail(lineNo, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame) +
                                    ": frames must not decrease");
        lastFrame = frame;
        Change c{frame, Change::Kind::Dt};
        const std::string_view kind = NextWord(rest);
        if (kind == "dt") {
            if (!ReadFloat(rest, c.x) || c.x <= 0 || c.x > 60) return fail(lineNo, "dt " + Quote(rest) + " is not a frame time above 0 and at most 60");
        } else if (kind == "size") {
            c.kind = Change::Kind::Size;
            // The || runs left to right, so the width is taken before the height, and rest is then
            // empty unless something extra follows.
            if (!ReadWhole(NextWord(rest), c.a) || !ReadWhole(NextWord(rest), c.b) || !rest.empty() || c.a < 1 || c.b < 1)
                return fail(lineNo, "size needs a width and a height in pixels");
        } else if (kind == "action") {
            c.kind = Change::Kind::Action;
            // Player and value are cut off first, leaving the name whole in rest.
            const std::string_view player = NextWord(rest), value = NextWord(rest);
            const auto action = ActionFromName(rest);
            if ((player != "0" && player != "1") || !ReadFloat(value, c.x) || c.x < -1 || c.x > 1 || !action)
                return fail(lineNo, "an action line needs a player (0 or 1), a value in -1..1 and an action's name");
            c.a = player == "1" ? 1 : 0;
            c.b = int(*action);
        } else if (kind == "key") {
            c.kind = Change::Kind::Key;
            const auto key = KeyFromName(NextWord(rest));
            if (!key || *key == Key::Unknown || (rest != "0" && rest != "1")) return fail(lineNo, "a key line needs a key's name and 0 or 1");
            c.a = int(*key);
            c.b = rest == "1";
        } else if (kind == "mouse") {
            c.kind = Change::Kind::Mouse;
            // ReadWhole has refused a minus sign, so only the upper bound needs testing. FrameAt
            // uses the number as an index without a check of its own.
            if (!ReadWhole(NextWord(rest), c.a) || c.a >= kMouseButtonCount || (rest != "0" && rest != "1"))
                return fail(lineNo, "a mouse line needs a button (0 to " + std::to_string(kMouseButtonCount - 1) + ") and 0 or 1");
            c.b = rest == "1";
        } else if (kind == "pointer") {
            c.kind = Change::Kind::Pointer;
            if (!ReadFloat(NextWord(rest), c.x) || !ReadFloat(rest, c.y)) return fail(lineNo, "a pointer line needs two numbers");
        } else {
            return fail(lineNo, "unknown frame line " + Quote(kind));
        }
        r.changes_.push_back(c);
    }
    if (lineNo == 0) return fail(1, "the file is empty, not a replay");
    if (!inFrames) return fail(lineNo, "the replay is cut short: it ends inside its header");
    // The end line shows that the recording is whole; without it a file cut at a line break would
    // pass as a shorter session.
    if (!ended)
        return fail(lineNo, "the replay is cut short: it ends after frame " + std::to_string(lastFrame) + " without its 'end' line");
    out = std::move(r);
    return true;
}

bool Replay::LoadFile(const std::string& path, Replay& out, ReplayError& error) {
    std::string text, reason;
    const Storage::Read read = Storage::ReadFile(path, text, &reason, kMaxFileBytes);
    if (read != Storage::Read::Ok) {
        if (read == Storage::Read::Missing) reason = "it does not exist";
        error = {path, 0, "cannot open the replay: " + reason};
        return false;
    }
    return Parse(text, path, out, error);
}

// Only moves forward. With changes on frames 0 and 5, FrameAt(3) applies the first and FrameAt(7)
// the second; asking for 3 again then still gives the state of 7, so frames must be asked for in
// rising order. The reference is to now_, which a later call may alter.
const ReplayFrame& Replay::FrameAt(int64_t f) {
    while (next_ < changes_.size() && changes_[next_].frame <= f) {
        const Change& c = changes_[next_++];
        switch (c.kind) {
            case Change::Kind::Dt: now_.dt = c.x; break;
            case Change::Kind::Size: now_.screen = {c.a, c.b}; break;
            case Change::Kind::Action: now_.actions[size_t(c.a)][size_t(c.b)] = c.x; break;
            case Change::Kind::Key: now_.keys[size_t(c.a)] = c.b != 0; break;
            case Change::Kind::Mouse: now_.mouse[size_t(c.a)] = c.b != 0; break;
            case Change::Kind::Pointer: now_.pointer = Vec2(c.x, c.y); break;
        }
    }
    return now_;
}

}  // namespace pel
