/*
 * Reads a tune's JSON text into a flat list of notes on a step grid, and renders such a tune to a
 * clip. Parse reads the settings and instruments first, then walks the playing order and has
 * ReadRow append each row's notes at the running step total. The reading helpers share one
 * DescReader, which keeps the first error; they report failure as false, -1 or nullopt, and the
 * caller stops at once. ParseSynthTune then adds the line to that error, and RenderSynthTune
 * leaves the sound itself to TuneRenderer.
 */
#include "core/audio/synth_tune.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/audio/synth_desc.h"
#include "core/audio/synth_tune_place.h"
#include "core/audio/tune_renderer.h"

namespace pel {

using nlohmann::json;

namespace {

// Ten minutes of music is far beyond any tune the game needs; a longer one is a typo in "order" or "tempo".
constexpr double kMaxTuneSeconds = 600.0;

// A bar splits tokens just as a space does, so "C5 -|E5" gives C5, - and E5. An empty row, or one
// of bars alone, gives no tokens.
std::vector<std::string> SplitRow(const std::string& row) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < row.size()) {
        while (i < row.size() && (row[i] == ' ' || row[i] == '\t' || row[i] == '|')) ++i;  // '|' may mark bars
        size_t start = i;
        while (i < row.size() && row[i] != ' ' && row[i] != '\t' && row[i] != '|') ++i;
        if (i > start) tokens.push_back(row.substr(start, i - start));
    }
    return tokens;
}

// Splits "C5@6" into "C5" and 0.6; a token without a level keeps 1.
bool SplitLevel(std::string& token, float* level) {
    *level = 1.0f;
    const size_t at = token.find('@');
    if (at == std::string::npos) return true;
    // Exactly one digit may follow the "@" and something must stand before it: "C5@6" passes with
    // at = 2 and size 4, while "@6", "C5@0" and "C5@10" are refused.
    if (at == 0 || at + 2 != token.size() || token[at + 1] < '1' || token[at + 1] > '9') return false;
    *level = float(token[at + 1] - '0') / 10.0f;
    token.resize(at);
    return true;
}

// Turns one row into notes starting at step `first`; returns the row's step count or -1 after an error.
int ReadRow(synth::DescReader& r, const std::string& path, const std::string& row, int instrument,
            const SynthInstrument& inst, int first, std::vector<TuneNote>* notes) {
    std::vector<std::string> tokens = SplitRow(row);
    // Starts afresh in each row, so a "-" cannot reach back into the pattern before. It is an
    // index because push_back may move the notes.
    size_t open = SIZE_MAX;  // index of the note that "-" lengthens
    for (size_t step = 0; step < tokens.size(); ++step) {
        std::string t = tokens[step];
        const std::string where = "step " + std::to_string(step + 1) + ": ";
        if (t == "-") {
            // The comma operator lets Fail record the error while the function itself returns -1.
            if (open == SIZE_MAX) return r.Fail(path, where + "\"-\" holds a note, but no note comes before it"), -1;
            ++(*notes)[open].steps;
            continue;
        }
        if (t == ".") {
            // A rest ends the hold, so "C5 . -" is an error rather than a longer C5.
            open = SIZE_MAX;
            continue;
        }
        // With first = 16, the row "C5 - E5@6 ." gives C5 at step 16 for 2 steps and E5 at step 18
        // for 1 step at level 0.6, and returns 4. SplitLevel shortens t, which is why its error
        // quotes tokens[step].
        TuneNote note{instrument, -1, first + int(step), 1, 0.0f, 1.0f};
        if (!SplitLevel(t, &note.level))
            return r.Fail(path, where + "\"" + tokens[step] + "\": a level is @1 to @9 at the end of a note"), -1;
        // In a kit's row only piece names count: "C4" or "x" is refused unless a piece is called
        // that.
        if (!inst.kit.empty()) {
            for (size_t p = 0; p < inst.kit.size(); ++p)
                if (inst.kit[p].name == t) note.piece = int(p);
            if (note.piece < 0) {
                std::string names;
                for (auto& p : inst.kit) names += (names.empty() ? "" : ", ") + p.name;
                return r.Fail(path, where + "\"" + t + "\" is not a piece of this kit (" + names + ", - or .)"), -1;
            }
            note.freq = inst.kit[size_t(note.piece)].voice.freq;
        } else {
            // NoteFrequency gives 0 for text that is not a note, which the check below turns into
            // an error.
            note.freq = t == "x" ? inst.voice.freq : NoteFrequency(t.data(), t.size());
            if (note.freq <= 0)
                return r.Fail(path, where + "\"" + t + "\" is not a note (use C4, F#3, Bb5, x, - or .)"), -1;
        }
        notes->push_back(note);
        open = notes->size() - 1;
    }
    return int(tokens.size());
}

