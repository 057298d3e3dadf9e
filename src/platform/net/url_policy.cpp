/*
 * Decides whether an address may be requested, using libcurl's URL parser. hostOf and allows both
 * go through parse, which yields a lower-case scheme and host or nothing, and nothing means
 * refusal. The later comparisons can then be plain string equality.
 */
#include "platform/net/url_policy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace vexnor {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which) {
  // curl allocates the text it returns, so it is copied into a string and released here with
  // curl_free; no curl memory leaves this function.
  char* value = nullptr;
  if (curl_url_get(url, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

std::string lowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct ParsedUrl {
  std::string scheme;
  std::string host;
};

std::optional<ParsedUrl> parse(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  // No default scheme: an address must say what it is.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  const std::optional<std::string> scheme = part(handle.get(), CURLUPART_SCHEME);
  const std::optional<std::string> host = part(handle.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  return ParsedUrl{lowerCase(*scheme), lowerCase(*host)};
}

}  // namespace

std::optional<std::string> UrlPolicy::hostOf(const std::string& url) {
  const std::optional<ParsedUrl> parsed = parse(url);
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) return std::nullopt;
  return parsed->host;
}

bool UrlPolicy::isLoopbackHost(const std::string& host) {
  // Whole-string comparison, so the host must already be lower case, and an IPv6 host keeps its
  // brackets.
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool UrlPolicy::allows(const std::string& url, const HttpTarget& target) {
  const std::optional<ParsedUrl> parsed = parse(url);
  if (!parsed) return false;
  if (parsed->scheme != "https" && !(parsed->scheme == "http" && isLoopbackHost(parsed->host))) return false;
  // An empty required host accepts whatever passed the scheme test; otherwise the whole host must
  // match, so a subdomain does not.
  return target.requiredHost.empty() || parsed->host == lowerCase(target.requiredHost);
}

}  // namespace vexnor
