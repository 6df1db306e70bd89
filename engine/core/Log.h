#pragma once
// Engine log, switched on or off as a whole. Errors always reach stderr: they report broken data.
#include <fmt/format.h>

#include <string>

namespace engine::Log {

void SetEnabled(bool enabled);
bool Enabled();
void Write(const char* level, const std::string& message);
void ErrorLine(const std::string& message);

template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
  if (Enabled()) Write("info", fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warning(fmt::format_string<A...> f, A&&... a) {
  if (Enabled()) Write("warning", fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
  ErrorLine(fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine::Log
