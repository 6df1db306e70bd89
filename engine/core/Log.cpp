/*
 * Prints tagged lines to stderr; the flag is only stored here and tested by the Info and Warning
 * templates, so Write itself prints regardless.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine::Log {

namespace {
bool g_enabled = true;
}

void SetEnabled(bool enabled) { g_enabled = enabled; }
bool Enabled() { return g_enabled; }
void Write(const char* level, const std::string& message) { std::fprintf(stderr, "[%s] %s\n", level, message.c_str()); }
void ErrorLine(const std::string& message) { std::fprintf(stderr, "[error] %s\n", message.c_str()); }

}  // namespace engine::Log
