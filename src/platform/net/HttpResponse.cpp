/*
 * Looks headers up by linear scan; an absent header and an empty one give the same result.
 */
#include "platform/net/HttpResponse.h"

#include <strings.h>

namespace platform::net {

std::string HttpResponse::header(const std::string& name) const {
    for (const HttpHeader& h : headers) {
        if (::strcasecmp(h.name.c_str(), name.c_str()) == 0) {
            return h.value;
        }
    }
    return {};
}

}  // namespace platform::net
