// The Serial class: one serial port read and written without blocking. The
// bytes that arrive are collected into the receive buffer when the port's
// descriptor becomes readable (and on every Read), and DataAvailable is
// raised from the event loop. The SerialPort class describes the ports.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/serial_settings.h"
#include "core/class_descriptor.h"
#include "core/events.h"
#include "core/exceptions.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "platform/native_serial.h"
#include "ui/event_boundary.h"
#include "ui/idle_work.h"

namespace qx::comm {
namespace {

#pragma pack(push, 1)
// Packed so its layout is the class's 64-byte instance; the property table reaches fields through
// offsetof on this struct, so moving a field changes what a property reads.
struct SerialFields {
  QxObject header;
  uint32_t unused16[2];
  int16_t baud, bits, stop, parity, port;
  uint8_t xon, cts, dtr;
  uint8_t open, dataAvailable;
  uint8_t unused39;
  QxObject* serialPort;  // when set, the port to open instead of Port
  int32_t handle;        // -1 when closed
  QxString* received;    // bytes not yet read
  uint8_t* work;         // read buffer while open
  uint32_t unused56[2];
};
#pragma pack(pop)
static_assert(sizeof(SerialFields) == 64, "the Serial class's instance size");

constexpr int32_t kWorkBytes = 2048;
// Each read asks for at most this many bytes, half of the work buffer.
constexpr int32_t kReadBytes = 1024;
// The cap is checked before each read, so one pass can exceed it: with 262,143 bytes taken, one
// more 1,024-byte read brings the pass to 263,167.
constexpr int32_t kCollectCapPerPass = 256 * 1024;  // a steady stream still lets the loop go on

// The SerialPort object: three names and two speeds.
constexpr int32_t kPortName = 24, kPortInput = 28, kPortOutput = 32, kPortRated = 36, kPortMaximum = 40;

QxEventRow gEvents[] = {{0, "DataAvailable", "", "", 1001, nullptr}};

// portReady checks membership here, so a readiness callback for a Serial already destroyed does
// nothing.
std::vector<QxObject*> gSerials;  // every Serial control

SerialFields* F(QxObject* o) { return reinterpret_cast<SerialFields*>(o); }

QxObject* checked(QxObject* o) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  return o;
}

// "COM1" to "COM4" are the system's first serial devices, unless the
// environment names another device for one (QX_COM1=/dev/pts/3); a name
// that is a path is used as it stands.
std::string devicePath(const std::string& name) {
  // A path returns before any QX_ lookup; every other name is looked up in the environment, not
  // only COM names.
  if (!name.empty() && name[0] == '/') return name;
  if (const char* mapped = std::getenv(("QX_" + name).c_str())) return mapped;
  // Without a mapping, COM3 gives /dev/ttyS2; COM0, or COM with no number, leaves atoi at zero and
  // the name comes back unchanged.
  if (name.size() > 3 && name.compare(0, 3, "COM") == 0) {
    int n = std::atoi(name.c_str() + 3);
    if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
  }
  return name;
}

std::string deviceName(QxObject* o) {
  // A set SerialPort wins and its InputDriverName names the device; otherwise Port is zero-based,
  // so Port 0 gives COM1.
  if (QxObject* p = F(o)->serialPort) {
    QxString* input = qx::objects::field<QxString*>(p, kPortInput);
    return std::string(qx::strings::text(input), qx::strings::length(input));
  }
  return "COM" + std::to_string(F(o)->port + 1);
}

void append(QxObject* o, const uint8_t* bytes, int32_t n) {
  QxString* more = qx::strings::make(bytes, n);
  StringAppendTo(&F(o)->received, more);
  // The temporary string is released once it has been appended.
  RuntimeUnlockString(more);
}

void collect(QxObject* o) {
  SerialFields* f = F(o);
  if (!f->open) return;
  // Drains the descriptor until a read returns zero or less or the pass cap is reached;
  // dataAvailable is set only when bytes arrived.
  for (int32_t taken = 0; taken < kCollectCapPerPass;) {
    int32_t n = qx::platform::serialReadSome(f->handle, f->work, kReadBytes);
    if (n <= 0) return;
    append(o, f->work, n);
    f->dataAvailable = true;
    taken += n;
  }
}

void deliver(QxObject* o) {
  if (!F(o)->dataAvailable) return;
  // Cleared before raising, so bytes collected while the handler runs set it again for the next
  // delivery.
  F(o)->dataAvailable = false;
  qx::ui::atBoundary(o, [o] { qx::events::raise(o, gEvents[0].declaration, 0); });
}

// The port's descriptor became readable: collect, then raise.
void portReady(void* data) {
  auto* o = static_cast<QxObject*>(data);
  if (std::find(gSerials.begin(), gSerials.end(), o) == gSerials.end()) return;
  collect(o);
  deliver(o);
}

QxString* take(QxObject* o, int32_t n) {
  QxString*& buffer = F(o)->received;
  // A zero or negative count, or an empty buffer, returns nil and leaves the buffer as it is;
  // otherwise the old buffer is released and its tail becomes the buffer.
  n = std::min(n, qx::strings::length(buffer));
  if (n <= 0) return nullptr;
  QxString* head = qx::strings::left(buffer, n);
  QxString* rest = qx::strings::tail(buffer, n);
  RuntimeUnlockString(buffer);
  buffer = rest;
  return head;
}

void createSerial(QxObject* o, QxClass*) {
  // -1 marks the port closed until serialOpen stores a descriptor.
  F(o)->handle = -1;
  gSerials.push_back(o);
}

}  // namespace
}  // namespace qx::comm

