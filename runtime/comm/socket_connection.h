// One TCP connection of a Socket control: its socket, the bytes received and
// not yet read, the bytes queued and not yet sent, the flags of the events
// waiting to be raised and the 30-second connect time-out. Connections are
// served from the event loop's descriptor watches; their events are raised
// there, in the order Connected, Error, DataAvailable, SendComplete.
#pragma once
#include <cstdint>
#include <string>

#include "comm/socket_buffers.h"
#include "core/objects.h"

namespace qx::comm {

// Error codes that LastErrorCode shows.
enum SocketError : int32_t {
  kNoSocket = 100,       // no socket could be opened
  kNoServer = 101,       // no such host; connecting, binding, listening or accepting failed; time-out
  kClosed = 102,         // the peer closed the connection; sending failed
  kReceiveFailed = 104,  // receiving failed
};

// Event bits that plug-ins read (socketGetEvents).
enum SocketEventBits : uint32_t { kBitConnected = 1, kBitData = 4, kBitSent = 8 };

struct Connection {
  QxObject* owner = nullptr;  // the Socket control; null once closed by it
  int socket = -1;
  bool listening = false, connecting = false;
  bool ready = false;  // connected and able to send
  // Events waiting to be raised.
  bool connected = false, error = false, dataAvailable = false, sendComplete = false;
  int32_t lastError = 0;
  std::string errorText;  // the text of the last error
  uint32_t eventBits = 0;
  ReceivedBytes input;
  SendQueue output;
  std::string remoteAddress;  // of the accepted client
  uint32_t deadline = 0;      // tick count that ends the connect wait
  bool timing = false;
  int holds = 0;              // calls under way that use the connection
  bool scheduled = false;     // an event delivery is deferred
};

// A new connection of the control, in the process-wide list.
Connection* open(QxObject* owner);
// Closes the socket and takes the connection out of the list; it is freed
// when no call uses it any more.
void discard(Connection* c);

// Connect to host (dotted or a name) and port; Listen on port (0: the
// system picks one, answered through *port) for one client.
void connect(Connection* c, const std::string& host, uint16_t port);
void listen(Connection* c, uint16_t* port);
// Queues the String (borrowed) and sends what the system takes now.
void write(Connection* c, QxString* bytes);
// Takes up to count bytes (none for a count below 1) off the received ones;
// the results are owned by the caller.
QxString* read(Connection* c, int32_t count);
QxString* readAll(Connection* c);
// Sends, receives, then raises the waiting events now.
void poll(Connection* c);
// Dotted address of the local end, or "".
std::string localAddress(const Connection* c);

std::string dotted(uint32_t address);

// The Socket class raises its events (socket_class.cpp).
enum class SocketEvent { Connected, Error, DataAvailable, SendComplete };
void raiseEvent(QxObject* owner, SocketEvent e);

}  // namespace qx::comm
