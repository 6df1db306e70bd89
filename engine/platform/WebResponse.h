#pragma once
// What a web request asks for and what it gets back.
#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

struct WebRequestOptions {
  // The whole transfer, connection included, must end within this time.
  std::chrono::milliseconds timeout{30000};
  std::chrono::milliseconds connectTimeout{10000};
  // Redirects followed before giving up (http and https targets only).
  int maxRedirects = 5;
  // When set, the body is written to this file instead of memory. The file is replaced only
  // by a complete, successful download; a failed one leaves any earlier file as it was.
  std::string destinationFile;
  // Bodies larger than this end the transfer with an error.
  size_t maxBytes = size_t{256} << 20;
};

struct WebResponse {
  // The HTTP status; 0 for file:// addresses and when no answer came.
  long status = 0;
  // The body, for requests kept in memory (also the error page of an HTTP error).
  std::string bytes;
  // Empty on success; otherwise what went wrong, readable by a person.
  std::string error;
  // The transfer itself failed: bad or refused address, time-out, missing file, aborted.
  bool networkError = false;

  bool IsHttpError() const { return status >= 400; }
  bool Succeeded() const { return !networkError && !IsHttpError(); }
};

}  // namespace engine