using qx::comm::F;

extern "C" {

void serialReset(QxObject* o) {
  qx::comm::SerialFields* f = F(qx::comm::checked(o));
  // Settings apply only to an open port; serialOpen calls this right after opening, so properties
  // set beforehand take effect.
  if (!f->open) return;
  qx::comm::SerialSettings s = qx::comm::serialSettingsOf(f->baud, f->bits, f->stop, f->parity);
  qx::platform::serialApply(f->handle, s.bitsPerSecond, s.dataBits, s.parity, s.stopBits);
}

int32_t serialOpen(QxObject* o) {
  qx::comm::SerialFields* f = F(qx::comm::checked(o));
  // Returns 1 when already open and 0 when the device cannot be opened, leaving the object closed.
  if (f->open) return 1;
  int fd = qx::platform::serialOpenDevice(qx::comm::devicePath(qx::comm::deviceName(o)).c_str());
  if (fd < 0) return 0;
  f->handle = fd;
  f->open = 1;
  serialReset(o);
  // Allocated here and freed by serialClose, so the work buffer exists only while the port is
  // open.
  if (!f->work) f->work = new uint8_t[qx::comm::kWorkBytes];
  qx::ui::watchDescriptor(fd, qx::comm::portReady, o);
  return 1;
}

void serialClose(QxObject* o) {
  qx::comm::SerialFields* f = F(qx::comm::checked(o));
  // Buffered bytes and the pending flag are dropped even when the port was never open.
  RuntimeUnlockString(f->received);
  f->received = nullptr;
  f->dataAvailable = 0;
  if (f->handle >= 0) {
    qx::ui::unwatchDescriptor(f->handle);
    qx::platform::serialCloseDevice(f->handle);
  }
  f->handle = -1;
  f->open = 0;
  delete[] f->work;
  f->work = nullptr;
}

int32_t serialWrite(QxObject* o, QxString* data) {
  // Writing opens the port on demand; a failed open or an empty string returns 0 without writing,
  // otherwise the platform write's count is returned.
  if (!serialOpen(o)) return 0;
  int32_t n = qx::strings::length(data);
  return n ? qx::platform::serialWrite(F(o)->handle, qx::strings::text(data), n) : 0;
}

QxString* serialRead(QxObject* o, int32_t count) {
  // Collecting first puts bytes already waiting on the descriptor into what Read returns.
  qx::comm::collect(qx::comm::checked(o));
  return qx::comm::take(o, count);
}

QxString* serialReadAll(QxObject* o) {
  qx::comm::collect(qx::comm::checked(o));
  // Hands over the buffer itself, clearing received and the pending flag; nil when nothing
  // arrived.
  F(o)->dataAvailable = 0;
  QxString* all = F(o)->received;
  F(o)->received = nullptr;
  return all;
}

void serialFlush(QxObject* o) {
  // Collecting first discards input still waiting on the descriptor as well.
  qx::comm::collect(qx::comm::checked(o));
  RuntimeUnlockString(F(o)->received);
  F(o)->received = nullptr;
}

void serialXmitWait(QxObject*) {}
void serialLeaveDTROnClose(QxObject*) {}

void serialTick(QxObject* o) { qx::comm::collect(qx::comm::checked(o)); }

// Four ports, COM1 to COM4, matching the indexes getSerialPort accepts.
int32_t getSerialPortCount() { return 4; }

QxObject* getSerialPort(int32_t index) {
  if (index < 0 || index > 3) return nullptr;
  QxObject* p = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::SerialPort));
  std::string name = "COM" + std::to_string(index + 1);
  // Each of the three names gets its own string, which destroySerialPort later releases one by
  // one.
  for (int32_t field : {qx::comm::kPortName, qx::comm::kPortInput, qx::comm::kPortOutput})
    qx::objects::field<QxString*>(p, field) = qx::strings::fromCString(name.c_str());
  qx::objects::field<int32_t>(p, qx::comm::kPortRated) = 115200;
  qx::objects::field<int32_t>(p, qx::comm::kPortMaximum) = 115200;
  return p;
}

}  // extern "C"

