#include "notifications/webhook_url.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/by_name.h"
#include "support/words_of_failure.h"

namespace host {

namespace {

TEST(WebhookUrl, IsTakenApart) {
  const WebhookUrl url = webhookUrlOf("http://us%40er:p%3Aw@127.0.0.1:8080/hook/a%20b?key=1&x=%2F");
  EXPECT_FALSE(url.isEncrypted);
  EXPECT_EQ(url.host, "127.0.0.1");
  EXPECT_EQ(url.port, 8080);
  EXPECT_EQ(url.target, "/hook/a%20b?key=1&x=%2F");
  EXPECT_EQ(url.credentials, "us@er:p:w");
}

struct OriginRow {
  std::string name;
  std::string url;
  std::string origin;
  std::string hostField;
  std::string target;
};

class WebhookOriginTest : public testing::TestWithParam<OriginRow> {};

TEST_P(WebhookOriginTest, ShowsNothingThatIsSecret) {
  const WebhookUrl url = webhookUrlOf(GetParam().url);
  EXPECT_EQ(url.origin(), GetParam().origin);
  EXPECT_EQ(url.hostField(), GetParam().hostField);
  EXPECT_EQ(url.target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, WebhookOriginTest,
    testing::Values(OriginRow{"Address", "http://127.0.0.1/", "http://127.0.0.1", "127.0.0.1", "/"},
                    OriginRow{"UsualPort", "http://127.0.0.1:80/x", "http://127.0.0.1", "127.0.0.1", "/x"},
                    OriginRow{"AnotherPort", "http://127.0.0.2:8081/x", "http://127.0.0.2:8081",
                              "127.0.0.2:8081", "/x"},
                    OriginRow{"Six", "http://[::1]:8080/x", "http://[::1]:8080", "[::1]:8080", "/x"},
                    OriginRow{"Name", "HTTP://LocalHost/x", "http://LocalHost", "LocalHost", "/x"},
                    OriginRow{"NoPath", "http://localhost", "http://localhost", "localhost", "/"},
                    OriginRow{"QueryAlone", "http://localhost?k=v", "http://localhost", "localhost", "/?k=v"},
                    OriginRow{"Secrets", "http://u:p@localhost/T0/B1?token=t", "http://localhost",
                              "localhost", "/T0/B1?token=t"}),
    ByName());

struct RefusalRow {
  std::string name;
  std::string url;
  std::string words;
};

class WebhookRefusalTest : public testing::TestWithParam<RefusalRow> {};

TEST_P(WebhookRefusalTest, SaysWhyAndShowsNothing) {
  EXPECT_EQ(wordsOfFailure<std::invalid_argument>([] { webhookUrlOf(GetParam().url); }), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, WebhookRefusalTest,
    testing::Values(
        RefusalRow{"Empty", "", "is not a URL"}, RefusalRow{"Word", "hook", "is not a URL"},
        RefusalRow{"Blank", "http://localhost/a b", "is not a URL"},
        RefusalRow{"LineEnd", "http://localhost/a\r\nX:%20y", "is not a URL"},
        RefusalRow{"Port", "http://localhost:99999/", "has a port that is none"},
        RefusalRow{"PortZero", "http://localhost:0/", "has a port that is none"},
        RefusalRow{"Scheme", "ftp://localhost/", "is not a URL of https or http"},
        RefusalRow{"File", "file:///etc/passwd", "is not a URL of https or http"},
        RefusalRow{"NoHost", "http:///x", "names no host"},
        RefusalRow{"NoAuthority", "http:/x", "names no host"},
        RefusalRow{"Fragment", "http://localhost/#x", "has a fragment, which is sent to nobody"},
        RefusalRow{"User", "http://a%3Ab:c@localhost/", "has a colon in its user's name"},
        RefusalRow{"ClearName", "http://ops.example/", "goes in clear to another host than the loopback"},
        RefusalRow{"ClearLikeLocal", "http://localhost.ops.example/",
                   "goes in clear to another host than the loopback"},
        RefusalRow{"ClearAddress", "http://192.0.2.1/", "goes in clear to another host than the loopback"},
        RefusalRow{"ClearAnyAddress", "http://0.0.0.0/", "goes in clear to another host than the loopback"},
        RefusalRow{"LineEndInHost", "http://ops%0d%0aX.example/",
                   "has another character in its host than letters, digits, '-', '_' and '.'"},
        RefusalRow{"ClearMapped", "http://[::2]/", "goes in clear to another host than the loopback"}),
    ByName());

}  // namespace

}  // namespace host
