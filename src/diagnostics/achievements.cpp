/*
 * Keeps completed ids and named counters in memory and mirrors them to one JSON file. Calls that
 * need this state go through Loaded(), which reads the file when the data folder's path differs
 * from the one held, and changes rewrite the whole file through Write(). The file stores no
 * titles: StatusOf() joins ids to the catalogue asset at each query. A bad or missing file leaves
 * an empty state that works like a fresh one.
 */
#include "diagnostics/achievements.h"

#include <deque>
#include <filesystem>

#include "core/assets.h"
#include "core/json.h"
#include "core/log.h"
#include "core/storage.h"

namespace pel {

PEL_REGISTER_RECORD(AchievementEntry) {
    type.Field("id", &AchievementEntry::id);
    type.Field("title", &AchievementEntry::title);
    type.Field("description", &AchievementEntry::description);
}

PEL_REGISTER_ASSET(AchievementCatalog) { type.Field("entries", &AchievementCatalog::entries); }

namespace {

namespace fs = std::filesystem;
constexpr int kFormat = 1;
// A real file holds a few dozen lines; anything far larger is not one of ours.
constexpr uintmax_t kMaxFileBytes = 1u << 20;

struct Done {
    std::string id, time;
};
struct Counter {
    std::string key;
    int32_t value = 0;
};

// The file's content as last read or written, for the data folder it came from.
struct State {
    std::string path;  // empty: nothing loaded yet
    std::vector<Done> done;
    std::vector<Counter> counters;
    bool writable = true;  // false while the name is taken by something that is not a file
    bool warnedWrite = false;
    // Ids completed since this state was loaded and not yet shown. They are never written to the
    // file, so they do not outlive the state.
    std::deque<std::string> notices;
};

State& S() {
    static State s;
    return s;
}

void SetAside(const std::string& path, const std::string& reason) {
    std::string error;
    // A copy, not a move: the original stays in place until the next Write() replaces it.
    const bool kept = Storage::Copy(path, path + ".corrupt", &error);
    Log::Warning("The achievements file " + path + " cannot be used (" + reason + "); " +
                 (kept ? "it is kept as " + path + ".corrupt and a new one starts" : "it could not be copied aside (" + error + ") and a new one starts"));
}

// Parses into local lists and hands them to s only at the very end, so a failure halfway leaves s
// as it was. A missing list counts as empty, but one malformed entry rejects the whole document.
bool ReadDocument(const std::string& text, State& s, std::string& error) {
    Json j;
    if (!ParseJson(text, j, error)) return false;
    if (!j.is_object()) {
        error = "the document is not an object";
        return false;
    }
    // A document without "format" is accepted. One that has it must hold the integer 1, so 2 or
    // the text "1" is refused.
    if (j.contains("format") && !(j["format"].is_number_integer() && j["format"].get<int64_t>() == kFormat)) {
        error = "unknown format (expected 1)";
        return false;
    }
    std::vector<Done> done;
    std::vector<Counter> counters;
    if (j.contains("completed")) {
        if (!j["completed"].is_array()) {
            error = "\"completed\" is not a list";
            return false;
        }
        for (size_t i = 0; i < j["completed"].size(); ++i) {
            const Json& e = j["completed"][i];
            if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) {
                error = "entry " + std::to_string(i + 1) + " of \"completed\" has no text \"id\"";
                return false;
            }
            Done d{e["id"].get<std::string>(), {}};
            // The time is optional: without it the entry still counts as done, with an empty time.
            if (e.contains("time") && e["time"].is_string()) d.time = e["time"].get<std::string>();
            done.push_back(std::move(d));
        }
    }
    if (j.contains("counters")) {
        if (!j["counters"].is_array()) {
            error = "\"counters\" is not a list";
            return false;
        }
        for (size_t i = 0; i < j["counters"].size(); ++i) {
            const Json& e = j["counters"][i];
            // Presence and type are tested before the value is fetched, and the range is tested in
            // 64 bits before the narrowing below. So 2147483647 is accepted, while 2147483648 is
            // refused instead of wrapping to a negative count.
            if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("value") ||
                !e["value"].is_number_integer() || e["value"].get<int64_t>() < 0 ||
                e["value"].get<int64_t>() > INT32_MAX) {
                error = "entry " + std::to_string(i + 1) + " of \"counters\" is not a key with a whole number";
                return false;
            }
            counters.push_back({e["key"].get<std::string>(), int32_t(e["value"].get<int64_t>())});
        }
    }
    s.done = std::move(done);
    s.counters = std::move(counters);
    return true;
}

