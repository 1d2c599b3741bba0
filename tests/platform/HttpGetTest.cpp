// The GET stand-in's own guards: a body too large for its purpose, and a
// request stopped or dropped before its reply never calls back.

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "HttpGet.h"
#include "LoopbackHttpServer.h"

namespace {

// The 3000 ms limit is below the tests' 5000 ms waits, so a stuck request ends with a result
// before a wait gives up.
HttpRequest RequestTo(const LoopbackHttpServer& server) {
    HttpRequest request;
    request.url = QUrl(server.Url() + QStringLiteral("/v.txt"));
    request.timeLimitMs = 3000;
    return request;
}

TEST(HttpGetTest, ABodyOverTheLimitIsRefused) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.response = LoopbackHttpServer::Response(200, "OK", QByteArray(5000, 'x'));
    HttpGet get;
    // The limit is inclusive: 5000 bytes pass at 5000 and are refused at 4999 with an empty body.
    // One HttpGet serves both runs, because the first one has called back before the second
    // starts.
    for (qint64 limit : {5000, 4999}) {
        std::optional<HttpResult> result;
        HttpRequest request = RequestTo(server);
        request.maxBodyBytes = limit;
        ASSERT_TRUE(get.Start(request, [&](const HttpResult& r) { result = r; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        if (limit == 5000) {
            EXPECT_EQ(result->outcome, HttpOutcome::Ok);
            EXPECT_EQ(result->body.size(), 5000);
        } else {
            EXPECT_EQ(result->outcome, HttpOutcome::TooLarge);
            EXPECT_TRUE(result->body.isEmpty());
        }
    }
}

TEST(HttpGetTest, AStoppedOrDroppedRequestNeverCallsBack) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.behaviour = LoopbackHttpServer::Behaviour::Silent;
    int calls = 0;

    auto get = std::make_unique<HttpGet>();
    ASSERT_TRUE(get->Start(RequestTo(server), [&](const HttpResult&) { ++calls; }));
    EXPECT_TRUE(get->IsRunning());
    // One at a time.
    EXPECT_FALSE(get->Start(RequestTo(server), [&](const HttpResult&) { ++calls; }));
    // Waiting until the server holds the request means Abort stops a request that was already
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
    get->Abort();
    EXPECT_FALSE(get->IsRunning());

    ASSERT_TRUE(get->Start(RequestTo(server), [&](const HttpResult&) { ++calls; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 5000));
    // The object is destroyed while its request is held open. The request is then answered, and
    // the 200 ms wait gives any stray callback time to run, so calls must stay 0.
    get.reset();
    server.AnswerHeld(LoopbackHttpServer::Response(200, "OK", "1\n"));
    QTest::qWait(200);
    EXPECT_EQ(calls, 0);
}

} // namespace
