#include "app/app.h"

#include <cstdio>

namespace pel {
int RunApp(int, char**) {
    std::puts("pellimor");
    return 0;
}
}  // namespace pel
