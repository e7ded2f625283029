// The Serial class on a pseudo-terminal pair: the port is the terminal's
// slave end (named through QX_COM1), the test plays the device on the
// master end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "comm/serial_settings.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "platform/native_serial.h"
#include "platform/native_ui.h"
#include "ui/idle_work.h"

extern "C" {
// Entry points of the runtime's Serial class, declared here for calling directly.
int32_t serialOpen(QxObject* o);
void serialClose(QxObject* o);
void serialReset(QxObject* o);
int32_t serialWrite(QxObject* o, QxString* data);
QxString* serialRead(QxObject* o, int32_t count);
QxString* serialReadAll(QxObject* o);
void serialFlush(QxObject* o);
}

namespace {

// Byte offsets of the Serial object's fields that the tests read or set directly: baud code, stop
// code, port number, descriptor, and received buffer.
constexpr int32_t kBaud = 24, kStop = 28, kPort = 32, kHandle = 44, kReceived = 48;

class SerialOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    qx::runtime_classes::buildAll();
    char name[128];
    // QX_COM1 names the slave end as the port. The master end is made non-blocking so the drain
    // loops stop when no data is left.
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    setenv("QX_COM1", name, 1);
    port_ = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Serial));
  }
  void TearDown() override {
    qx::objects::release(port_);
    close(slave_);
    close(master_);
    unsetenv("QX_COM1");
  }

  // Copies the string's text and releases the reference the call returned.
  std::string take(QxString* s) {
    std::string r(qx::strings::text(s), qx::strings::length(s));
    RuntimeUnlockString(s);
    return r;
  }

  void deviceSends(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  int master_ = -1, slave_ = -1;
  QxObject* port_ = nullptr;
};

TEST_F(SerialOnPty, ReadTakesFromTheFrontAndLeavesTheRest) {
  ASSERT_TRUE(serialOpen(port_));
  deviceSends("abcde");
  // The pause gives the bytes time to cross the terminal pair before the port reads them.
  usleep(20000);
  EXPECT_EQ(take(serialRead(port_, 3)), "abc");
  // A count of 0 or less returns an empty string and consumes nothing, so ReadAll still finds
  // "de".
  EXPECT_EQ(take(serialRead(port_, 0)), "");
  EXPECT_EQ(take(serialRead(port_, -4)), "");
  EXPECT_EQ(take(serialReadAll(port_)), "de");
  EXPECT_EQ(take(serialRead(port_, 5)), "");
  deviceSends("xyz");
  usleep(20000);
  // Flush discards "xyz", which has already arrived.
  serialFlush(port_);
  EXPECT_EQ(take(serialReadAll(port_)), "");
}

// The control's codes as the device takes them.
TEST(SerialSettings, CodesGiveTheDeviceSettings) {
  using P = qx::platform::SerialParity;
  struct Case {
    int16_t baud, bits, stop, parity;
    qx::comm::SerialSettings want;
  };
  // Each row maps codes to settings. Baud codes 13 and -1 both give 57600, data bits 9 and -1 give
  // 8, and parity code 3 gives none, the same as 0.
  const Case cases[] = {
      {0, 0, 0, 0, {300, 5, 1, P::None}},       {3, 1, 2, 1, {1800, 6, 2, P::Odd}},
      {5, 2, 1, 2, {3600, 7, 2, P::Even}},      {12, 3, 3, 3, {38400, 8, 1, P::None}},
      {13, 9, 0, 0, {57600, 8, 1, P::None}},    {-1, -1, -1, -1, {57600, 8, 1, P::None}},
      {11, 0, 0, 0, {28800, 5, 1, P::None}},
  };
  for (const Case& c : cases) {
    qx::comm::SerialSettings s = qx::comm::serialSettingsOf(c.baud, c.bits, c.stop, c.parity);
    EXPECT_EQ(s.bitsPerSecond, c.want.bitsPerSecond) << "baud " << c.baud;
    EXPECT_EQ(s.dataBits, c.want.dataBits) << "bits " << c.bits;
    EXPECT_EQ(s.stopBits, c.want.stopBits) << "stop " << c.stop;
    EXPECT_EQ(s.parity, c.want.parity) << "parity " << c.parity;
  }
}

