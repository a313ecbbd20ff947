// The socket builtins as the reducer calls them: byte order and constants,
// refused arguments (nothing happens before every argument has passed),
// transfers on connected pairs and on the loopback address, a vanished peer,
// address conversions, and address-information lists in the record layout
// that programs read.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "values/ntgr.h"

namespace {

Hand num(int64_t v) { return ntgrfrom(v); }
// Passes a host pointer as its integer value, the form builtins take for buffers and out-cells.
Hand addr(const void* p) { return ntgrfrom(reinterpret_cast<intptr_t>(p)); }
// Builds a node from source text, such as the word "H", the text "[hi]" or the dyad "007".
Hand name(const char* s) { return nodecstr(s); }

// The builtin applied to its arguments, through the table.
Hand call(const char* builtin, std::initializer_list<Hand> args) {
  const BltnRow* row = bltnfind(builtin);
  EXPECT_NE(row, nullptr) << builtin;
  EXPECT_EQ(static_cast<size_t>(row->arity), args.size()) << builtin;
  // Nests the arguments to the left, as in ((builtin a1) a2) ..., which is the application the
  // reducer hands to a builtin's function.
  Hand appl = nodecstr(builtin);
  for (const Hand& a : args) appl = nodeappl(appl, a);
  return row->func(appl);
}

std::string text(const Hand& h) { return nodestrg(h); }
// The signed integer in a result node; used where the result is a count, a descriptor, a status or
// a pointer.
int64_t value(const Hand& h) { return ntgrsign(h); }

// Reads what has arrived on a socket without waiting; "" when nothing has.
std::string drain(int fd) {
  char buf[256];
  // MSG_DONTWAIT keeps the test from blocking when nothing was sent. Nothing waiting and errors
  // both give got <= 0, so both read as "", and at most 256 bytes are read.
  ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
  return got > 0 ? std::string(buf, static_cast<size_t>(got)) : std::string();
}

// The expected values are byte-swapped: 4660 is 0x1234, which becomes 0x3412 = 13330, and htonl(1)
// gives 1 << 24 = 16777216. Results are compared as unsigned, so ntohl(128) gives 0x80000000 =
// 2147483648 and -1 gives all ones.
TEST(Sock, ByteOrderAndConstants) {
  struct Case {
    const char* builtin;
    int64_t arg, want;
  } cases[] = {
      {"htons", 4660, 13330},         {"ntohs", 13330, 4660},
      {"htons", 65536 + 4660, 13330},  // only the low 16 bits count
      {"htonl", 1, 16777216},         {"htonl", (int64_t{1} << 32) + 1, 16777216},
      {"ntohl", 128, 2147483648},  // never negative
      {"ntohl", -1, 4294967295},      {"ntohs", -1, 65535},
  };
  for (const Case& c : cases) EXPECT_EQ(text(call(c.builtin, {num(c.arg)})), std::to_string(c.want)) << c.builtin;
  struct Constant {
    const char* builtin;
    const char* want;
  } constants[] = {
      {"addrinfo", "48"}, {"af_unspec", "0"}, {"ai_passive", "1"}, {"fd_set", "520"}, {"sock_stream", "1"}};
  // Constants have arity 0 and are called with no arguments. 48 is the size of the addrinfo record
  // laid out below, and 520 matches the fd_set width in the record description.
  for (const Constant& c : constants) EXPECT_EQ(text(call(c.builtin, {})), c.want) << c.builtin;
}

TEST(Sock, UnknownFamilyGivesMinusOne) {
  // 12345 is no address family; the builtin gives back the socket call's -1 and leaves its errno.
  EXPECT_EQ(value(call("socket", {num(12345), num(SOCK_STREAM), num(0)})), -1);
  EXPECT_EQ(errno, EAFNOSUPPORT);
}

// A connected pair of stream sockets; the builtins work on `mine`, the test
// looks at `peer`.
class SockPair : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    mine = fds[0];
    peer = fds[1];
  }
  // Descriptors that a test has already closed are set to -1, so they are not closed a second time
  // here.
  void TearDown() override {
    if (mine >= 0) ::close(mine);
    if (peer >= 0) ::close(peer);
  }
  int mine = -1, peer = -1;
};

