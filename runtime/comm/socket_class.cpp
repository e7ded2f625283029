// The Socket class: Address and Port, the connection object behind the
// control, and the entry points of its methods and properties, for
// compiled code and plug-ins.
#include <cstdint>
#include <string>

#include "comm/socket_connection.h"
#include "core/class_descriptor.h"
#include "core/events.h"
#include "core/exceptions.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

namespace qx::comm {
namespace {

// Fields after the object header.
constexpr int32_t kAddressField = 24;     // String
// Port is kept as 16 bits, so the setters and socketDirectConnect truncate larger integers: 70000
// is stored as 4464.
constexpr int32_t kPortField = 28;        // 16 bits
constexpr int32_t kConnectionField = 32;  // Connection*

// The rows must stay in SocketEvent's order (Connected, Error, DataAvailable, SendComplete),
// because raiseEvent indexes this table by that enum's value.
QxEventRow gEvents[] = {
    {0, "Connected", "", "", 1001, nullptr},
    {0, "Error", "", "", 1002, nullptr},
    {0, "DataAvailable", "", "", 1003, nullptr},
    {0, "SendComplete", "", "", 1004, nullptr},
};

// Returns a reference into the object so that callers can replace the Connection pointer in place,
// as socketClose and destroySocket do.
Connection*& connectionOf(QxObject* o) { return qx::objects::field<Connection*>(o, kConnectionField); }

uint16_t& portOf(QxObject* o) { return qx::objects::field<uint16_t>(o, kPortField); }

// Raises NilObjectException for a nil control and otherwise passes it through, so entry points can
// wrap the argument inline.
QxObject* checked(QxObject* o) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  return o;
}

QxString* toString(const std::string& bytes) {
  return qx::strings::make(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string fromString(const QxString* s) { return std::string(qx::strings::text(s), qx::strings::length(s)); }

// Each control gets its connection when it is created, so the entry points can use connectionOf
// without checking for null.
void createSocket(QxObject* o, QxClass*) { connectionOf(o) = open(o); }

// discard closes the socket and detaches the owner; the Connection itself is freed only when no
// service call still holds it. The Address String is unlocked and cleared here because the object
// owns that reference.
void destroySocket(QxObject* o, QxClass*) {
  discard(connectionOf(o));
  connectionOf(o) = nullptr;
  RuntimeUnlockString(qx::objects::field<QxString*>(o, kAddressField));
  qx::objects::field<QxString*>(o, kAddressField) = nullptr;
}

}  // namespace

// Goes through the declaration of the row at the enum's index; see the ordering rule on gEvents.
void raiseEvent(QxObject* owner, SocketEvent e) {
  qx::events::raise(owner, gEvents[static_cast<int>(e)].declaration, 0);
}

}  // namespace qx::comm

using qx::comm::checked;
using qx::comm::connectionOf;

extern "C" {

// The Address String is copied into a std::string on each call. Connect reports failures (bad
// host, no socket, refused) through the Error event and LastErrorCode, not by raising an
// exception.
void SocketConnect(QxObject* o) {
  checked(o);
  qx::comm::connect(connectionOf(o), qx::comm::fromString(qx::objects::field<QxString*>(o, qx::comm::kAddressField)),
                    qx::comm::portOf(o));
}

// Plug-ins connect to an address and port of their own.
void socketDirectConnect(QxObject* o, QxString* address, int32_t port) {
  // Uses the given address and port without storing them in the Address and Port fields; the port
  // is truncated to 16 bits.
  qx::comm::connect(connectionOf(checked(o)), qx::comm::fromString(address), static_cast<uint16_t>(port));
}

// Port 0 listens on a port that the system picks; Port then reads it.
void SocketListen(QxObject* o) { qx::comm::listen(connectionOf(checked(o)), &qx::comm::portOf(o)); }

// The old connection goes; the control gets a fresh one.
void socketClose(QxObject* o) {
  // Replacing the connection rather than reusing it means deliveries already deferred for the old
  // one find its owner null and raise nothing on this control.
  checked(o);
  qx::comm::discard(connectionOf(o));
  connectionOf(o) = qx::comm::open(o);
}

// The queue takes its own reference to data, so the caller keeps ownership of its String.
void SocketWrite(QxObject* o, QxString* data) { qx::comm::write(connectionOf(checked(o)), data); }

// The caller owns the returned String; a count below 1 takes nothing.
QxString* socketRead(QxObject* o, int32_t count) {
  return qx::comm::read(connectionOf(checked(o)), count);
}

QxString* SocketReadAll(QxObject* o) { return qx::comm::readAll(connectionOf(checked(o))); }

// Peeks at all waiting bytes without consuming them; the integer argument is ignored.
QxString* socketLookahead(QxObject* o, int32_t) { return connectionOf(checked(o))->input.peek(); }

void socketPoll(QxObject* o) { qx::comm::poll(connectionOf(checked(o))); }

// Read-and-clear: the bits accumulate until this call. Connected plus received data returns 1|4 =
// 5, and the next call returns 0 unless something new happened.
int32_t socketGetEvents(QxObject* o) {
  qx::comm::Connection* c = connectionOf(checked(o));
  uint32_t bits = c->eventBits;
  c->eventBits = 0;
  return static_cast<int32_t>(bits);
}

// A fresh connection from socketClose starts at 0; start() leaves the previous code in place until
// another error replaces it.
int32_t socketLastErrorCode(QxObject* o, int32_t) { return connectionOf(checked(o))->lastError; }

// Returns "" when there is no open socket.
QxString* socketLocalAddressGetter(QxObject* o, int32_t) {
  return qx::comm::toString(qx::comm::localAddress(connectionOf(checked(o))));
}

// Set only when Listen accepts a client; a new Connect or Listen empties it.
QxString* socketRemoteAddressGetter(QxObject* o, int32_t) {
  return qx::comm::toString(connectionOf(checked(o))->remoteAddress);
}

int32_t socketPortGetter(QxObject* o, int32_t) { return qx::comm::portOf(checked(o)); }
void socketPortSetter(QxObject* o, int32_t, int32_t port) { qx::comm::portOf(checked(o)) = static_cast<uint16_t>(port); }

// There is no dial-up connection to control: nothing happens, and its
// status is always 0.
void socketPPPConnect(QxObject*) {}
void socketPPPDisconnect(QxObject*) {}
int32_t socketPPPStatus(QxObject*) { return 0; }

// The plug-in entry points forward to the control's own; Lookahead passes a dummy 0 for its unused
// argument.
QxString* pluginSocketRead(QxObject* o, int32_t count) { return socketRead(o, count); }
QxString* pluginSocketReadAll(QxObject* o) { return SocketReadAll(o); }
QxString* pluginSocketLookahead(QxObject* o) { return socketLookahead(o, 0); }

}  // extern "C"

namespace qx::comm {
namespace {

// The property and method rows store their accessors as untyped pointers.
#define ACC(f) reinterpret_cast<void*>(f)
// Only Address uses the generic String accessors, which read and write the object at
// kAddressField; the other rows compute their values, so their offsets are 0.
const QxPropertyRow kProperties[] = {
    {0, "Address", "String", ACC(stringGetter), ACC(stringSetter), kAddressField},
    {0, "Port", "Integer", ACC(socketPortGetter), ACC(socketPortSetter), 0},
    {0, "LocalAddress", "String", ACC(socketLocalAddressGetter), nullptr, 0},
    {0, "RemoteAddress", "String", ACC(socketRemoteAddressGetter), nullptr, 0},
    {0, "LastErrorCode", "Integer", ACC(socketLastErrorCode), nullptr, 0},
    {0, "Lookahead", "String", ACC(socketLookahead), nullptr, 0},
};

const QxParamRecord kOneParam = {0, 0, {}};

// Write and Read take the single parameter described by kOneParam; the other methods take none.
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("Connect", ACC(SocketConnect)),
    qx::classes::methodRow("Listen", ACC(SocketListen)),
    qx::classes::methodRow("Close", ACC(socketClose)),
    qx::classes::methodRow("Write", ACC(SocketWrite), &kOneParam, 1),
    qx::classes::methodRow("Read", ACC(socketRead), &kOneParam, 1),
    qx::classes::methodRow("ReadAll", ACC(SocketReadAll)),
    qx::classes::methodRow("Poll", ACC(socketPoll)),
};
#undef ACC

}  // namespace
}  // namespace qx::comm

// Ties the create and destroy hooks to the property, method and event tables.
extern const QxClassBehaviour qxClass_Socket = {
    qx::comm::createSocket, qx::comm::destroySocket, QX_ROWS(qx::comm::kProperties), QX_ROWS(qx::comm::kMethods),
    QX_ROWS(qx::comm::gEvents), nullptr, 0,
};
