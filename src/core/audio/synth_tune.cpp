/*
 * Turns a JSON tune into a flat list of timed notes and mixes that list into one mono clip.
 * Parsing collects the top-level sections, reads the instruments, then walks the playing order and
 * appends the notes of each pattern at the running step total. Rendering uses only the resulting
 * SynthTune: it copies an instrument's voice for a note, sets pitch and length, and adds it at the
 * note's start frame. The step length comes from the tempo in both halves, so times stay in whole
 * steps until rendering.
 */
#include "core/audio/synth_tune.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/audio/synth_desc.h"

namespace pel {

using nlohmann::json;

namespace {

// Ten minutes of music is far beyond any tune the game needs; a longer one is a typo in "order" or "tempo".
constexpr double kMaxTuneSeconds = 600.0;


// Bar marks separate tokens just as blanks do and take no step of their own: "C4 - | E4" gives
// three tokens.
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

// Turns one row into notes starting at step `first`; returns the row's step count or -1 after an error.
int ReadRow(synth::DescReader& r, const std::string& path, const std::string& row, int instrument,
            const SynthInstrument& inst, int first, std::vector<TuneNote>* notes) {
    std::vector<std::string> tokens = SplitRow(row);
    // The note that "-" would lengthen. It points into *notes, where push_back may move the
    // elements, so it is taken again after every push.
    TuneNote* open = nullptr;
    for (size_t step = 0; step < tokens.size(); ++step) {
        const std::string& t = tokens[step];
        const std::string where = "step " + std::to_string(step + 1) + ": ";
        if (t == "-") {
            // The comma operator records the error through Fail and then yields -1 as the result.
            if (!open) return r.Fail(path, where + "\"-\" holds a note, but no note comes before it"), -1;
            ++open->steps;
        } else if (t == ".") {
            // A rest ends the note, so a "-" straight after "." is an error.
            open = nullptr;
        } else {
            // NoteFrequency returns 0 for text that is not a note, which the check below turns
            // into an error.
            float f = t == "x" ? inst.voice.freq : NoteFrequency(t.data(), t.size());
            if (f <= 0)
                return r.Fail(path, where + "\"" + t + "\" is not a note (use C4, F#3, Bb5, x, - or .)"), -1;
            notes->push_back({instrument, first + int(step), 1, f});
            open = &notes->back();
        }
    }
    // With first = 8, "C5 - E5 ." adds a two-step note at 8 and a one-step note at 10, and returns
    // 4.
    return int(tokens.size());
}

}  // namespace

std::optional<SynthTune> ParseSynthTune(std::string_view text, std::string_view source, std::string* error) {
    synth::DescReader r(source, error);
    std::optional<json> doc = r.Parse(text);
    if (!doc || !r.Object(*doc, "")) return std::nullopt;

    SynthTune tune;
    // These point into doc, which stays alive and unchanged until the function returns. The
    // sections are only noted here because the order of members in the file must not matter: rows
    // need the instruments, and the step length needs the tempo.
    const json *instruments = nullptr, *patterns = nullptr, *order = nullptr;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (key == "tempo") ok = r.Float(*it, key, 10.0, 1000.0, &tune.tempo);
        else if (key == "stepsPerBeat") ok = r.Int(*it, key, 1, 64, &tune.stepsPerBeat);
        else if (key == "volume") ok = r.Float(*it, key, 0.0, 1.0, &tune.volume);
        else if (key == "sampleRate") ok = r.Int(*it, key, 8000, 192000, &tune.sampleRate);
        else if (key == "instruments") instruments = &*it;
        else if (key == "patterns") patterns = &*it;
        else if (key == "order") order = &*it;
        else if (key != "comment") ok = r.Fail(key, "unknown member (a tune has tempo, stepsPerBeat, volume, sampleRate, instruments, patterns and order)");
        if (!ok) return std::nullopt;
    }
    if (!instruments) return r.Fail("instruments", "missing"), std::nullopt;
    if (!patterns) return r.Fail("patterns", "missing"), std::nullopt;
    if (!order) return r.Fail("order", "missing"), std::nullopt;

    if (!r.Object(*instruments, "instruments")) return std::nullopt;
    std::map<std::string, int> instrumentIndex;
    for (auto it = instruments->begin(); it != instruments->end(); ++it) {
        SynthInstrument inst;
        inst.name = it.key();
        const std::string path = synth::Member("instruments", it.key());
        if (!r.Voice(*it, path, inst.voice, {})) return std::nullopt;
        // Voice accepts "delay" as an ordinary voice member, so it has to be refused separately
        // here.
        if (it->contains("delay")) return r.Fail(synth::Member(path, "delay"), "instruments start on their steps; delay is for effect parts"), std::nullopt;
        // Presence decides, not the value: writing out the default duration still fixes the length
        // of every note.
        inst.fixedDuration = it->contains("duration");
        instrumentIndex[inst.name] = int(tune.instruments.size());
        tune.instruments.push_back(std::move(inst));
    }
    if (tune.instruments.empty()) return r.Fail("instruments", "a tune needs at least one instrument"), std::nullopt;