// Reset gives the terminal the speed and stop bits (a pseudo-terminal keeps
// eight data bits and no parity whatever it is told).
TEST_F(SerialOnPty, ResetReachesTheDevice) {
  struct Case {
    int16_t baud, stop;
    int32_t bitsPerSecond;
    int stopBits;
  };
  // Speed and stop codes with the values the terminal should report. A speed of 0 read back means
  // the platform call gives no speed, so only the stop bits are compared.
  const Case cases[] = {{0, 0, 300, 1}, {8, 2, 9600, 2}, {13, 1, 57600, 2}, {-1, 0, 57600, 1}, {7, 0, 7200, 1}};
  ASSERT_TRUE(serialOpen(port_));
  int fd = qx::objects::field<int32_t>(port_, kHandle);
  for (const Case& c : cases) {
    qx::objects::field<int16_t>(port_, kBaud) = c.baud;
    qx::objects::field<int16_t>(port_, kStop) = c.stop;
    serialReset(port_);
    int32_t speed = 0;
    int bits = 0, stop = 0;
    qx::platform::SerialParity parity;
    ASSERT_TRUE(qx::platform::serialSettings(fd, &speed, &bits, &parity, &stop));
    if (speed) EXPECT_EQ(speed, c.bitsPerSecond) << "baud index " << c.baud;  // 0: the kernel call is not offered
    EXPECT_EQ(stop, c.stopBits) << "stop " << c.stop;
  }
}

// A megabyte each way; the bytes that arrive are collected by the event
// loop's idle work when the port's descriptor becomes readable.
TEST_F(SerialOnPty, OneMegabyteEachWay) {
  ASSERT_TRUE(serialOpen(port_));
  std::string sent;
  // The pattern adds i/256, so the bytes do not repeat every 256 positions.
  for (int i = 0; i < (1 << 20); i++) sent.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
  std::string received;
  size_t written = 0;
  // Each round writes up to 4096 bytes. It waits 0 ms while writing is unfinished and 10 ms
  // afterwards. It then runs the idle work that collects arriving bytes before reading them. The
  // 100000-round limit ends the loop if bytes stop coming.
  for (int rounds = 0; received.size() < sent.size() && rounds < 100000; rounds++) {
    if (written < sent.size()) {
      ssize_t n = write(master_, sent.data() + written, std::min<size_t>(4096, sent.size() - written));
      if (n > 0) written += static_cast<size_t>(n);
    }
    qx::platform::waitEvents(written < sent.size() ? 0 : 10);
    qx::ui::runIdleWork();
    received += take(serialReadAll(port_));
  }
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);

  std::string back;
  QxString* chunk = qx::strings::make(sent.data(), 4096);
  // Sends 256 chunks of 4096 bytes, one megabyte. The master end is drained after each chunk so
  // the terminal's buffer keeps room for the next.
  for (int i = 0; i < 256; i++) {
    int32_t n = serialWrite(port_, chunk);
    ASSERT_EQ(n, 4096);
    char buffer[8192];
    for (ssize_t r; (r = read(master_, buffer, sizeof buffer)) > 0;) back.append(buffer, static_cast<size_t>(r));
  }
  // Polls up to 100 times at 20 ms each for bytes still in transit.
  for (int i = 0; i < 100 && back.size() < (1u << 20); i++) {
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, 20);
    char buffer[8192];
    for (ssize_t r; (r = read(master_, buffer, sizeof buffer)) > 0;) back.append(buffer, static_cast<size_t>(r));
  }
  RuntimeUnlockString(chunk);
  EXPECT_EQ(back.size(), 1u << 20);
}

TEST_F(SerialOnPty, CloseDropsTheBufferAndAMissingPortDoesNotOpen) {
  ASSERT_TRUE(serialOpen(port_));
  QxObject* other = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Serial));
  // Port number 1 is looked up through QX_COM2, which names a missing device. The open fails, and
  // writing on the unopened port returns 0.
  qx::objects::field<int16_t>(other, kPort) = 1;
  setenv("QX_COM2", "/nonexistent/tty", 1);
  EXPECT_FALSE(serialOpen(other));
  QxString* hello = qx::strings::fromCString("hello");
  EXPECT_EQ(serialWrite(other, hello), 0);
  deviceSends("data");
  usleep(20000);
  // A read of 0 returns nothing, yet the four arrived bytes end up in the received buffer, which
  // the next line checks.
  serialRead(port_, 0);
  EXPECT_EQ(qx::strings::length(qx::objects::field<QxString*>(port_, kReceived)), 4);
  // Close frees the received buffer and sets the descriptor field to -1.
  serialClose(port_);
  EXPECT_EQ(qx::objects::field<QxString*>(port_, kReceived), nullptr);
  EXPECT_EQ(qx::objects::field<int32_t>(port_, kHandle), -1);
  unsetenv("QX_COM2");
  RuntimeUnlockString(hello);
  qx::objects::release(other);
}

}  // namespace