TEST_F(SockPair, SendTakesByteStringsTextsAndAddresses) {
  EXPECT_EQ(value(call("send", {num(mine), argspost("hello"), num(5), num(0)})), 5);
  EXPECT_EQ(drain(peer), "hello");
  // Three bytes with a zero in the middle: all of them arrive, so the length comes from the size
  // argument and not from a terminator.
  std::string zeros("a\0b", 3);
  EXPECT_EQ(value(call("send", {num(mine), argspost(zeros), num(3), num(0)})), 3);
  EXPECT_EQ(drain(peer), zeros);
  // The brackets belong to the text's bytes, so four bytes go out, "[hi]" included.
  EXPECT_EQ(value(call("send", {num(mine), name("[hi]"), num(4), num(0)})), 4);
  EXPECT_EQ(drain(peer), "[hi]");
  char own[] = "memory";
  // Through a raw address only the first 3 of the bytes there are sent.
  EXPECT_EQ(value(call("send", {num(mine), addr(own), num(3), num(0)})), 3);
  EXPECT_EQ(drain(peer), "mem");
}

TEST_F(SockPair, RefusedArgumentsSendNothing) {
  struct Case {
    const char* why;
    Hand data, size, flags;
  } cases[] = {
      {"more than the byte string holds", argspost("hello"), num(6), num(0)},
      {"more than the text holds", name("[hi]"), num(5), num(0)},
      {"a negative length", argspost("hello"), num(-1), num(0)},
      {"a real for the data", argsreal(1.0), num(1), num(0)},
      {"flags that are no integer", argspost("hello"), num(5), name("H")},
  };
  for (const Case& c : cases) {
    // Each refused call gives the node "Z", and the peer must stay empty, which shows that send
    // was never reached.
    EXPECT_EQ(text(call("send", {num(mine), c.data, c.size, c.flags})), "Z") << c.why;
    EXPECT_EQ(drain(peer), "") << c.why;
  }
  sockaddr_in to{};
  // The data is valid; only the address length "H" is wrong, and that alone stops the call.
  EXPECT_EQ(text(call("sendto", {num(mine), argspost("x"), num(1), num(0), addr(&to), name("H")})), "Z");
  EXPECT_EQ(drain(peer), "");
}

TEST_F(SockPair, RecvFillsTheBuffer) {
  ASSERT_EQ(::send(peer, "abc", 3, 0), 3);
  // Zero-filled, so the 3 bytes received read as a terminated string.
  char buf[16] = {};
  EXPECT_EQ(value(call("recv", {num(mine), addr(buf), num(sizeof buf), num(0)})), 3);
  EXPECT_STREQ(buf, "abc");
  // A byte string from argspost gives recv no place to write into, so the call is refused.
  EXPECT_EQ(text(call("recv", {num(mine), argspost("abc"), num(3), num(0)})), "Z");  // no place to write
}

TEST_F(SockPair, VanishedPeerGivesMinusOneNotTheEnd) {
  ::close(peer);
  peer = -1;
  // Writing to a closed peer must give -1 with EPIPE while the test process keeps running,
  // although flags are 0.
  EXPECT_EQ(value(call("send", {num(mine), argspost("late"), num(4), num(0)})), -1);
  EXPECT_EQ(errno, EPIPE);
  char buf[4];
  // Reading after the peer has gone gives 0, the orderly end, not -1.
  EXPECT_EQ(value(call("recv", {num(mine), addr(buf), num(sizeof buf), num(0)})), 0);  // orderly end
}

TEST_F(SockPair, ShutdownAndClose) {
  EXPECT_EQ(value(call("shutdown", {num(mine), num(SHUT_WR)})), 0);
  char c;
  // After SHUT_WR on mine, the peer reads end-of-file, which is 0 bytes.
  EXPECT_EQ(::recv(peer, &c, 1, 0), 0);
  EXPECT_EQ(value(call("closesocket", {num(mine)})), 0);
  // F_GETFD failing shows the descriptor really was closed.
  EXPECT_EQ(::fcntl(mine, F_GETFD), -1);
  EXPECT_EQ(value(call("closesocket", {num(mine)})), -1);
  // Keeps TearDown from closing a number the system may have reused.
  mine = -1;
}