namespace qx::comm {
namespace {

void destroySerial(QxObject* o, QxClass*) {
  serialClose(o);
  // Removed from gSerials after closing, so a readiness callback that still names this object is
  // ignored.
  gSerials.erase(std::remove(gSerials.begin(), gSerials.end(), o), gSerials.end());
  qx::objects::release(F(o)->serialPort);
  F(o)->serialPort = nullptr;
}

void destroySerialPort(QxObject* p, QxClass*) {
  for (int32_t field : {kPortName, kPortInput, kPortOutput}) {
    RuntimeUnlockString(qx::objects::field<QxString*>(p, field));
    qx::objects::field<QxString*>(p, field) = nullptr;
  }
}

#define ACC(f) reinterpret_cast<void*>(f)
#define SHORT(name, field) {0, name, "Integer", ACC(shortFieldGetter), ACC(shortFieldSetter), offsetof(SerialFields, field)}
#define BOOL(name, field) {0, name, "Boolean", ACC(booleanFieldGetter), ACC(booleanFieldSetter), offsetof(SerialFields, field)}
// Lookahead has no setter: it exposes received as it stands, before any Read takes from it.
const QxPropertyRow kProperties[] = {
    SHORT("Baud", baud), SHORT("Bits", bits), SHORT("Stop", stop), SHORT("Parity", parity), SHORT("Port", port),
    BOOL("XON", xon), BOOL("CTS", cts), BOOL("DTR", dtr),
    {0, "Lookahead", "String", ACC(stringGetter), nullptr, offsetof(SerialFields, received)},
    {0, "SerialPort", "SerialPort", ACC(objGetter), ACC(objSetter), offsetof(SerialFields, serialPort)},
};
#undef SHORT
#undef BOOL

const QxParamRecord kOneParam = {0, 0, {}};

const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("Open", ACC(serialOpen)),
    qx::classes::methodRow("Close", ACC(serialClose)),
    qx::classes::methodRow("Reset", ACC(serialReset)),
    qx::classes::methodRow("Write", ACC(serialWrite), &kOneParam, 1),
    qx::classes::methodRow("Read", ACC(serialRead), &kOneParam, 1),
    qx::classes::methodRow("ReadAll", ACC(serialReadAll)),
    qx::classes::methodRow("Flush", ACC(serialFlush)),
    qx::classes::methodRow("XmitWait", ACC(serialXmitWait)),
    qx::classes::methodRow("LeaveDTROnClose", ACC(serialLeaveDTROnClose)),
};

const QxPropertyRow kPortProperties[] = {
    {0, "Name", "String", ACC(stringGetter), nullptr, kPortName},
    {0, "InputDriverName", "String", ACC(stringGetter), nullptr, kPortInput},
    {0, "OutputDriverName", "String", ACC(stringGetter), nullptr, kPortOutput},
    {0, "RatedSpeed", "Integer", ACC(intFieldGetter), nullptr, kPortRated},
    {0, "MaximumSpeed", "Integer", ACC(intFieldGetter), nullptr, kPortMaximum},
};
#undef ACC

}  // namespace
}  // namespace qx::comm

// createSerial and destroySerial keep gSerials in step with the living Serial objects.
extern const QxClassBehaviour qxClass_Serial = {
    qx::comm::createSerial, qx::comm::destroySerial, QX_ROWS(qx::comm::kProperties), QX_ROWS(qx::comm::kMethods),
    QX_ROWS(qx::comm::gEvents), nullptr, 0,
};

extern const QxClassBehaviour qxClass_SerialPort = {
    nullptr, qx::comm::destroySerialPort, QX_ROWS(qx::comm::kPortProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};
