/*
 * The constructor opens the listener and starts one thread, which accepts and answers one
 * connection at a time until the destructor stops and joins it. Tests check ok() first and then
 * build their addresses with Url(). Only stop_ is written by one thread while the other may be
 * reading it, so it is the only atomic member.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the web request tests, so they need no network.
// Routes:
//   /hello    200 "hello world"        /missing  404 "not here"
//   /to-file  302 to file:///etc/hostname
//   /loop     302 to /loop (forever)   /silent   accepts and never answers
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tiptoe_test {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, and getsockname then reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 16) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
    // Started last, so the thread sees listener_ and port_ already set.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    // The join comes before the closing, since the thread uses listener_ and held_ until it
    // returns.
    thread_.join();
    for (int fd : held_) close(fd);
    close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool ok() const { return port_ != 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 20 ms limit bounds how long the loop takes to notice stop_.
      if (poll(&p, 1, 20) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client >= 0) Answer(client);
    }
  }

  void Answer(int client) {
    std::string request;
    char buffer[1024];
    // A request can arrive in pieces, so reading goes on to the blank line that ends its headers,
    // or until the client is quiet for 2 s.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    // The path lies between the first two spaces: in "GET /hello HTTP/1.1" it starts at 4 and runs
    // for 10 - 4 = 6 characters. With no space at all, npos + 1 wraps to 0, the whole text counts
    // as the path and the answer is 404.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    if (path == "/silent") {
      held_.push_back(client);  // the connection stays open, unanswered
      return;
    }
    std::string reply;
    if (path == "/hello")
      reply = Reply("200 OK", "hello world");
    else if (path == "/to-file")
      reply = Reply("302 Found", "", "Location: file:///etc/hostname\r\n");
    else if (path == "/loop")
      reply = Reply("302 Found", "", "Location: /loop\r\n");
    else
      reply = Reply("404 Not Found", "not here");
    ssize_t sent = write(client, reply.data(), reply.size());
    (void)sent;
    close(client);
  }

  // Extra headers must each end in a line break of their own, because the blank line before the
  // body follows them directly.
  static std::string Reply(const std::string& status, const std::string& body, const std::string& headers = "") {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace tiptoe_test