// The instrument's own voice must be read before its kit, because every piece starts as a copy of
// it. Voice accepts "delay" as an ordinary member, so it is refused separately afterwards.
bool ReadInstrument(synth::DescReader& r, const json& j, const std::string& path, SynthInstrument* inst) {
    if (!r.Voice(j, path, inst->voice, {"kit", "echo"})) return false;
    if (j.contains("delay")) return r.Fail(synth::Member(path, "delay"), "instruments start on their steps; delay is for effect parts");
    inst->fixedDuration = j.contains("duration");
    if (auto e = j.find("echo"); e != j.end() && !r.Float(*e, synth::Member(path, "echo"), 0.0, 1.0, &inst->echoSend)) return false;
    auto kit = j.find("kit");
    if (kit == j.end()) return true;
    const std::string kpath = synth::Member(path, "kit");
    if (!r.Object(*kit, kpath)) return false;
    for (auto it = kit->begin(); it != kit->end(); ++it) {
        if (it.key() == "comment") continue;
        const std::string ppath = synth::Member(kpath, it.key());
        // Rows could not name such a piece: SplitRow would cut it, SplitLevel would look for a
        // level after "@", and ReadRow takes "-" and "." as hold and rest.
        if (it.key().empty() || it.key() == "-" || it.key() == "." || it.key().find_first_of(" \t|@") != std::string::npos)
            return r.Fail(ppath, "a kit piece is named by a short word without spaces, |, @, - or .");
        // A piece overrides just the members it names. With "duration": 0.1 on the instrument, a
        // piece giving only "freq" also lasts 0.1 s and counts as fixed.
        SynthKitPiece piece{it.key(), inst->voice, it->contains("duration") || inst->fixedDuration};
        if (!r.Voice(*it, ppath, piece.voice, {})) return false;
        if (it->contains("delay")) return r.Fail(synth::Member(ppath, "delay"), "kit pieces start on their steps");
        inst->kit.push_back(std::move(piece));
    }
    // A kit holding nothing but a "comment" ends here. It must not pass, since ReadRow takes an
    // empty kit to mean a pitched instrument.
    if (inst->kit.empty()) return r.Fail(kpath, "a kit needs at least one piece");
    return true;
}

// Members left out keep the values SynthTune starts with. Feedback stops at 0.95, so each repeat
// stays weaker than the one before.
bool ReadEcho(synth::DescReader& r, const json& j, SynthTune* tune) {
    if (!r.Object(j, "echo")) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = synth::Member("echo", it.key());
        bool ok = true;
        if (it.key() == "beats") ok = r.Float(*it, at, 0.0625, 16.0, &tune->echoBeats);
        else if (it.key() == "feedback") ok = r.Float(*it, at, 0.0, 0.95, &tune->echoFeedback);
        else if (it.key() == "lowPass") ok = r.Float(*it, at, 0.0, 20000.0, &tune->echoLowPass);
        else if (it.key() != "comment") ok = r.Fail(at, "unknown member (echo has beats, feedback and lowPass)");
        if (!ok) return false;
    }
    return true;
}

