#include "engine/core/log.h"

int main() {
    engine::Log::Info("Marlow");
    return 0;
}
