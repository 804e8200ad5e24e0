// Sanitizer builds only: once Mesa's GL driver is loaded, the leak checker at exit cannot stop the
// driver's worker threads reliably (it sometimes crashes while suspending them), and the driver keeps
// allocations alive until the process dies. Processes that never loaded the driver keep the full check.
#include <cstring>
#include <fstream>
#include <string>

extern "C" int __lsan_is_turned_off() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("_dri.so") != std::string::npos || line.find("libgallium") != std::string::npos) return 1;
    return 0;
}
