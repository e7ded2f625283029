// Benchmark: 16 MB over loopback between two Socket controls of a compiled
// program (the runtime's connections served by its event loop), against a
// plain C++ send/recv loop over a loopback TCP connection, both in this
// run; and the cost of starting a thread and seeing it end, the runtime's
// (as Thread.Run starts one) against pthread_create and pthread_join.
// The compiled program shows a hidden window, so it needs an X display
// (scripts/run-benchmarks provides one).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_clock.h"
#include "compiled_program.h"
#include "platform/native_threads.h"

namespace {

constexpr int kDoublings = 20;  // 16 bytes doubled 20 times: 16 MB
constexpr size_t kTotal = size_t(16) << kDoublings;
constexpr int kRounds = 5;

// The server counts what arrives and traces the microseconds from the
// client's connection to the last byte; the transfer is made ROUNDS times
// in one run, each over a new connection, as the plain loop makes it in
// one process (the first transfer of a process pays for the system's
// socket memory, which is not what is measured).
const char kProgram[] = R"(Class Sink Inherits Socket
  Dim Got As Integer
  Event DataAvailable()
    Got = Got + Len(ReadAll)
    If Got >= Total Then
      Trace Format(Microseconds - Started, "0")
      Got = 0
      Rounds = Rounds + 1
      If Rounds >= ROUNDS Then
        Quit
      Else
        StartRound
      End If
    End If
  End Event
End Class
Class Source Inherits Socket
  Event Connected()
    Started = Microseconds
    Write Payload
  End Event
End Class
Module Net
  Dim Payload As String
  Dim Total As Integer
  Dim Rounds As Integer
  Dim Started As Double
  Dim Server As Sink
  Dim Client As Source
  Sub StartRound()
    Server.Close
    Client.Close
    Server.Port = 0
    Server.Listen
    Client.Address = "127.0.0.1"
    Client.Port = Server.Port
    Client.Connect
  End Sub
End Module
Window Hidden
  Visible = False
  Event Open()
    Payload = "0123456789abcdef"
    Dim i As Integer
    For i = 1 To DOUBLINGS
      Payload = Payload + Payload
    Next
    Total = Len(Payload)
    Server = New Sink
    Client = New Source
    StartRound
  End Event
End Window
)";

std::string program() {
  std::string s = kProgram;
  s.replace(s.find("DOUBLINGS"), 9, std::to_string(kDoublings));
  s.replace(s.find("ROUNDS"), 6, std::to_string(kRounds));
  return s;
}

// ---- the plain loop ----

struct Sender {
  int fd;
  const std::string* bytes;
};

void* sendAll(void* p) {
  auto* s = static_cast<Sender*>(p);
  size_t sent = 0;
  while (sent < s->bytes->size()) {
    ssize_t n = send(s->fd, s->bytes->data() + sent, s->bytes->size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(s->fd);
  return nullptr;
}

// Listens on a loopback port, connects to it, sends from a thread and
// receives on this one until the sender closes. Returns the bytes received.
size_t plainTransfer(const std::string& payload) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int server = accept(listener, nullptr, nullptr);
  close(listener);
  Sender s{client, &payload};
  pthread_t t;
  pthread_create(&t, nullptr, sendAll, &s);
  static char buffer[65536];
  size_t got = 0;
  for (ssize_t n; (n = recv(server, buffer, sizeof buffer, 0)) > 0;) got += static_cast<size_t>(n);
  pthread_join(t, nullptr);
  close(server);
  return got;
}

void benchTransfer() {
  char tmpl[] = "/tmp/qx-bench-socket-XXXXXX";
  if (!mkdtemp(tmpl) || !qxbench::buildProgram(tmpl, program())) {
    std::fprintf(stderr, "socket_throughput: qxc build failed\n");
    std::exit(1);
  }
  std::string dir = tmpl;
  std::string payload(kTotal, 'x');
  double ours = 1e30, plain = 1e30, oursFirst = 0, plainFirst = 0;
  qxbench::runProgram(dir);
  std::vector<std::string> times = qxbench::traces(dir);
  if (times.size() != kRounds) {
    std::fprintf(stderr, "socket_throughput: the compiled program reported %zu of %d times (is there an X display?)\n",
                 times.size(), kRounds);
    std::exit(1);
  }
  for (const std::string& t : times) ours = std::min(ours, std::atof(t.c_str()) * 1e-6);
  oursFirst = std::atof(times[0].c_str()) * 1e-6;
  for (int i = 0; i < kRounds; i++) {
    double t0 = qxbench::now();
    size_t got = plainTransfer(payload);
    double t = qxbench::now() - t0;
    if (got != kTotal) {
      std::fprintf(stderr, "socket_throughput: the plain loop received %zu of %zu bytes\n", got, kTotal);
      std::exit(1);
    }
    plain = std::min(plain, t);
    if (i == 0) plainFirst = t;
  }
  qxbench::report("Sockets: 16 MB over loopback, compiled program", ours, plain, "send/recv loop");
  std::printf("  -> %.1f MB/s through Socket controls, %.1f MB/s plain\n", kTotal / ours / 1e6, kTotal / plain / 1e6);
  std::printf("  -> first transfer of each process: %.3f ms through Socket controls, %.3f ms plain\n", oursFirst * 1e3,
              plainFirst * 1e3);
  qxbench::run("rm -rf " + dir);
}

// ---- threads ----

constexpr int kThreads = 200;
std::atomic<int> gFinished{0};

void finish(void*) {
  gFinished.fetch_add(1);
  gFinished.notify_one();
}
void* nothing(void*) { return nullptr; }

void benchThreads() {
  double ours, plain;
  qxbench::bestPair(
      3,
      [] {
        for (int i = 0; i < kThreads; i++) {
          gFinished = 0;
          qx::platform::startThread(finish, nullptr);
          gFinished.wait(0);  // sleeps, as pthread_join does
        }
      },
      [] {
        for (int i = 0; i < kThreads; i++) {
          pthread_t t;
          pthread_create(&t, nullptr, nothing, nullptr);
          pthread_join(t, nullptr);
        }
      },
      ours, plain);
  qxbench::report("Threads: 200 started and seen to end, one at a time", ours, plain, "create+join");
  std::printf("  -> %.1f us per runtime thread, %.1f us per pthread create+join\n", ours * 1e6 / kThreads,
              plain * 1e6 / kThreads);
}

}  // namespace

int main() {
  benchTransfer();
  benchThreads();
  return 0;
}
