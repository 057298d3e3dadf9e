/*
 * Checks which addresses UrlPolicy::allows lets through, from the scheme, the host and the host a
 * target may demand.
 */
#include "platform/net/url_policy.h"

#include <gtest/gtest.h>

namespace vexnor {
namespace {

TEST(UrlPolicyTest, OnlyWebAddressesAndPlainHttpOnlyToTheLoopback) {
  const struct {
    const char* url;
    const char* requiredHost;
    bool allowed;
  } cases[] = {
      {"https://example.org/a?b=c", "", true},
      {"HTTPS://Example.org/", "example.org", true},
      {"https://example.org.evil.net/", "example.org", false},
      {"https://user@evil.net/", "example.org", false},
      {"http://example.org/", "", false},
      {"http://127.0.0.1:8080/x", "", true},
      {"http://localhost/x", "127.0.0.1", false},
      {"http://[::1]:80/", "", true},
      {"file:///etc/passwd", "", false},
      {"ftp://example.org/", "", false},
      {"gopher://127.0.0.1/", "", false},
      {"example.org/path", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlPolicy::allows(c.url, HttpTarget{c.requiredHost}), c.allowed)
        << c.url << " " << c.requiredHost;
  }
}

}  // namespace
}  // namespace vexnor
