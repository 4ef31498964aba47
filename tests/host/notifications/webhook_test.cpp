#include "notifications/webhook.h"

#include <gmock/gmock.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <future>
#include <thread>

#include "atomic_file.h"
#include "support/by_name.h"
#include "support/temporary_folder.h"
#include "support/words_of_failure.h"

namespace host {

namespace {

using boost::asio::ip::tcp;
using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::HasSubstr;

constexpr char kSecret[] = "It is a secret, 32 bytes long. :)";

/// Takes one connection, reads a request, and answers as it is told; then it waits for the client to go.
class OneAnswer {
 public:
  OneAnswer(std::string answer, bool goes)
      : m_acceptor(m_io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)) {
    m_request = std::async(std::launch::async,
                           [this, answer = std::move(answer), goes] { return serve(answer, goes); });
  }

  std::uint16_t port() const { return m_acceptor.local_endpoint().port(); }
  /// What came, once the client has gone.
  std::string request() { return m_request.get(); }

 private:
  std::string serve(const std::string& answer, bool goes) {
    tcp::socket client = m_acceptor.accept();
    boost::system::error_code error;
    std::string request;
    while (!isWhole(request) && !error) request += some(client, error);
    boost::asio::write(client, boost::asio::buffer(answer), error);
    if (goes) client.shutdown(tcp::socket::shutdown_send, error);
    for (error = {}; !error;) some(client, error);
    return request;
  }

  static std::string some(tcp::socket& client, boost::system::error_code& error) {
    std::array<char, 4096> part{};
    return {part.data(), client.read_some(boost::asio::buffer(part), error)};
  }

  static bool isWhole(const std::string& request) {
    return request.find("\r\n\r\n") != std::string::npos && request.back() == '}';
  }

  boost::asio::io_context m_io;
  tcp::acceptor m_acceptor;
  std::future<std::string> m_request;
};

class WebhookTest : public testing::Test {
 protected:
  WebhookTest() { makePrivateFile(std::filesystem::u8path(secretFile()), kSecret); }

  std::string secretFile() const { return (m_folder / "secret").string(); }

  std::unique_ptr<Webhook> webhookFor(const std::string& url, milliseconds patience = seconds(30)) const {
    return std::make_unique<Webhook>(
        WebhookTarget{webhookUrlOf(url), secretFile(), {}}, 2,
        Webhook::Settings{patience, [] { return 1700000000 * kTicksPerSecond; }, "mirn-host/1.2.3.4"});
  }

  static std::string urlOf(const OneAnswer& server) {
    return "http://user:word@127.0.0.1:" + std::to_string(server.port()) + "/hook?key=1";
  }

