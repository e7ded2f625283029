// TCP connections: connecting with a time-out, listening for one client,
// receiving into the input buffer, sending the queued output, and the
// events raised from the event loop.
//
// An error closes the socket but keeps the bytes already received: the
// peer's last data, and its end of stream, reach the application before
// the connection is gone (Error, then DataAvailable).
#include "comm/socket_connection.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/native_sockets.h"
#include "platform/native_ui.h"
#include "ui/event_boundary.h"
#include "ui/idle_work.h"

namespace qx::comm {
namespace {

constexpr uint32_t kConnectTimeoutMs = 30000;
constexpr int32_t kReceiveLeast = 4 * 1024;            // asked for when the system says none wait
// A pass takes at most this much, so that other work gets its turn and the
// record handed to the program stays below the size from which the C library
// maps fresh memory for each allocation (512 KB here): the record the
// program frees after reading is then reused for the next pass.
constexpr int32_t kReceiveCapPerPass = 448 * 1024;

std::vector<Connection*> gConnections;

void hold(Connection* c) { c->holds++; }

void letGo(Connection* c) {
  if (--c->holds == 0 && !c->owner) delete c;
}

std::string systemErrorText(int32_t error) {
  if (error == 10065) return "Server unreachable.\r\n\r\nPlease check your connection to the Internet.";
  char text[40];
  std::snprintf(text, sizeof text, "Winsock error %d", error);
  return text;
}

void service(Connection* c);

void readyAction(void* data) { service(static_cast<Connection*>(data)); }

// Readability is watched while the socket is open, writability while a
// connection is being made or output waits.
void updateWatches(Connection* c) {
  if (c->socket < 0) return;
  qx::ui::watchDescriptor(c->socket, readyAction, c);
  if (c->connecting || (c->ready && !c->output.empty())) qx::ui::watchDescriptorWritable(c->socket, readyAction, c);
  else qx::ui::unwatchDescriptorWritable(c->socket);
}

void closeSocket(Connection* c) {
  if (c->socket >= 0) {
    qx::ui::unwatchDescriptor(c->socket);
    qx::ui::unwatchDescriptorWritable(c->socket);
    qx::platform::socketClose(c->socket);
  }
  c->socket = -1;
  c->listening = c->connecting = c->ready = false;
  c->timing = false;
  c->output.clear();
}

void deliverScheduled(void* data);

// Events are raised at the next idle step after a flag was set outside the
// service of a notification (a Write, a failed Connect).
void schedule(Connection* c) {
  if (c->scheduled) return;
  c->scheduled = true;
  hold(c);
  qx::ui::deferAction(deliverScheduled, c);
}

void raiseError(Connection* c, int32_t code, std::string text) {
  c->lastError = code;
  c->errorText = std::move(text);
  c->error = true;
  closeSocket(c);
  schedule(c);
}

// Takes what the system has received, up to a cap per pass, straight into
// the received-bytes record; the peer's end of stream is error 102 after its
// last bytes.
void receive(Connection* c) {
  if (c->socket < 0 || !c->ready) return;
  int32_t taken = 0;
  while (taken < kReceiveCapPerPass) {
    int32_t want = std::min(std::max(qx::platform::socketBytesWaiting(c->socket), kReceiveLeast), kReceiveCapPerPass - taken);
    int32_t n = qx::platform::socketReceive(c->socket, c->input.room(want), want);
    if (n > 0) {
      c->input.commit(n);
      c->dataAvailable = true;
      c->eventBits |= kBitData;
      taken += n;
      continue;
    }
    if (n == 0) raiseError(c, kClosed, "Connection closed");
    else if (-n != qx::platform::kSocketWouldBlock) raiseError(c, kReceiveFailed, systemErrorText(-n));
    return;
  }
}

// Sends the queued Strings until the system takes no more.
void flush(Connection* c) {
  if (c->socket < 0 || !c->ready || c->output.empty()) return;
  while (!c->output.empty()) {
    int32_t pending = 0;
    const uint8_t* bytes = c->output.front(&pending);
    int32_t n = qx::platform::socketSend(c->socket, bytes, pending);
    if (n < 0) {
      if (-n != qx::platform::kSocketWouldBlock) raiseError(c, kClosed, systemErrorText(-n));
      return;
    }
    c->output.advance(n);
    if (n < pending) return;
  }
  c->sendComplete = true;
  c->eventBits |= kBitSent;
}

void becomeConnected(Connection* c) {
  c->connecting = false;
  c->timing = false;
  c->ready = c->connected = true;
  c->eventBits |= kBitConnected;
}

// A connection attempt ends when the socket becomes writable (or fails).
void finishConnecting(Connection* c, bool writable) {
  if (!writable) return;
  int32_t error = qx::platform::socketPendingError(c->socket);
  if (error) raiseError(c, kNoServer, systemErrorText(error));
  else becomeConnected(c);
}

// The one client of a Listen: the listening socket is closed and the
// client's socket adopted.
void acceptClient(Connection* c) {
  uint32_t peer = 0;
  int32_t error = 0;
  int client = qx::platform::socketAccept(c->socket, &peer, &error);
  if (client < 0) {
    if (error != qx::platform::kSocketWouldBlock) raiseError(c, kNoServer, "Connection closed");
    return;
  }
  closeSocket(c);
  c->socket = client;
  c->remoteAddress = dotted(peer);
  becomeConnected(c);
}

void deliver(Connection* c) {
  QxObject* o = c->owner;
  if (!o) return;
  qx::ui::atBoundary(o, [c, o] {
    struct Pending {
      bool Connection::*flag;
      SocketEvent event;
    };
    const Pending order[] = {{&Connection::connected, SocketEvent::Connected},
                             {&Connection::error, SocketEvent::Error},
                             {&Connection::dataAvailable, SocketEvent::DataAvailable},
                             {&Connection::sendComplete, SocketEvent::SendComplete}};
    for (const Pending& p : order) {
      if (c->owner != o) return;
      if (!(c->*p.flag)) continue;
      c->*p.flag = false;
      raiseEvent(o, p.event);
    }
  });
}

void deliverScheduled(void* data) {
  auto* c = static_cast<Connection*>(data);
  c->scheduled = false;
  deliver(c);
  letGo(c);
}

void service(Connection* c) {
  hold(c);
  if (c->socket >= 0) {
    qx::platform::SocketReadiness r = qx::platform::socketReadiness(c->socket);
    if (c->connecting) finishConnecting(c, r.writable);
    else if (c->listening && r.readable) acceptClient(c);
    flush(c);
    receive(c);
    updateWatches(c);
  }
  deliver(c);
  letGo(c);
}

// The connect time-outs, checked as a timed service of the event loop.
int32_t checkTimeouts(uint32_t now) {
  int32_t next = -1;
  std::vector<Connection*> timing;
  for (Connection* c : gConnections)
    if (c->timing) timing.push_back(c);
  for (Connection* c : timing) hold(c);
  for (Connection* c : timing) {
    int32_t left = static_cast<int32_t>(c->deadline - now);
    if (c->timing && c->socket >= 0 && left <= 0) raiseError(c, kNoServer, "Server isn't responding");
    else if (c->timing && (next < 0 || left < next)) next = left;
  }
  for (Connection* c : timing) letGo(c);
  return next;
}

// Clears the state of an earlier connection; false (with error 100) when
// no socket can be opened.
bool start(Connection* c) {
  closeSocket(c);
  c->connected = c->error = c->dataAvailable = c->sendComplete = false;
  c->eventBits = 0;
  c->input.clear();
  c->remoteAddress.clear();
  c->socket = qx::platform::socketOpen();
  if (c->socket >= 0) return true;
  raiseError(c, kNoSocket, "Unable to open socket");
  return false;
}

}  // namespace

std::string dotted(uint32_t a) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
  return text;
}

