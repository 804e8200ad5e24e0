// pellimor_save_churn: saves the world map's progress over and over, one generation after the other,
// until it is killed (or has saved --count generations). After each save returns it prints the
// generation it saved, so a test that kills it knows which document was whole and which was being
// written. Used by the save-crash test; it runs the game's own world map and save code.
//
//   pellimor_save_churn --data-dir DIR [--assets DIR] [--start N] [--count N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/assets.h"
#include "core/log.h"
#include "core/storage.h"
#include "diagnostics/save_churn.h"

int main(int argc, char** argv) {
    std::string dataDir, assets;
    unsigned long start = 1, count = 1000000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--data-dir") dataDir = argv[i + 1];
        else if (a == "--assets") assets = argv[i + 1];
        else if (a == "--start") start = std::strtoul(argv[i + 1], nullptr, 10);
        else if (a == "--count") count = std::strtoul(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "pellimor_save_churn: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (dataDir.empty()) {
        std::fprintf(stderr, "usage: pellimor_save_churn --data-dir DIR [--assets DIR] [--start N] [--count N]\n");
        return 2;
    }
    pel::Log::SetConsoleEnabled(false);
    pel::Assets::Get().SetRoot(assets.empty() ? pel::Assets::FindDefaultRoot(argv[0]) : assets);
    pel::Storage::SetDataDirectory(dataDir);
    pel::Storage::EnsureDirectory(dataDir);
    pel::WorldMapProgress map;
    std::string error;
    if (!map.Open(error)) {
        std::fprintf(stderr, "pellimor_save_churn: %s\n", error.c_str());
        return 1;
    }
    std::printf("ready %lu\n", start);
    std::fflush(stdout);
    for (unsigned long g = start; g < start + count; ++g) {
        map.SetGeneration(uint32_t(g % map.GenerationCount()));
        if (!map.Save()) {
            std::fprintf(stderr, "pellimor_save_churn: save %lu failed\n", g);
            return 1;
        }
        std::printf("%lu\n", g);
        std::fflush(stdout);
    }
    return 0;
}