std::optional<SynthTune> Parse(synth::DescReader& r, std::string_view text) {
    std::optional<json> doc = r.Parse(text);
    if (!doc || !r.Object(*doc, "")) return std::nullopt;

    SynthTune tune;
    // These point into doc and are followed only after the loop, whatever order the members come
    // in, because rows can be checked only once the instruments are known.
    const json *instruments = nullptr, *patterns = nullptr, *order = nullptr;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (key == "tempo") ok = r.Float(*it, key, 10.0, 1000.0, &tune.tempo);
        else if (key == "stepsPerBeat") ok = r.Int(*it, key, 1, 64, &tune.stepsPerBeat);
        else if (key == "volume") ok = r.Float(*it, key, 0.0, 1.0, &tune.volume);
        else if (key == "sampleRate") ok = r.Int(*it, key, 8000, 192000, &tune.sampleRate);
        else if (key == "echo") ok = ReadEcho(r, *it, &tune);
        else if (key == "instruments") instruments = &*it;
        else if (key == "patterns") patterns = &*it;
        else if (key == "order") order = &*it;
        else if (key != "comment") ok = r.Fail(key, "unknown member (a tune has tempo, stepsPerBeat, volume, sampleRate, echo, instruments, patterns and order)");
        if (!ok) return std::nullopt;
    }
    if (!instruments) return r.Fail("instruments", "missing"), std::nullopt;
    if (!patterns) return r.Fail("patterns", "missing"), std::nullopt;
    if (!order) return r.Fail("order", "missing"), std::nullopt;

    if (!r.Object(*instruments, "instruments")) return std::nullopt;
    std::map<std::string, int> instrumentIndex;
    for (auto it = instruments->begin(); it != instruments->end(); ++it) {
        if (it.key() == "comment") continue;
        SynthInstrument inst;
        inst.name = it.key();
        if (!ReadInstrument(r, *it, synth::Member("instruments", it.key()), &inst)) return std::nullopt;
        // Taken before the push_back, so the size is the index this instrument is about to get;
        // TuneNote::instrument stores it.
        instrumentIndex[inst.name] = int(tune.instruments.size());
        tune.instruments.push_back(std::move(inst));
    }
    if (tune.instruments.empty()) return r.Fail("instruments", "a tune needs at least one instrument"), std::nullopt;

    if (!r.Object(*patterns, "patterns")) return std::nullopt;
    if (!order->is_array() || order->empty())
        return r.Fail("order", "expected a list of one or more pattern names [\"a\", ...]"), std::nullopt;

    // Needs the final tempo and stepsPerBeat, so it comes after the member loop. At tempo 120 with
    // 4 steps per beat a step is 60 / 480 = 0.125 s, and the limit falls at 4800 steps.
    const double stepSeconds = tune.StepSeconds();
    // A pattern is read again each time the order names it: ["a", "a"] puts its notes in the list
    // twice, the second set later by the pattern's length.
    for (size_t oi = 0; oi < order->size(); ++oi) {
        std::string name;
        const std::string opath = synth::Index("order", oi);
        if (!r.String((*order)[oi], opath, &name)) return std::nullopt;
        auto pat = patterns->find(name);
        if (pat == patterns->end()) return r.Fail(opath, "no pattern named \"" + name + "\""), std::nullopt;
        const std::string ppath = synth::Member("patterns", name);
        if (!r.Object(*pat, ppath)) return std::nullopt;

        // -1 means no row has been read yet. The first row sets the length the others must match,
        // and firstRow names it in the error.
        int patternSteps = -1;
        std::string firstRow;
        for (auto row = pat->begin(); row != pat->end(); ++row) {
            if (row.key() == "comment") continue;
            const std::string rpath = synth::Member(ppath, row.key());
            auto inst = instrumentIndex.find(row.key());
            if (inst == instrumentIndex.end()) return r.Fail(rpath, "no instrument named \"" + row.key() + "\""), std::nullopt;
            std::vector<std::pair<std::string, std::string>> rows;  // path, text
            if (row->is_array()) {
                for (size_t i = 0; i < row->size(); ++i) {
                    std::string t;
                    if (!r.String((*row)[i], synth::Index(rpath, i), &t)) return std::nullopt;
                    rows.emplace_back(synth::Index(rpath, i), t);
                }
            } else {
                std::string t;
                if (!r.String(*row, rpath, &t)) return std::nullopt;
                rows.emplace_back(rpath, t);
            }
            for (auto& [path, rowText] : rows) {
                // Every row starts at the same totalSteps, so the rows of a pattern sound
                // together; the total moves on only after the last one.
                int steps = ReadRow(r, path, rowText, inst->second, tune.instruments[size_t(inst->second)], tune.totalSteps, &tune.notes);
                if (steps < 0) return std::nullopt;
                if (patternSteps < 0) {
                    patternSteps = steps;
                    firstRow = path;
                } else if (steps != patternSteps) {
                    return r.Fail(path, std::to_string(steps) + " steps, but " + firstRow + " has " + std::to_string(patternSteps)),
                           std::nullopt;
                }
            }
        }
        // Catches both a pattern without rows (-1) and one whose rows are empty (0).
        if (patternSteps <= 0) return r.Fail(ppath, "the pattern has no steps"), std::nullopt;
        tune.totalSteps += patternSteps;
        // Checked after each pattern, so an overlong order stops early instead of piling up notes.
        if (tune.totalSteps * stepSeconds > kMaxTuneSeconds)
            return r.Fail(opath, "the tune grows longer than 10 minutes"), std::nullopt;
    }
    return tune;
}

}  // namespace

std::optional<SynthTune> ParseSynthTune(std::string_view text, std::string_view source, std::string* error) {
    std::string message;
    synth::DescReader r(source, &message);
    std::optional<SynthTune> tune = Parse(r, text);
    // The caller may pass a null error, and on success *error is left untouched.
    if (!tune && error) *error = WithTuneLine(message, source, text);
    return tune;
}

AudioClipPtr RenderSynthTune(const SynthTune& tune, std::string clipName) {
    TuneRenderer renderer(tune);
    if (renderer.totalFrames() == 0) return nullptr;
    std::vector<float> samples(renderer.totalFrames());
    renderer.Render(samples);
    return AudioClip::Create(std::move(clipName), tune.sampleRate, 1, std::move(samples));
}

}  // namespace pel
