// The socket builtins: thin wrappers over the BSD socket calls, the byte-order
// conversions and a few constants and record sizes. Each wrapper fetches and
// tests its arguments in order and answers "Z" at the first one it refuses,
// before anything is called; otherwise it makes one call and turns the result
// into an integer.
//
// Address-information lists are translated: programs read and write the
// 48-byte record of the record description "_" (ai_flags 0, ai_family 4,
// ai_socktype 8, ai_protocol 12, ai_addrlen 8 bytes at 16, ai_canonname 24,
// ai_addr 32, ai_next 40), while the platform's record keeps a 4-byte length
// and has ai_addr before ai_canonname. getaddrinfo copies the platform's list
// into one block of our own and frees the platform's at once; freeaddrinfo
// frees only blocks that getaddrinfo handed out, each once.
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "values/ntgr.h"

namespace {

using Args = Node* const*;

// ---- the address-information record as programs see it ----

constexpr size_t kInfoSize = 48;
constexpr size_t kInfoFlags = 0;
constexpr size_t kInfoFamily = 4;
constexpr size_t kInfoSocktype = 8;
constexpr size_t kInfoProtocol = 12;
constexpr size_t kInfoAddrlen = 16;
constexpr size_t kInfoCanonname = 24;
constexpr size_t kInfoAddr = 32;
constexpr size_t kInfoNext = 40;

// Unaligned stores and loads: a program may place a record anywhere.
template <typename T>
void infoput(char* record, size_t offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}
template <typename T>
T infoget(const char* record, size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// The blocks that getaddrinfo handed out and nobody has freed yet.
std::set<void*>& infoheld() {
  static std::set<void*> held;
  return held;
}

size_t infoalgn(size_t n) { return (n + 7) & ~size_t{7}; }

// One block holding the records of the list, then their addresses, then their
// canonical names; null when memory runs out.
char* infocopy(const addrinfo* list) {
  size_t count = 0, addrs = 0, names = 0;
  for (const addrinfo* p = list; p; p = p->ai_next) {
    ++count;
    if (p->ai_addr) addrs += infoalgn(p->ai_addrlen);
    if (p->ai_canonname) names += std::strlen(p->ai_canonname) + 1;
  }
  char* block = static_cast<char*>(std::calloc(1, count * kInfoSize + addrs + names));
  if (!block) return nullptr;
  char* addr = block + count * kInfoSize;
  char* name = addr + addrs;
  char* record = block;
  for (const addrinfo* p = list; p; p = p->ai_next, record += kInfoSize) {
    infoput<int32_t>(record, kInfoFlags, p->ai_flags);
    infoput<int32_t>(record, kInfoFamily, p->ai_family);
    infoput<int32_t>(record, kInfoSocktype, p->ai_socktype);
    infoput<int32_t>(record, kInfoProtocol, p->ai_protocol);
    infoput<uint64_t>(record, kInfoAddrlen, p->ai_addrlen);
    if (p->ai_addr) {
      std::memcpy(addr, p->ai_addr, p->ai_addrlen);
      infoput<char*>(record, kInfoAddr, addr);
      addr += infoalgn(p->ai_addrlen);
    }
    if (p->ai_canonname) {
      size_t size = std::strlen(p->ai_canonname) + 1;
      std::memcpy(name, p->ai_canonname, size);
      infoput<char*>(record, kInfoCanonname, name);
      name += size;
    }
    infoput<char*>(record, kInfoNext, p->ai_next ? record + kInfoSize : nullptr);
  }
  return block;
}

// getaddrinfo host service hints cell: a host or service of "0" is absent, as
// are hints of "0"; the hints give flags, family, socket type and protocol.
// The cell receives the address of the list; a null cell is refused.
Hand sockgait(Args a) {
  ArgsCstr host, serv;
  void *hints, *cell;
  if (!argscstr(a[0], host) || !argscstr(a[1], serv) || !argspntr(a[2], hints) || !argsaddr(a[3], cell))
    return argsnone();
  addrinfo want{};
  if (hints) {
    const char* h = static_cast<const char*>(hints);
    want.ai_flags = infoget<int32_t>(h, kInfoFlags);
    want.ai_family = infoget<int32_t>(h, kInfoFamily);
    want.ai_socktype = infoget<int32_t>(h, kInfoSocktype);
    want.ai_protocol = infoget<int32_t>(h, kInfoProtocol);
  }
  addrinfo* list = nullptr;
  int code = ::getaddrinfo(host.text, serv.text, hints ? &want : nullptr, &list);
  if (code != 0) return ntgrfrom(code);
  char* block = infocopy(list);
  ::freeaddrinfo(list);
  if (!block) return ntgrfrom(EAI_MEMORY);
  infoheld().insert(block);
  infoput<char*>(static_cast<char*>(cell), 0, block);
  return ntgrfrom(0);
}

// freeaddrinfo list: "I" for a list that getaddrinfo made (now freed) and for
// "0"; any other address, a list freed already among them, is refused.
Hand sockfrai(Args a) {
  void* list;
  if (!argspntr(a[0], list)) return argsnone();
  if (!list) return argsdone();
  if (infoheld().erase(list) == 0) return argsnone();
  std::free(list);
  return argsdone();
}

Hand sockgaie(Args a) {
  int64_t code;
  if (!argsntgr(a[0], code)) return argsnone();
  return argsplac(::gai_strerror(static_cast<int>(code)));
}

// ---- the socket life cycle ----

Hand sockopen(Args a) {
  int64_t family, type, protocol;
  if (!argsntgr(a[0], family) || !argsntgr(a[1], type) || !argsntgr(a[2], protocol)) return argsnone();
  return ntgrfrom(::socket(static_cast<int>(family), static_cast<int>(type), static_cast<int>(protocol)));
}

// bind and connect: a socket, an address record and its size.
template <int (*call)(int, const sockaddr*, socklen_t)>
Hand socklink(Args a) {
  int64_t sock, size;
  void* addr;
  if (!argsntgr(a[0], sock) || !argspntr(a[1], addr) || !argsntgr(a[2], size)) return argsnone();
  return ntgrfrom(call(static_cast<int>(sock), static_cast<sockaddr*>(addr), static_cast<socklen_t>(size)));
}

Hand socklist(Args a) {
  int64_t sock, backlog;
  if (!argsntgr(a[0], sock) || !argsntgr(a[1], backlog)) return argsnone();
  return ntgrfrom(::listen(static_cast<int>(sock), static_cast<int>(backlog)));
}

// accept and getpeername: a socket, a record the peer's address goes to and
// the cell of its size. For accept, "0" for both takes the peer unreported.
template <int (*call)(int, sockaddr*, socklen_t*)>
Hand sockpeer(Args a) {
  int64_t sock;
  void *addr, *size;
  if (!argsntgr(a[0], sock) || !argspntr(a[1], addr) || !argspntr(a[2], size)) return argsnone();
  return ntgrfrom(call(static_cast<int>(sock), static_cast<sockaddr*>(addr), static_cast<socklen_t*>(size)));
}

Hand sockopts(Args a) {
  int64_t sock, level, name, size;
  void* value;
  if (!argsntgr(a[0], sock) || !argsntgr(a[1], level) || !argsntgr(a[2], name) || !argspntr(a[3], value) ||
      !argsntgr(a[4], size))
    return argsnone();
  return ntgrfrom(::setsockopt(static_cast<int>(sock), static_cast<int>(level), static_cast<int>(name), value,
                               static_cast<socklen_t>(size)));
}

Hand sockshut(Args a) {
  int64_t sock, how;
  if (!argsntgr(a[0], sock) || !argsntgr(a[1], how)) return argsnone();
  return ntgrfrom(::shutdown(static_cast<int>(sock), static_cast<int>(how)));
}

Hand sockclos(Args a) {
  int64_t sock;
  if (!argsntgr(a[0], sock)) return argsnone();
  return ntgrfrom(::close(static_cast<int>(sock)));
}

// ---- data transfer ----

// The data of send and sendto: a byte string or a text may not be asked for
// more bytes than it holds; an address is the program's own business.
bool sockdata(Node* data, Node* length, ArgsCstr& view, int64_t& size) {
  return argscstr(data, view) && argsntgr(length, size) &&
         (view.size == SIZE_MAX || (size >= 0 && static_cast<uint64_t>(size) <= view.size));
}

// A peer that has gone makes send fail with EPIPE; it never ends the process.
Hand socksend(Args a) {
  int64_t sock, size, flags;
  ArgsCstr data;
  if (!argsntgr(a[0], sock) || !sockdata(a[1], a[2], data, size) || !argsntgr(a[3], flags)) return argsnone();
  return ntgrfrom(
      ::send(static_cast<int>(sock), data.text, static_cast<size_t>(size), static_cast<int>(flags) | MSG_NOSIGNAL));
}

Hand sockrecv(Args a) {
  int64_t sock, size, flags;
  void* buffer;
  if (!argsntgr(a[0], sock) || !argspntr(a[1], buffer) || !argsntgr(a[2], size) || !argsntgr(a[3], flags))
    return argsnone();
  return ntgrfrom(::recv(static_cast<int>(sock), buffer, static_cast<size_t>(size), static_cast<int>(flags)));
}

Hand socksndt(Args a) {
  int64_t sock, size, flags, addrsize;
  ArgsCstr data;
  void* addr;
  if (!argsntgr(a[0], sock) || !sockdata(a[1], a[2], data, size) || !argsntgr(a[3], flags) || !argspntr(a[4], addr) ||
      !argsntgr(a[5], addrsize))
    return argsnone();
  return ntgrfrom(::sendto(static_cast<int>(sock), data.text, static_cast<size_t>(size),
                           static_cast<int>(flags) | MSG_NOSIGNAL, static_cast<sockaddr*>(addr),
                           static_cast<socklen_t>(addrsize)));
}

Hand sockrcvf(Args a) {
  int64_t sock, size, flags;
  void *buffer, *addr, *addrsize;
  if (!argsntgr(a[0], sock) || !argspntr(a[1], buffer) || !argsntgr(a[2], size) || !argsntgr(a[3], flags) ||
      !argspntr(a[4], addr) || !argspntr(a[5], addrsize))
    return argsnone();
  return ntgrfrom(::recvfrom(static_cast<int>(sock), buffer, static_cast<size_t>(size), static_cast<int>(flags),
                             static_cast<sockaddr*>(addr), static_cast<socklen_t*>(addrsize)));
}

// ---- names and addresses ----

Hand socknami(Args a) {
  int64_t addrsize, hostsize, servsize, flags;
  void *addr, *host, *serv;
  if (!argspntr(a[0], addr) || !argsntgr(a[1], addrsize) || !argspntr(a[2], host) || !argsntgr(a[3], hostsize) ||
      !argspntr(a[4], serv) || !argsntgr(a[5], servsize) || !argsntgr(a[6], flags))
    return argsnone();
  return ntgrfrom(::getnameinfo(static_cast<sockaddr*>(addr), static_cast<socklen_t>(addrsize),
                                static_cast<char*>(host), static_cast<socklen_t>(hostsize), static_cast<char*>(serv),
                                static_cast<socklen_t>(servsize), static_cast<int>(flags)));
}

// gethostname buffer size: a null buffer is refused (the C call would write
// through it).
Hand sockhost(Args a) {
  void* buffer;
  int64_t size;
  if (!argsaddr(a[0], buffer) || !argsntgr(a[1], size)) return argsnone();
  return ntgrfrom(::gethostname(static_cast<char*>(buffer), static_cast<size_t>(size)));
}

// inet_ntop family binary buffer size: the text's address, or "0". Null
// addresses are refused.
Hand sockntop(Args a) {
  int64_t family, size;
  void *binary, *buffer;
  if (!argsntgr(a[0], family) || !argsaddr(a[1], binary) || !argsaddr(a[2], buffer) || !argsntgr(a[3], size))
    return argsnone();
  const char* text =
      ::inet_ntop(static_cast<int>(family), binary, static_cast<char*>(buffer), static_cast<socklen_t>(size));
  return argsplac(text);
}

// inet_pton family text destination: 1 done, 0 a malformed text, -1 an
// unknown family. Null addresses are refused.
Hand sockpton(Args a) {
  int64_t family;
  void *text, *binary;
  if (!argsntgr(a[0], family) || !argsaddr(a[1], text) || !argsaddr(a[2], binary)) return argsnone();
  return ntgrfrom(::inet_pton(static_cast<int>(family), static_cast<const char*>(text), binary));
}

// ---- byte order and constants ----

template <bool wide, bool tonet>
Hand sockordr(Args a) {
  int64_t v;
  if (!argsntgr(a[0], v)) return argsnone();
  if (wide) {
    uint32_t w = static_cast<uint32_t>(v);
    return ntgrfrou(tonet ? htonl(w) : ntohl(w));
  }
  uint16_t w = static_cast<uint16_t>(v);
  return ntgrfrou(tonet ? htons(w) : ntohs(w));
}

template <int64_t value>
Hand sockcnst(Args) {
  return ntgrfrom(value);
}

}  // namespace

// ---- registration ----

void bltnsock(BltnTabl& t) {
  bltnfast<sockcnst<48>, 0>(t, "addrinfo");
  bltnfast<sockcnst<AF_UNSPEC>, 0>(t, "af_unspec");
  bltnfast<sockcnst<AI_PASSIVE>, 0>(t, "ai_passive");
  bltnfast<sockcnst<520>, 0>(t, "fd_set");
  bltnfast<sockcnst<SOCK_STREAM>, 0>(t, "sock_stream");
  bltnside<sockclos, 1>(t, "closesocket");
  bltnfast<sockfrai, 1>(t, "freeaddrinfo");
  bltnfast<sockgaie, 1>(t, "gai_strerror");
  bltnfast<sockordr<true, true>, 1>(t, "htonl");
  bltnfast<sockordr<false, true>, 1>(t, "htons");
  bltnfast<sockordr<true, false>, 1>(t, "ntohl");
  bltnfast<sockordr<false, false>, 1>(t, "ntohs");
  bltnfast<sockhost, 2>(t, "gethostname");
  bltnside<socklist, 2>(t, "listen");
  bltnside<sockshut, 2>(t, "shutdown");
  bltnside<sockpeer<::accept>, 3>(t, "accept");
  bltnside<socklink<::bind>, 3>(t, "bind");
  bltnside<socklink<::connect>, 3>(t, "connect");
  bltnside<sockpeer<::getpeername>, 3>(t, "getpeername");
  bltnfast<sockpton, 3>(t, "inet_pton");
  bltnside<sockopen, 3>(t, "socket");
  bltnside<sockgait, 4>(t, "getaddrinfo");
  bltnfast<sockntop, 4>(t, "inet_ntop");
  bltnside<sockrecv, 4>(t, "recv");
  bltnside<socksend, 4>(t, "send");
  bltnside<sockopts, 5>(t, "setsockopt");
  bltnside<sockrcvf, 6>(t, "recvfrom");
  bltnside<socksndt, 6>(t, "sendto");
  bltnside<socknami, 7>(t, "getnameinfo");
}
