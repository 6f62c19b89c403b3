// HostAddress.cpp - the computer's name and its network address.
#include "platform/HostAddress.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace kyv {

// Room for the name and its terminating zero.
inline constexpr std::size_t kHostNameBuffer = 101;

// Reads the machine's name, resolves it to IPv4 and formats the first result as dotted decimal.
// Only a failure to read the name is reported as false; a failed lookup just leaves the address
// empty.
static std::string DottedAddress(const in_addr& addr) {
  // s_addr is held in network byte order, so its bytes in memory are already in printing order,
  // whatever the host's endianness.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&addr.s_addr);
  std::string text;
  for (std::size_t i = 0; i < sizeof(addr.s_addr); ++i) {
    if (i > 0) text += '.';
    text += std::to_string(bytes[i]);
  }
  return text;
}

static std::string FirstIpv4Address(const char* host_name) {
  addrinfo hints{};
  // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host_name, nullptr, &hints, &found) != 0 || !found)
    return {};
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  // The text must be built before the list is freed, as ipv4 points into it.
  std::string text = DottedAddress(ipv4->sin_addr);
  ::freeaddrinfo(found);
  return text;
}

bool GetHostNameAndAddress(std::string& host_name, std::string& address,
                           std::string& /*error_text*/) {
  address.clear();
  std::array<char, kHostNameBuffer> buffer{};
  // The last byte is withheld and stays zero, so the name is terminated even if it was cut. On
  // failure host_name keeps its old value, though address is already empty.
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return false;
  host_name = buffer.data();
  address = FirstIpv4Address(buffer.data());
  return true;
}

}  // namespace kyv