// The state of the present data folder, read from its file the first time it is asked for.
State& Loaded() {
    State& s = S();
    const std::string path = Achievements::GetPath();
    // The path is the cache key: changing the data folder causes a reload, while edits made to the
    // same file by others go unseen until Forget().
    if (s.path == path) return s;
    // Starting from a blank state keeps the former folder's completions and notices out of this
    // one. The path is set before reading, so a failed read is not tried again, or reported again,
    // at every call.
    s = State();
    s.path = path;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // With no file yet, writable stays true and the first Write() creates it.
    if (!fs::exists(status)) return s;
    if (!fs::is_regular_file(status)) {
        // Makes Write() return at once, so whatever holds the name is not touched.
        s.writable = false;
        Log::Warning("The achievements file " + path + " is " +
                     (fs::is_directory(status) ? "a folder" : "not a file") +
                     "; achievements are kept for this run only");
        return s;
    }
    const uintmax_t size = fs::file_size(path, ec);
    std::string text, error;
    // The size is checked before the content is read into memory. The error code comes first
    // because the size means nothing when it is set. A file of exactly 1048576 bytes still passes.
    if (ec || size > kMaxFileBytes) {
        SetAside(path, ec ? "its size cannot be read: " + ec.message() : "it is far larger than an achievements file");
        return s;
    }
    if (!Storage::ReadAllText(path, text)) {
        SetAside(path, "it cannot be read");
        return s;
    }
    if (!ReadDocument(text, s, error)) SetAside(path, error);
    return s;
}

void Write(State& s) {
    if (!s.writable) return;
    Json doc = Json::object();
    doc["format"] = kFormat;
    doc["completed"] = Json::array();
    for (auto& d : s.done) doc["completed"].push_back(Json{{"id", d.id}, {"time", d.time}});
    doc["counters"] = Json::array();
    for (auto& c : s.counters) doc["counters"].push_back(Json{{"key", c.key}, {"value", c.value}});
    std::string error;
    if (Storage::WriteAllText(s.path, DumpJson(doc) + "\n", &error)) {
        // A success arms the warning again, so a later failing stretch is reported too.
        s.warnedWrite = false;
        return;
    }
    // Once per failing stretch: a folder that cannot be written would otherwise warn at every step.
    if (!s.warnedWrite) Log::Warning("Could not write the achievements file " + s.path + ": " + error);
    s.warnedWrite = true;
}

const AchievementEntry* Find(const AchievementCatalog* catalog, const std::string& id) {
    if (catalog)
        for (auto& e : catalog->entries)
            if (e.id == id) return &e;
    return nullptr;
}

// Returns null when the asset file does not exist; Find() accepts that and then knows no id.
std::shared_ptr<AchievementCatalog> Catalog() {
    if (!Assets::Get().FileExists(std::string(Achievements::catalogPath) + ".asset")) return nullptr;
    return Assets::Get().Data<AchievementCatalog>(Achievements::catalogPath);
}

AchievementStatus StatusOf(const AchievementCatalog* catalog, const std::string& id, const State& s) {
    AchievementStatus st;
    st.id = id;
    st.title = id;
    if (const AchievementEntry* e = Find(catalog, id)) {
        st.title = e->title;
        st.description = e->description;
    }
    // The loop does not stop at a match: if the file lists an id twice, the later time wins.
    for (auto& d : s.done)
        if (d.id == id) {
            st.done = true;
            st.completedAt = d.time;
        }
    return st;
}

}  // namespace

std::string Achievements::GetPath() { return Storage::PathInData(fileName); }

std::vector<AchievementStatus> Achievements::All() {
    const State& s = Loaded();
    const auto catalog = Catalog();
    std::vector<AchievementStatus> out;
    if (catalog)
        for (auto& e : catalog->entries) out.push_back(StatusOf(catalog.get(), e.id, s));
    // Without a catalogue Find() fails for each id, so the completed ones are still listed, titled
    // by their ids.
    for (auto& d : s.done)
        if (!Find(catalog.get(), d.id)) out.push_back(StatusOf(catalog.get(), d.id, s));
    return out;
}

std::vector<AchievementStatus> Achievements::Completed() {
    std::vector<AchievementStatus> out;
    for (auto& a : All())
        if (a.done) out.push_back(std::move(a));
    return out;
}

bool Achievements::IsCompleted(const std::string& id) {
    for (auto& d : Loaded().done)
        if (d.id == id) return true;
    return false;
}

bool Achievements::Complete(const std::string& id) {
    if (id.empty() || IsCompleted(id)) return false;
    State& s = Loaded();
    // Memory is updated before the file, so a failed write still leaves the id done and its notice
    // queued for this run.
    s.done.push_back({id, LocalDateTimeText()});
    s.notices.push_back(id);
    Write(s);
    Log::Info("Achievement completed: " + id);
    return true;
}

int32_t Achievements::GetCounter(const std::string& key) {
    for (auto& c : Loaded().counters)
        if (c.key == key) return c.value;
    return 0;
}

void Achievements::SetCounter(const std::string& key, int32_t value) {
    State& s = Loaded();
    for (auto& c : s.counters)
        if (c.key == key) {
            // An unchanged value costs no disk write. A new key is stored even with value 0,
            // though GetCounter() would return 0 without it.
            if (c.value == value) return;
            c.value = value;
            Write(s);
            return;
        }
    s.counters.push_back({key, value});
    Write(s);
}

std::optional<AchievementStatus> Achievements::TakeNextNotice() {
    State& s = Loaded();
    if (s.notices.empty()) return std::nullopt;
    // Copied, because pop_front() destroys the string that front() refers to.
    const std::string id = s.notices.front();
    s.notices.pop_front();
    return StatusOf(Catalog().get(), id, s);
}

// Clearing the path makes the next Loaded() read again. Notices not yet taken, and changes that
// never reached the file, are dropped with the old state.
void Achievements::Forget() { S() = State(); }

}  // namespace pel
