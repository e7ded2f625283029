// IPv4 stream sockets for the runtime's Socket class, always non-blocking.
// Addresses are 32-bit numbers with the first byte of the dotted form
// highest. Errors are given as the classic socket library's numbers
// (10035 would block, 10060 timed out, 10061 refused, 10065 host
// unreachable, ...), which the runtime's error texts show.
#pragma once
#include <cstdint>

namespace qx::platform {

constexpr int32_t kSocketWouldBlock = 10035;

// A new non-blocking TCP socket, or -1.
int socketOpen();
void socketClose(int s);

// Starts connecting: 0 when under way or done, else the error number.
int32_t socketConnect(int s, uint32_t address, uint16_t port);
// The error that ended a connection attempt (0: connected).
int32_t socketPendingError(int s);
// Binds to any local address on the port (0: a port the system picks),
// then listens; 0 or the error number.
int32_t socketBind(int s, uint16_t port);
int32_t socketListen(int s, int backlog);
// An accepted connection (non-blocking) and its peer's address, or -1 with
// *error set.
int socketAccept(int s, uint32_t* peer, int32_t* error);

// Bytes sent, or minus the error number (kSocketWouldBlock when the system
// takes nothing now). A closed peer raises no signal.
int32_t socketSend(int s, const void* bytes, int32_t n);
// Bytes received, 0 at the peer's end of stream, or minus the error number.
int32_t socketReceive(int s, void* bytes, int32_t n);
// Bytes waiting to be received.
int32_t socketBytesWaiting(int s);
// What the socket is ready for now, without waiting: readable (data, a
// client to accept, or the peer's end), writable (connected with room).
struct SocketReadiness {
  bool readable, writable;
};
SocketReadiness socketReadiness(int s);

// The local end's address and port; false when the socket has none.
bool socketLocalAddress(int s, uint32_t* address, uint16_t* port);

// A dotted address ("127.0.0.1"); false for anything else.
bool parseDottedAddress(const char* text, uint32_t* address);
// The first IPv4 address of a host name; false when it does not resolve.
bool resolveHostName(const char* name, uint32_t* address);

}  // namespace qx::platform