// Every builtin refuses an argument of the wrong kind in each position that
// needs an integer or an address, and calls nothing.
TEST(Sock, WrongKindsAndNullsAreRefused) {
  // Both of these stay untouched if every call is refused; the checks after the loop rely on that.
  char buf[64] = {};
  int cell_placed = 0;
  struct Case {
    const char* builtin;
    std::vector<Hand> args;
  } cases[] = {
      {"closesocket", {name("H")}},
      {"freeaddrinfo", {argspost("x")}},
      {"gai_strerror", {argsreal(2.0)}},
      {"htonl", {name("[1]")}},
      {"htons", {name("007")}},  // a dyad
      {"ntohl", {name("H")}},
      {"ntohs", {name("H")}},
      {"gethostname", {addr(buf), name("H")}},
      {"gethostname", {num(0), num(64)}},  // nowhere to write
      {"listen", {name("H"), num(1)}},
      {"shutdown", {num(0), name("H")}},
      {"accept", {num(0), num(0), name("H")}},
      {"bind", {num(0), argspost("addr"), num(16)}},
      {"connect", {name("H"), num(0), num(0)}},
      {"getpeername", {num(0), name("H"), num(0)}},
      {"inet_pton", {num(AF_INET), argspost("127.0.0.1"), addr(buf)}},  // an address, not a C string
      {"inet_pton", {num(AF_INET), num(0), addr(buf)}},
      {"inet_pton", {num(AF_INET), addr("1.2.3.4"), num(0)}},
      {"socket", {num(AF_INET), num(SOCK_STREAM), name("H")}},
      {"getaddrinfo", {num(0), num(0), name("H"), addr(&cell_placed)}},
      {"getaddrinfo", {addr("127.0.0.1"), num(0), num(0), num(0)}},  // nowhere to put the list
      {"inet_ntop", {num(AF_INET), num(0), addr(buf), num(sizeof buf)}},
      {"inet_ntop", {num(AF_INET), addr("abcd"), num(0), num(16)}},
      {"recv", {num(0), addr(buf), num(1), name("H")}},
      {"send", {name("H"), argspost("x"), num(1), num(0)}},
      {"setsockopt", {num(0), num(SOL_SOCKET), num(SO_REUSEADDR), addr(buf), name("H")}},
      {"recvfrom", {num(0), addr(buf), num(1), num(0), num(0), argsreal(0.0)}},
      {"sendto", {num(0), name("007"), num(0), num(0), num(0), num(0)}},  // a dyad is no C string
      {"getnameinfo", {num(0), num(0), num(0), num(0), num(0), num(0), name("H")}},
  };
  // Built by hand because the arguments come as a vector; ASSERT stops at the first builtin the
  // table does not know.
  for (const Case& c : cases) {
    const BltnRow* row = bltnfind(c.builtin);
    ASSERT_NE(row, nullptr) << c.builtin;
    ASSERT_EQ(static_cast<size_t>(row->arity), c.args.size()) << c.builtin;
    Hand appl = nodecstr(c.builtin);
    for (const Hand& a : c.args) appl = nodeappl(appl, a);
    EXPECT_EQ(text(row->func(appl)), "Z") << c.builtin;
  }
  // buf starts zeroed, so an empty string shows that no builtin wrote into it.
  EXPECT_EQ(std::string(buf), "");
  EXPECT_EQ(cell_placed, 0);
}