  const Delivery m_delivery{"the-id", "alarm", "raised", R"({"event":"raised"})"};
  TemporaryFolder m_folder;
};

TEST_F(WebhookTest, PostsASignedRequest) {
  OneAnswer server("HTTP/1.1 204 No Content\r\n\r\n", false);
  const auto webhook = webhookFor(urlOf(server));
  EXPECT_EQ(webhook->tell(m_delivery), "");
  EXPECT_EQ(server.request(),
            "POST /hook?key=1 HTTP/1.1\r\n"
            "Host: 127.0.0.1:" +
                std::to_string(webhookUrlOf(urlOf(server)).port) +
                "\r\n"
                "User-Agent: mirn-host/1.2.3.4\r\n"
                "Connection: close\r\n"
                "Content-Type: application/json\r\n"
                "Authorization: Basic dXNlcjp3b3Jk\r\n"
                "Mirn-Delivery: the-id\r\n"
                "Mirn-Signature: "
                "t=1700000000,v1=19cbccedcc1ce401dbf97891d666dee4432dc36c72df87211e035bd2598ce08f\r\n"
                "Content-Length: 18\r\n\r\n" +
                m_delivery.body);
}

TEST_F(WebhookTest, ItsNameShowsNothingThatIsSecret) {
  EXPECT_EQ(webhookFor("http://user:word@127.0.0.1:81/hook?key=1")->name(),
            "webhook 2 (http://127.0.0.1:81)");
}

struct AnswerRow {
  std::string name;
  std::string answer;
  std::string failure;
  bool goes = false;  ///< The server closes behind its answer.
};

class WebhookAnswerTest : public WebhookTest, public testing::WithParamInterface<AnswerRow> {};

TEST_P(WebhookAnswerTest, IsASuccessOrIsNot) {
  OneAnswer server(GetParam().answer, GetParam().goes);
  EXPECT_EQ(webhookFor(urlOf(server))->tell(m_delivery), GetParam().failure);
  server.request();
}

const std::string kOk = "HTTP/1.1 200 OK\r\n";

INSTANTIATE_TEST_SUITE_P(
    Answers, WebhookAnswerTest,
    testing::Values(
        AnswerRow{"Ok", kOk + "Content-Length: 2\r\n\r\nok", ""},
        AnswerRow{"Accepted", "HTTP/1.1 202 X\r\n\r\n", ""},
        AnswerRow{"OlderHttp", "HTTP/1.0 200 OK\r\n\r\nok", "", true},
        AnswerRow{"BodyThatIsMissing", kOk + "Content-Length: 1000000\r\n\r\n", "", true},
        AnswerRow{"EndlessBody", kOk + "Transfer-Encoding: chunked\r\n\r\nffffffff\r\n", ""},
        AnswerRow{"Interim", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 X\r\nA: b\r\n\r\n" + kOk + "\r\n",
                  ""},
        AnswerRow{"InterimThenRefusal", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 500 X\r\n\r\n",
                  "it answers with the status 500"},
        AnswerRow{"Redirect", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/\r\n\r\n",
                  "it answers with the status 302, and redirects are not followed"},
        AnswerRow{"Refusal", "HTTP/1.1 400 Bad\r\n\r\n", "it answers with the status 400"},
        AnswerRow{"Failure", "HTTP/1.1 503 X\r\nRetry-After: 1\r\n\r\n", "it answers with the status 503"},
        AnswerRow{"Switching", "HTTP/1.1 101 X\r\n\r\n", "it answers with the status 101"},
        AnswerRow{"Garbage", "SSH-2.0-OpenSSH\r\n", "its answer is not HTTP: bad version"},
        AnswerRow{"WrongLength", kOk + "Content-Length: two\r\n\r\n",
                  "its answer is not HTTP: bad Content-Length"},
        AnswerRow{"Nothing", "", "it gives no answer: End of file", true},
        AnswerRow{"HalfAHeader", kOk, "it gives no answer: End of file", true},
        AnswerRow{"HugeHeader", kOk + "A: " + std::string(100000, 'a'),
                  "the header of its answer is larger than 4 KiB"},
        AnswerRow{"ManyInterims",
                  [] {
                    std::string all;
                    for (int i = 0; i < 1000; ++i) all += "HTTP/1.1 100 Continue\r\n\r\n";
                    return all;
                  }(),
                  "the header of its answer is larger than 4 KiB"}),
    ByName());

TEST_F(WebhookTest, OneThatHangsIsLeft) {
  OneAnswer server("", false);
  EXPECT_EQ(webhookFor(urlOf(server), seconds(1))->tell(m_delivery), "it gives no answer: it took too long");
  server.request();
}

TEST_F(WebhookTest, OneThatTricklesIsLeftAfterTheWholeTime) {
  boost::asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  auto server = std::async(std::launch::async, [&] {
    tcp::socket client = acceptor.accept();
    boost::system::error_code error;
    boost::asio::write(client, boost::asio::buffer(kOk + "A: "), error);
    while (!error) {
      boost::asio::write(client, boost::asio::buffer("a", 1), error);
      std::this_thread::sleep_for(milliseconds(20));
    }
  });
  const std::string url = "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/";
  EXPECT_EQ(webhookFor(url, seconds(1))->tell(m_delivery), "it gives no answer: it took too long");
  server.get();
}

TEST_F(WebhookTest, OneThatIsNotThereIsTold) {
  boost::asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  const auto port = acceptor.local_endpoint().port();
  acceptor.close();
  EXPECT_THAT(webhookFor("http://127.0.0.1:" + std::to_string(port) + "/x?key=1")->tell(m_delivery),
              HasSubstr("it cannot be reached: "));
}

TEST_F(WebhookTest, AStopEndsWhatHangs) {
  OneAnswer server("", false);
  const auto webhook = webhookFor(urlOf(server), seconds(3600));
  auto told = std::async(std::launch::async, [&] { return webhook->tell(m_delivery); });
  EXPECT_EQ(told.wait_for(milliseconds(50)), std::future_status::timeout);
  webhook->stop();
  ASSERT_EQ(told.wait_for(seconds(20)), std::future_status::ready);
  EXPECT_NE(told.get(), "");
  server.request();
  EXPECT_EQ(webhook->tell(m_delivery), "the host stops");
}

TEST_F(WebhookTest, NeedsItsSecret) {
  EXPECT_THAT(wordsOfFailure<std::runtime_error>([] {
                Webhook({webhookUrlOf("http://user:word@localhost/?key=1"), "/nowhere/secret", {}}, 1, {});
              }),
              "webhook 1 (http://localhost): the secret's file /nowhere/secret is not there");
}

}  // namespace

}  // namespace host