    if (!r.Object(*patterns, "patterns")) return std::nullopt;
    if (!order->is_array() || order->empty())
        return r.Fail("order", "expected a list of one or more pattern names [\"a\", ...]"), std::nullopt;

    // Valid only once tempo and stepsPerBeat are read; their lower limits keep the divisor above
    // zero. Tempo 120 with 4 steps per beat gives 0.125 s.
    const double stepSeconds = tune.StepSeconds();
    // A pattern is read again for each place it has in the order, with totalSteps as its new
    // offset. A pattern that the order does not name is not checked.
    for (size_t oi = 0; oi < order->size(); ++oi) {
        std::string name;
        const std::string opath = synth::Index("order", oi);
        if (!r.String((*order)[oi], opath, &name)) return std::nullopt;
        auto pat = patterns->find(name);
        if (pat == patterns->end()) return r.Fail(opath, "no pattern named \"" + name + "\""), std::nullopt;
        const std::string ppath = synth::Member("patterns", name);
        if (!r.Object(*pat, ppath)) return std::nullopt;

        int patternSteps = -1;
        std::string firstRow;
        for (auto row = pat->begin(); row != pat->end(); ++row) {
            if (row.key() == "comment") continue;
            const std::string rpath = synth::Member(ppath, row.key());
            auto inst = instrumentIndex.find(row.key());
            if (inst == instrumentIndex.end()) return r.Fail(rpath, "no instrument named \"" + row.key() + "\""), std::nullopt;
            // A single string and a list of strings both become this list, so one loop handles
            // them; the path is kept for error messages.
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
                // All rows of a pattern start at the same totalSteps, which is what makes them
                // sound together.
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
        // Still -1 when the pattern has no rows, 0 when its rows hold no tokens.
        if (patternSteps <= 0) return r.Fail(ppath, "the pattern has no steps"), std::nullopt;
        // Moves on only after the last row; doing it earlier would shift the remaining rows of
        // this pattern.
        tune.totalSteps += patternSteps;
        if (tune.totalSteps * stepSeconds > kMaxTuneSeconds)
            return r.Fail(opath, "the tune grows longer than 10 minutes"), std::nullopt;
    }
    return tune;
}

// Adds every note into a buffer that spans exactly the tune's steps. Returns null when that length
// rounds to zero frames.
AudioClipPtr RenderSynthTune(const SynthTune& tune, std::string clipName) {
    const double stepSeconds = tune.StepSeconds();
    const size_t frames = size_t(std::llround(tune.totalSteps * stepSeconds * tune.sampleRate));
    if (frames == 0) return nullptr;
    std::vector<float> samples(frames, 0.0f);
    for (const TuneNote& n : tune.notes) {
        if (n.instrument < 0 || size_t(n.instrument) >= tune.instruments.size()) continue;
        const SynthInstrument& inst = tune.instruments[size_t(n.instrument)];
        SynthVoice v = inst.voice;
        // Carries the instrument's sweep over as a ratio: 150 to 40 Hz makes a 300 Hz note end at
        // 80 Hz. A zero freq gives no ratio, so the pitch then stays level.
        const float bend = inst.voice.freq > 0 ? inst.voice.freqEnd / inst.voice.freq : 1.0f;
        v.freq = n.freq;
        v.freqEnd = n.freq * bend;
        // MixVoice counts the release inside the duration, so it is added here to let the note
        // hold for all its steps: two steps of 0.125 s with a 0.02 s release last 0.27 s and start
        // fading at 0.25 s.
        if (!inst.fixedDuration) v.duration = float(n.steps * stepSeconds) + v.release;
        v.delay = 0;
        // Rounding from the tune's start keeps errors from adding up. At tempo 130 with 4 steps
        // per beat and 48000 Hz, step 3 starts at frame 16615; three rounded steps would give
        // 16614.
        const size_t start = size_t(std::llround(n.startStep * stepSeconds * tune.sampleRate));
        MixVoice(v, tune.sampleRate, samples, start);
    }
    // Volume is applied before the clamp, so a sum of 1.2 at volume 0.8 comes out as 0.96 instead
    // of being cut first.
    for (float& s : samples) s = std::clamp(s * tune.volume, -1.0f, 1.0f);
    return AudioClip::Create(std::move(clipName), tune.sampleRate, 1, std::move(samples));
}

}  // namespace pel
