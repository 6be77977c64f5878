/*
 * Opens, accepts and connects blocking IPv4 sockets on the loopback address and moves bytes over
 * them while watching a stop flag. Accepting and reading poll in steps of kPollMs before they
 * touch the socket; sending instead relies on a timeout set when the connection is accepted or
 * made. The caller owns each descriptor it gets back and must close it.
 */
#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace LoopbackSocket {

namespace {

constexpr qsizetype kMaxHead = 64 * 1024;

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A peer that stops reading must not hold a server past its stop.
void limitSendWait(int connection)
{
    const timeval wait{0, kPollMs * 1000};
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
}

} // namespace

int Listen(quint16& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free port; getsockname then overwrites address with the real
    // one.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            ::close(listener);
        throw std::runtime_error("a test server cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return listener;
}

int Accept(int listener)
{
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMs) <= 0)
        return -1;
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0)
        limitSendWait(connection);
    return connection;
}

int Connect(quint16 port)
{
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    if (connection < 0 || ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (connection >= 0)
            ::close(connection);
        return -1;
    }
    limitSendWait(connection);
    return connection;
}

std::optional<QByteArray> ReadHead(int connection, const std::atomic<bool>& stop)
{
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
        // The size is tested before each read, so a head of exactly 65536 bytes still gets one
        // more read and can reach 69632. Without the limit, a peer that never sends a blank line
        // would grow the buffer endlessly.
        if (stop || head.size() > kMaxHead)
            return std::nullopt;
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, kPollMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return std::nullopt;
        head.append(buffer, got);
    }
    return head;
}

bool SendAll(int connection, const char* data, qsizetype size, const std::atomic<bool>& stop)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error; a SIGPIPE would by default
        // end the whole test process.
        const ssize_t sent = ::send(connection, data, size_t(size), MSG_NOSIGNAL);
        // A full send buffer shows up as EAGAIN after about 20 ms, which gives the loop its chance
        // to see stop.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && !stop)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace LoopbackSocket
