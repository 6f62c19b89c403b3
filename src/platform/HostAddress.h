// HostAddress.h - the computer's name and its network address, for the
// start-up box.
#pragma once

#include <string>

namespace kyv {

// `host_name` := the computer's name and `address` := the dotted decimal
// form of its first IPv4 address (empty when the name cannot be looked
// up); true when the name could be read. `error_text` is left as it was:
// the socket start-up failures it reported elsewhere cannot happen here.
bool GetHostNameAndAddress(std::string& host_name, std::string& address,
                           std::string& error_text);

}  // namespace kyv
