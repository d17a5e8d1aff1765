#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A small HTTP/1.1 server for tests, on 127.0.0.1 only, at a port the system picks. It answers
// each request with the handler's response (200 and an empty body by default) and keeps what it
// received. Bounded: requests over `maxRequestBytes` get 413, at most `maxRequests` are served,
// and it stops by itself after `lifetime`, so a test that forgets it cannot hang the suite.
// One connection at a time; each answer closes its connection.
//
//   LocalHttpServer server;                      // or LocalHttpServer server(handler);
//   client.Send({"POST", server.Url("/collect"), {}, body});
//   server.WaitForRequests(1);
//   server.Requests()[0].body
class LocalHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;                            // with the query, as sent
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
  };
  struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
  };
  using Handler = std::function<Response(const Request&)>;
  struct Options {
    std::size_t maxRequestBytes = 1u << 20;
    std::size_t maxRequests = 1000;
    std::chrono::milliseconds lifetime{30000};
  };

  explicit LocalHttpServer(Handler handler = {});
  LocalHttpServer(Handler handler, Options options);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "/") const;
  // Stops listening; later connections are refused (a collector that is down).
  void Stop();
  // A copy of the requests served so far.
  std::vector<Request> Requests() const;
  // Waits for at least `count` requests; false on timeout.
  bool WaitForRequests(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
  // A free loopback port with nothing listening on it (for "connection refused" cases).
  static int UnusedPort();

 private:
  void Loop();
  void Serve(int client);

  Handler handler_;
  Options options_;
  int listenFd_ = -1;
  int port_ = 0;
  bool stop_ = false;
  mutable std::mutex mutex_;
  mutable std::condition_variable served_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace testing_support