// A listening TCP socket on the loopback address, made by the builtins.
class SockTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    server = static_cast<int>(value(call("socket", {num(AF_INET), num(SOCK_STREAM), num(0)})));
    ASSERT_GE(server, 0);
    int one = 1;
    // SO_REUSEADDR takes a 4-byte int passed by address.
    EXPECT_EQ(value(call("setsockopt", {num(server), num(SOL_SOCKET), num(SO_REUSEADDR), addr(&one), num(4)})), 0);
    // Zero-initialised, so sin_port is 0 and the bind picks a free port.
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(value(call("bind", {num(server), addr(&where), num(sizeof where)})), 0);
    ASSERT_EQ(value(call("listen", {num(server), num(4)})), 0);
    socklen_t size = sizeof where;
    // Reads back the port the bind picked, still in network byte order.
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&where), &size), 0);
    port = where.sin_port;
  }
  void TearDown() override {
    for (int fd : {server, client, taken})
      if (fd >= 0) ::close(fd);
  }
  // A client connected by the builtins, and its local address.
  sockaddr_in dial() {
    // Connects a fresh client to the listening port through the builtins.
    client = static_cast<int>(value(call("socket", {num(AF_INET), num(SOCK_STREAM), num(0)})));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = port;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(value(call("connect", {num(client), addr(&to), num(sizeof to)})), 0);
    // The client's own address, so a test can compare it with the peer the server reports.
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(client, reinterpret_cast<sockaddr*>(&local), &size);
    return local;
  }
  int server = -1, client = -1, taken = -1;
  in_port_t port = 0;
};

