#pragma once

#include <QByteArray>

#include <atomic>
#include <optional>

// Plain socket steps shared by the test servers on 127.0.0.1. Waits poll in short steps so
// that a server's stop flag ends them soon.
namespace LoopbackSocket {

constexpr int kPollMs = 20;

// A listening socket on 127.0.0.1 at a port the system picks; throws when there is none.
int Listen(quint16& port);
// A connection from a listener, or -1 when none came within one poll step.
int Accept(int listener);
// A connection to 127.0.0.1:port, or -1.
int Connect(quint16 port);
// The request head up to and including the blank line, and whatever came after it; nothing
// when the peer hung up first or the server stops.
std::optional<QByteArray> ReadHead(int connection, const std::atomic<bool>& stop);
// False when the peer is gone or the server stops.
bool SendAll(int connection, const char* data, qsizetype size, const std::atomic<bool>& stop);

} // namespace LoopbackSocket
