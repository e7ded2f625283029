// IPv4 stream sockets over the POSIX socket calls.
#include "platform/native_sockets.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace qx::platform {
namespace {

// The classic socket library's number for a system error.
int32_t classicError(int e) {
  // Maps errno values to the classic library's numbers; ESHUTDOWN and EPIPE share one, and any
  // value not listed becomes 10000 plus the system number, so errno 5 gives 10005.
  switch (e) {
    case EWOULDBLOCK: return kSocketWouldBlock;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EMSGSIZE: return 10040;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case EPIPE: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case EMFILE: return 10024;
    case EACCES: return 10013;
    case EINVAL: return 10022;
    default: return 10000 + e;
  }
}

// The address and port arrive in host order and go into network byte order: 0x7F000001 becomes
// 127.0.0.1.
sockaddr_in socketAddress(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}

void makeNonBlocking(int s) {
  // O_NONBLOCK is added to the existing status flags, while F_SETFD sets FD_CLOEXEC as the whole
  // of the descriptor flags.
  fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
  fcntl(s, F_SETFD, FD_CLOEXEC);
}

}  // namespace

int socketOpen() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s >= 0) makeNonBlocking(s);
  return s;
}

void socketClose(int s) {
  if (s >= 0) close(s);
}

int32_t socketConnect(int s, uint32_t address, uint16_t port) {
  sockaddr_in a = socketAddress(address, port);
  // A non-blocking connect normally fails with EINPROGRESS; that counts as under way, and the
  // outcome is read later through socketPendingError.
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 || errno == EINPROGRESS) return 0;
  return classicError(errno);
}

int32_t socketPendingError(int s) {
  int e = 0;
  socklen_t n = sizeof e;
  // SO_ERROR yields the error the attempt ended with; only a failure of getsockopt itself is
  // reported through errno.
  if (getsockopt(s, SOL_SOCKET, SO_ERROR, &e, &n) != 0) return classicError(errno);
  return e ? classicError(e) : 0;
}

int32_t socketBind(int s, uint16_t port) {
  int on = 1;
  // SO_REUSEADDR lets a port be bound again while old connections on it are still winding down; a
  // failure to set it is ignored.
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = socketAddress(INADDR_ANY, port);
  return bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : classicError(errno);
}

int32_t socketListen(int s, int backlog) { return listen(s, backlog) == 0 ? 0 : classicError(errno); }

int socketAccept(int s, uint32_t* peer, int32_t* error) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  // On a non-blocking listener with no client waiting, this fails with EWOULDBLOCK, which is
  // reported as kSocketWouldBlock.
  int c = accept(s, reinterpret_cast<sockaddr*>(&a), &n);
  if (c < 0) {
    *error = classicError(errno);
    return -1;
  }
  // On Linux an accepted socket does not take O_NONBLOCK from the listener, so it is set here.
  makeNonBlocking(c);
  *peer = ntohl(a.sin_addr.s_addr);
  return c;
}

int32_t socketSend(int s, const void* bytes, int32_t n) {
  // MSG_NOSIGNAL turns a send to a closed peer into EPIPE instead of SIGPIPE; errors come back
  // negated, so a full buffer gives -10035.
  ssize_t r = send(s, bytes, static_cast<size_t>(n), MSG_NOSIGNAL);
  return r >= 0 ? static_cast<int32_t>(r) : -classicError(errno);
}

int32_t socketReceive(int s, void* bytes, int32_t n) {
  ssize_t r = recv(s, bytes, static_cast<size_t>(n), 0);
  // A result of 0 is the peer's end of stream, which differs from -kSocketWouldBlock when no data
  // has arrived yet.
  return r >= 0 ? static_cast<int32_t>(r) : -classicError(errno);
}

int32_t socketBytesWaiting(int s) {
  int n = 0;
  // FIONREAD counts the bytes queued for reading; a failing ioctl reads as 0.
  return ioctl(s, FIONREAD, &n) == 0 ? n : 0;
}

SocketReadiness socketReadiness(int s) {
  // A timeout of 0 polls without waiting; no event, or a failing poll, gives neither readable nor
  // writable.
  pollfd p{s, POLLIN | POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0) return {false, false};
  // An error or hang-up marks the socket both readable and writable, so a caller waiting on either
  // one wakes and meets the error on its next call.
  bool failed = p.revents & (POLLERR | POLLHUP);
  return {(p.revents & POLLIN) || failed, (p.revents & POLLOUT) || failed};
}

bool socketLocalAddress(int s, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  if (s < 0 || getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) return false;
  *address = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  return true;
}

bool parseDottedAddress(const char* text, uint32_t* address) {
  in_addr a{};
  // inet_pton takes only the full four-part dotted form, so "127.1" or a host name returns false.
  if (inet_pton(AF_INET, text, &a) != 1) return false;
  *address = ntohl(a.s_addr);
  return true;
}

bool resolveHostName(const char* name, uint32_t* address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // An empty name fails without calling getaddrinfo; only the first result is used, turned into
  // host order.
  if (!*name || getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return false;
  *address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

}  // namespace qx::platform