TEST_F(SockTcp, AcceptWithoutPeerRecordThenAskThePeer) {
  sockaddr_in local = dial();
  // Both null address arguments are accepted, and the peer is then asked for with getpeername
  // instead.
  taken = static_cast<int>(value(call("accept", {num(server), num(0), num(0)})));
  ASSERT_GE(taken, 0);
  sockaddr_in seen{};
  socklen_t size = sizeof seen;
  EXPECT_EQ(value(call("getpeername", {num(taken), addr(&seen), addr(&size)})), 0);
  // getpeername writes the real address length back through the size cell.
  EXPECT_EQ(size, sizeof seen);
  // The server sees the client's local port as the peer port.
  EXPECT_EQ(seen.sin_port, local.sin_port);
  EXPECT_EQ(seen.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(value(call("send", {num(client), argspost("ping"), num(4), num(0)})), 4);
  char buf[8] = {};
  EXPECT_EQ(value(call("recv", {num(taken), addr(buf), num(sizeof buf), num(0)})), 4);
  EXPECT_STREQ(buf, "ping");
}

TEST_F(SockTcp, AcceptReportsThePeer) {
  sockaddr_in local = dial();
  sockaddr_in seen{};
  socklen_t size = sizeof seen;
  taken = static_cast<int>(value(call("accept", {num(server), addr(&seen), addr(&size)})));
  ASSERT_GE(taken, 0);
  EXPECT_EQ(seen.sin_port, local.sin_port);
}

TEST(Sock, DatagramRoundTrip) {
  int fds[2];
  sockaddr_in at[2];
  for (int k = 0; k < 2; ++k) {
    fds[k] = static_cast<int>(value(call("socket", {num(AF_INET), num(SOCK_DGRAM), num(0)})));
    ASSERT_GE(fds[k], 0);
    // Each socket binds loopback with port 0, and getsockname then fills in the port the system
    // picked.
    at[k] = sockaddr_in{};
    at[k].sin_family = AF_INET;
    at[k].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(value(call("bind", {num(fds[k]), addr(&at[k]), num(sizeof at[k])})), 0);
    socklen_t size = sizeof at[k];
    ::getsockname(fds[k], reinterpret_cast<sockaddr*>(&at[k]), &size);
  }
  EXPECT_EQ(value(call("sendto", {num(fds[0]), argspost("datagram"), num(8), num(0), addr(&at[1]), num(sizeof at[1])})),
            8);
  char buf[32] = {};
  sockaddr_in from{};
  socklen_t size = sizeof from;
  EXPECT_EQ(value(call("recvfrom", {num(fds[1]), addr(buf), num(sizeof buf), num(0), addr(&from), addr(&size)})), 8);
  EXPECT_STREQ(buf, "datagram");
  EXPECT_EQ(from.sin_port, at[0].sin_port);
  // Replies to the address recvfrom filled in, using its returned length; the text "[ok]" goes out
  // as its four bytes.
  EXPECT_EQ(value(call("sendto", {num(fds[1]), name("[ok]"), num(4), num(0), addr(&from), num(size)})), 4);
  // Null sender arguments: the sender is not recorded.
  EXPECT_EQ(value(call("recvfrom", {num(fds[0]), addr(buf), num(sizeof buf), num(0), num(0), num(0)})), 4);
  // buf still holds the tail of "datagram" after the reply, so only the first 4 bytes are
  // compared.
  EXPECT_EQ(std::string(buf, 4), "[ok]");
  for (int fd : fds) ::close(fd);
}

TEST(Sock, PresentationRoundTrips) {
  struct Case {
    int family;
    const char* text;
    size_t size;
  } cases[] = {
      {AF_INET, "127.0.0.1", 4},
      {AF_INET, "192.168.10.255", 4},
      {AF_INET6, "::1", 16},
      {AF_INET6, "2001:db8::ff00:42:8329", 16},
      {AF_INET6, "::ffff:10.0.0.1", 16},
  };
  for (const Case& c : cases) {
    unsigned char binary[16] = {}, want[16] = {};
    // The system's inet_pton gives the binary form the builtin must match.
    ASSERT_EQ(::inet_pton(c.family, c.text, want), 1);
    EXPECT_EQ(value(call("inet_pton", {num(c.family), addr(c.text), addr(binary)})), 1) << c.text;
    // Compares 4 bytes for IPv4 and 16 for IPv6.
    EXPECT_EQ(std::memcmp(binary, want, c.size), 0) << c.text;
    char back[64] = {};
    // On success inet_ntop returns the destination pointer, which comes back as an integer.
    EXPECT_EQ(value(call("inet_ntop", {num(c.family), addr(binary), addr(back), num(sizeof back)})),
              reinterpret_cast<intptr_t>(back));
    // Each case's text is already in the form inet_ntop writes, so it comes back unchanged.
    EXPECT_STREQ(back, c.text);
  }
  unsigned char binary[16] = {};
  // "1.2.3" is not a full dotted address, so the result is 0; an unknown family gives -1.
  EXPECT_EQ(value(call("inet_pton", {num(AF_INET), addr("1.2.3"), addr(binary)})), 0);
  EXPECT_EQ(value(call("inet_pton", {num(12345), addr("1.2.3.4"), addr(binary)})), -1);
  char tiny[4];
  // Any dotted IPv4 text needs at least 8 bytes with its terminator, so 4 bytes are too few; the
  // result is the null pointer and errno is ENOSPC.
  EXPECT_EQ(value(call("inet_ntop", {num(AF_INET), addr("\x7f\0\0\1"), addr(tiny), num(sizeof tiny)})), 0);
  EXPECT_EQ(errno, ENOSPC);
}

TEST(Sock, NamesOfHostAndAddress) {
  char mine[256] = {}, want[256] = {};
  ASSERT_EQ(::gethostname(want, sizeof want), 0);
  EXPECT_EQ(value(call("gethostname", {addr(mine), num(sizeof mine)})), 0);
  EXPECT_STREQ(mine, want);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(80);
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  char host[64] = {}, serv[16] = {};
  // The numeric flags turn the address and port into text without any name lookup.
  EXPECT_EQ(value(call("getnameinfo", {addr(&where), num(sizeof where), addr(host), num(sizeof host), addr(serv),
                                       num(sizeof serv), num(NI_NUMERICHOST | NI_NUMERICSERV)})),
            0);
  EXPECT_STREQ(host, "127.0.0.1");
  EXPECT_STREQ(serv, "80");
  // The message comes back as a pointer in an integer; it must point at the same text as the
  // library's.
  const char* message = reinterpret_cast<const char*>(value(call("gai_strerror", {num(EAI_NONAME)})));
  EXPECT_STREQ(message, ::gai_strerror(EAI_NONAME));
}

// The record layout programs see: flags 0, family 4, socket type 8, protocol
// 12, address length 8 bytes at 16, canonical name 24, address 32, next 40.
template <typename T>
T field(const char* record, size_t offset) {
  T v;
  // memcpy reads a field at any offset without alignment or aliasing trouble.
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

// Hints in the same layout.
std::vector<char> hints(int flags, int family, int socktype) {
  // 48 zero bytes in the record layout; only flags, family and socket type, at offsets 0, 4 and 8,
  // are filled.
  std::vector<char> h(48, 0);
  std::memcpy(&h[0], &flags, 4);
  std::memcpy(&h[4], &family, 4);
  std::memcpy(&h[8], &socktype, 4);
  return h;
}

TEST(Sock, AddressInformationInTheDescribedLayout) {
  std::vector<char> want = hints(AI_NUMERICHOST | AI_NUMERICSERV | AI_CANONNAME, AF_INET, SOCK_STREAM);
  char* list = nullptr;
  // The address of list is passed, so the builtin writes the head of the list into it.
  ASSERT_EQ(value(call("getaddrinfo", {addr("127.0.0.1"), addr("8080"), addr(want.data()), addr(&list)})), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(field<int32_t>(list, 4), AF_INET);
  EXPECT_EQ(field<int32_t>(list, 8), SOCK_STREAM);
  EXPECT_EQ(field<int32_t>(list, 12), IPPROTO_TCP);
  EXPECT_EQ(field<uint64_t>(list, 16), sizeof(sockaddr_in));
  // With a numeric host and AI_CANONNAME, the canonical name is the host text itself.
  EXPECT_STREQ(field<const char*>(list, 24), "127.0.0.1");
  const sockaddr_in* where = field<const sockaddr_in*>(list, 32);
  EXPECT_EQ(where->sin_family, AF_INET);
  EXPECT_EQ(where->sin_port, htons(8080));
  EXPECT_EQ(where->sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  // A null next field shows that the list has a single record.
  EXPECT_EQ(field<const char*>(list, 40), nullptr);
  EXPECT_EQ(text(call("freeaddrinfo", {addr(list)})), "I");
  // Once freed, the list is no longer taken, so a second free is refused.
  EXPECT_EQ(text(call("freeaddrinfo", {addr(list)})), "Z");  // not twice
}

TEST(Sock, LocalhostListWalkedThroughNext) {
  // AF_UNSPEC lets the list hold both IPv4 and IPv6 records, in whatever number the resolver
  // gives.
  std::vector<char> want = hints(0, AF_UNSPEC, SOCK_STREAM);
  char* list = nullptr;
  // Here the host is a byte string and the service is null.
  ASSERT_EQ(value(call("getaddrinfo", {argspost("localhost"), num(0), addr(want.data()), addr(&list)})), 0);
  int records = 0;
  // Follows the next pointer at offset 40 until it is null, counting the records.
  for (const char* r = list; r; r = field<const char*>(r, 40), ++records) {
    int family = field<int32_t>(r, 4);
    ASSERT_TRUE(family == AF_INET || family == AF_INET6) << family;
    EXPECT_EQ(field<uint64_t>(r, 16), family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
    EXPECT_EQ(field<const sockaddr*>(r, 32)->sa_family, family);
    EXPECT_EQ(field<int32_t>(r, 8), SOCK_STREAM);
    EXPECT_EQ(field<const char*>(r, 24), nullptr);  // no name asked for
  }
  EXPECT_GE(records, 1);
  EXPECT_EQ(text(call("freeaddrinfo", {addr(list)})), "I");
}

TEST(Sock, FreeAddressInformationOnlyOfOurOwn) {
  std::vector<char> theirs(48, 0);
  // Memory that getaddrinfo did not hand out is refused, while a null pointer is accepted as a
  // no-op that gives "I".
  EXPECT_EQ(text(call("freeaddrinfo", {addr(theirs.data())})), "Z");
  EXPECT_EQ(text(call("freeaddrinfo", {num(0)})), "I");
  // A non-null marker, so any write to the cell would show.
  char* list = reinterpret_cast<char*>(1);
  std::vector<char> want = hints(AI_NUMERICHOST, AF_UNSPEC, 0);
  int code =
      static_cast<int>(value(call("getaddrinfo", {addr("not an address"), num(0), addr(want.data()), addr(&list)})));
  // AI_NUMERICHOST rejects a host that is not numeric with EAI_NONAME.
  EXPECT_EQ(code, EAI_NONAME);
  EXPECT_EQ(list, reinterpret_cast<char*>(1));  // the cell is left alone
}

}  // namespace