Connection* open(QxObject* owner) {
  auto* c = new Connection;
  c->owner = owner;
  gConnections.push_back(c);
  return c;
}

void discard(Connection* c) {
  if (!c) return;
  closeSocket(c);
  c->owner = nullptr;
  gConnections.erase(std::remove(gConnections.begin(), gConnections.end(), c), gConnections.end());
  hold(c);
  letGo(c);
}

void connect(Connection* c, const std::string& host, uint16_t port) {
  if (!start(c)) return;
  uint32_t address = 0;
  if (!qx::platform::parseDottedAddress(host.c_str(), &address) &&
      !qx::platform::resolveHostName(host.c_str(), &address)) {
    raiseError(c, kNoServer, "Can't locate server");
    return;
  }
  c->connecting = true;
  c->timing = true;
  c->deadline = qx::platform::tickCount() + kConnectTimeoutMs;
  qx::ui::addTimedService(checkTimeouts);
  int32_t error = qx::platform::socketConnect(c->socket, address, port);
  if (error) {
    raiseError(c, kNoServer, systemErrorText(error));
    return;
  }
  updateWatches(c);
}

void listen(Connection* c, uint16_t* port) {
  if (!start(c)) return;
  int32_t error = qx::platform::socketBind(c->socket, *port);
  if (!error) error = qx::platform::socketListen(c->socket, 1);
  if (error) {
    raiseError(c, kNoServer, systemErrorText(error));
    return;
  }
  uint32_t address = 0;
  qx::platform::socketLocalAddress(c->socket, &address, port);
  c->listening = true;
  updateWatches(c);
}

void write(Connection* c, QxString* bytes) {
  c->output.push(bytes);
  bool wasComplete = c->sendComplete;
  flush(c);
  updateWatches(c);
  if (c->error || (c->sendComplete && !wasComplete)) schedule(c);
}

QxString* read(Connection* c, int32_t count) { return c->input.take(count); }

QxString* readAll(Connection* c) { return c->input.takeAll(); }

void poll(Connection* c) { service(c); }

std::string localAddress(const Connection* c) {
  uint32_t address = 0;
  uint16_t port = 0;
  return qx::platform::socketLocalAddress(c->socket, &address, &port) ? dotted(address) : std::string();
}

}  // namespace qx::comm
