// The backend client against a server of the test's own on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "platform/device.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "publisher_sdk/core/tracking/ks_auth_manager.h"
#include "support/expect_log.h"
#include "support/loopback_server.h"
#include "support/temp_resources.h"

namespace {

using namespace KestrelSDK;
using namespace KestrelSDK::Public::Auth;
using KestrelSDK::Public::Common::KSMainThreadDispatcher;
using testsupport::LoopbackServer;
using Method = KSAuthServiceManager::KSAuthHttpMethod;
using Response = std::optional<platform::HttpResponse>;

std::string Ok(const std::string& body) { return LoopbackServer::Reply(200, body); }
std::string Down() { return LoopbackServer::Reply(500, "down"); }

// What one call reported through its callbacks.
struct Outcome {
    // Counts rather than flags, so that a callback firing twice shows up as 2 and a call reporting
    // both ways shows up in both.
    int Successes = 0;
    int Failures = 0;
    // Starts at -1 because 0 is a code that a failed call can really report, as it does for an
    // answer without a usable token.
    int64_t Code = -1;
    std::string Message;
    KSVerifyResponseObjects Envelope;

    // Both callbacks capture this, so an Outcome must stay where it is until its call has
    // reported. The tests keep it as a local and wait for it in the same scope.
    KSBaseAuthServiceManager::Success OnSuccess() {
        return [this](const Response&, const KSVerifyResponseObjects& data) {
            ++Successes;
            Envelope = data;
        };
    }
    KSBaseAuthServiceManager::Failure OnFailure() {
        return [this](const Response&, int64_t code, const std::string& message) {
            ++Failures;
            Code = code;
            Message = message;
        };
    }
    bool Reported() const { return Successes + Failures > 0; }
};

bool Has(const std::string& request, const std::string& part) { return request.find(part) != std::string::npos; }

// ResetSdkState does not drop the auth and internal-service singletons, so the fixture does it on
// both sides of a test; a token left behind would let the next test skip its sign-in. The member
// order matters too: resources is declared before sdk, so it is there before the world is built
// and goes after it.
class BackendClient : public testing::Test {
protected:
    void SetUp() override {
        Utils::KSSingleton<KSAuthManager>::ResetInstance();
        Utils::KSSingleton<KSInternalServiceManager>::ResetInstance();
    }
    void TearDown() override {
        Utils::KSSingleton<KSAuthManager>::ResetInstance();
        Utils::KSSingleton<KSInternalServiceManager>::ResetInstance();
    }

    // The main document with the server's address, written with a trailing "/" as people do.
    void Serve(LoopbackServer& server) {
        // Two slashes follow the address here, while the sign-in test expects the request path to
        // start with exactly "/auth/login", so the client has to strip the whole run of them and
        // not just one.
        resources.Write("ks_main_config.json", R"({"configVersion": 2, "app": {"baseApiDomain": ")" + server.Address() +
                                                   R"(//", "appKey": "app-key-1", "gameCode": "marlow",
                                    "packageName": {"android": "com.marlow.game", "ios": "com.marlow.game"}},
                            "appsflyer": {"devKey": "dev-key-0000", "iosAppId": "id1"}})");
    }

    // Hands the routine to the dispatcher that SdkWorld bootstrapped. The test then has to run
    // frames, through RunUntil or sdk.Run, to carry it forward.
    void Start(engine::Routine routine) { KSMainThreadDispatcher::EnqueueCoroutine(std::move(routine)); }

    // Runs frames (each 1/30 s of game time) until the condition holds; false after ten seconds of real time.
    template <class F>
    bool RunUntil(F done) {
        // Two clocks are at work. The server answers in real time, so the limit is real time,
        // while waits inside the SDK count game time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            sdk.Frames(1);
            ++frames;
            // Gives the server real time to answer between frames. A retry delay of one game
            // second still passes in 30 frames, or roughly 30 ms of sleeping.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    testsupport::TempResources resources;
    testsupport::SdkWorld sdk;
    int frames = 0;
};

// A single UpConfigs call causes both exchanges: with no token held it signs in first, then
// uploads with the token just received. The server's answers are therefore listed in that order,
// and the outcome describes the upload, as the "stored" message shows.
TEST_F(BackendClient, SignsInThenUploadsTheChecklistWithTheBearerToken) {
    const std::string token = "tok-5f1e-secret-9a";
    LoopbackServer server({Ok(R"({"success": true, "data": {"access_token": ")" + token + R"("}})"),
                           Ok(R"({"success": true, "code": 0, "message": "stored"})")});
    Serve(server);
    Outcome upload;
    Start(KSInternalServiceManager::SharedInstance().UpConfigs({{"ads_config", std::string("ok")}, {"units", 3}},
                                                               upload.OnSuccess(), upload.OnFailure()));
    ASSERT_TRUE(RunUntil([&] { return upload.Reported(); }));
    EXPECT_EQ(upload.Successes, 1);
    EXPECT_EQ(upload.Failures, 0);
    EXPECT_EQ(upload.Envelope.Message, "stored");
    EXPECT_TRUE(KSAuthManager::SharedInstance().IsAuthed());
    EXPECT_FALSE(KSAuthManager::SharedInstance().IsAuthing());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string& login = requests[0];
    EXPECT_TRUE(login.starts_with("POST /auth/login HTTP/1.1\r\n")) << login; // the trailing "/" is gone
    EXPECT_TRUE(Has(login, "Content-Type: application/json\r\n"));
    EXPECT_TRUE(Has(login, "x-app-key: app-key-1\r\n"));
    EXPECT_TRUE(Has(login, "os: android\r\n"));
    // No token exists yet at sign-in, so the header must be absent rather than sent empty.
    EXPECT_FALSE(Has(login, "Authorization"));
    EXPECT_TRUE(login.ends_with(R"({"device_id":")" + platform::Device::UniqueId() + R"("})"));

    const std::string& checklist = requests[1];
    EXPECT_TRUE(checklist.starts_with("POST /sdk-checklists/data-checklist HTTP/1.1\r\n"));
    EXPECT_TRUE(Has(checklist, "Authorization: Bearer " + token + "\r\n"));
    // The checklist values keep their types on the way out: the string is quoted, the number 3 is
    // not. Matching the end of the request pins the whole body, including the order of its
    // members.
    EXPECT_TRUE(checklist.ends_with(R"({"bundle_number":")" + platform::Device::PackageId() + R"(","app_version":")" +
                                    platform::Device::AppVersion() +
                                    R"(","data_verify":{"ads_config":"ok","units":3}})"));

    // The token went to the server and nowhere else: not into the log, not into any file of the data folder.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info,
                                      R"([KSAuth] response: {"success": true, "data": {"access_token": "***"}})"));
    // Searches the whole history at every level, since the masked line checked above does not rule
    // out another line that carries the token.
    for (const auto& entry : engine::Log::History())
        EXPECT_FALSE(Has(entry.Message, token)) << entry.Message;
    for (const auto& file : std::filesystem::recursive_directory_iterator(platform::DataFolder::Path())) {
        if (!file.is_regular_file()) continue;
        std::stringstream content;
        content << std::ifstream(file.path(), std::ios::binary).rdbuf();
        EXPECT_FALSE(Has(content.str(), token)) << file.path();
    }
}

// Three 500 answers use up the sign-in's attempts. The upload depends on the sign-in, so it sends
// nothing itself but still passes the failure on to its own caller, once and with the sign-in's
// code.
TEST_F(BackendClient, FailedAttemptsAreRetriedOneSecondApartAndReportedOnce) {
    LoopbackServer server({Down(), Down(), Down()});
    Serve(server);
    Outcome upload;
    Start(KSInternalServiceManager::SharedInstance().UpConfigs({}, upload.OnSuccess(), upload.OnFailure()));
    std::vector<int> seenAt; // the frame at which each request had reached the server
    ASSERT_TRUE(RunUntil([&] {
        // A loop and not an if, so that each request gets an entry even when several arrive
        // between two checks.
        while (seenAt.size() < server.Requests().size())
            seenAt.push_back(frames);
        return upload.Reported();
    }));
    ASSERT_EQ(seenAt.size(), 3u); // the sign-in's three attempts; the upload is never tried
    // One second is 30 frames of 1/30 s. If the first request is seen at frame 2, the second may
    // not show before frame 32. Counting frames keeps the check independent of how fast the
    // machine runs.
    EXPECT_GE(seenAt[1] - seenAt[0], 30);
    EXPECT_GE(seenAt[2] - seenAt[1], 30);
    // Two seconds are longer than the one-second retry gap, so a fourth attempt or a second report
    // would have time to appear before the counts are checked.
    sdk.Run(2); // nothing more comes later
    EXPECT_EQ(upload.Failures, 1);
    EXPECT_EQ(upload.Successes, 0);
    EXPECT_EQ(upload.Code, 500);
    for (const char* line :
         {"[KSAuth] attempt 1/3 failed: HTTP/1.1 500", "[KSAuth] attempt 2/3 failed", "[KSAuth] attempt 3/3 failed"})
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, line)) << line;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[KSAuth] DoAuthen failed [500]"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[KSInternal] Auth failed [500]"));
    // The upload has to stop at the failed sign-in; going on without a token would log this
    // second, misleading error.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Access token is missing"));
    EXPECT_EQ(server.Requests().size(), 3u);
}

// Each answer arrives with status 200, so the failure has to come from reading the body, and the
// reported code is 0 instead of an HTTP status.
TEST_F(BackendClient, AnAnswerWithoutAUsableTokenIsAFailedSignIn) {
    struct Case {
        const char* answer;
        const char* message;
    };
    // The first four are valid JSON whose token is absent, empty, not a string, or holds a line
    // break. In that last one the JSON escapes decode to a real CR LF, which would end the
    // Authorization line and begin another header. The rest fail earlier: two do not parse, and
    // the array parses but is not an object.
    const Case cases[] = {
        {R"({"success": true, "data": {}})", "access_token not found in response"},
        {R"({"success": true, "data": {"access_token": ""}})", "access_token not found in response"},
        {R"({"data": {"access_token": 42}})", "access_token not found in response"},
        {R"({"data": {"access_token": "a\r\nx-admin: 1"}})", "access_token not found in response"},
        {R"(<html>busy</html>)", "response: not valid JSON"},
        {R"({"data": {"access_token": "half-a-tok)", "response: not valid JSON"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        LoopbackServer server({Ok(c.answer)});
        Serve(server);
        // Each case has a new server and so a new address. Both resets come after Serve has
        // written the document and before the sign-in, so that the client reads this case's
        // address and begins with no sign-in state.
        Utils::KSSingleton<KSAuthManager>::ResetInstance();
        Config::KSConfigController::ResetForTests();
        Outcome signIn;
        Start(KSAuthManager::SharedInstance().DoAuthen(signIn.OnSuccess(), signIn.OnFailure()));
        ASSERT_TRUE(RunUntil([&] { return signIn.Reported(); }));
        EXPECT_EQ(signIn.Successes, 0);
        EXPECT_EQ(signIn.Failures, 1);
        EXPECT_EQ(signIn.Code, 0);
        EXPECT_TRUE(Has(signIn.Message, c.message)) << signIn.Message;
        EXPECT_FALSE(KSAuthManager::SharedInstance().IsAuthed());
        // The flag must drop on failure as well, because later callers wait while a sign-in is
        // under way.
        EXPECT_FALSE(KSAuthManager::SharedInstance().IsAuthing());
    }
    // The cut-off answer cannot be parsed, so its token cannot be found and masked as a member.
    // The parse error must therefore not quote the text.
    for (const auto& entry : engine::Log::History())
        EXPECT_FALSE(Has(entry.Message, "half-a-tok")) << entry.Message;
    testsupport::AllowLoggedError("[KSAuth] DoAuthen failed [0]");
    testsupport::AllowLoggedError("[KSAuth] parse error");
}

TEST_F(BackendClient, GetSendsTheBodyAsAQueryAndTheEnvelopeIsHandedOnAsItCame) {
    LoopbackServer server({Ok(R"({"SUCCESS": false, "code": 7, "Message": "stale", "data": {"n": 1}})")});
    Serve(server);
    KSAuthServiceManager client;
    engine::json::Value body;
    body.Write().Member("a").SetInt(1);
    body.Write().Member("b").SetString("x y&z");
    // The space and the "&" in b must be escaped; a bare "&" would end the value at "x y" and
    // start another parameter.
    Outcome call;
    Start(client.CallAPI("/status", Method::Get, std::move(body), call.OnSuccess(), call.OnFailure(), 3, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return call.Reported(); }));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].starts_with("GET /status?a=1&b=x%20y%26z HTTP/1.1\r\n")) << server.Requests()[0];
    // A finished exchange is a success whatever the envelope says; members match ignoring case.
    EXPECT_EQ(call.Successes, 1);
    EXPECT_FALSE(call.Envelope.Success);
    EXPECT_EQ(call.Envelope.Code, 7);
    EXPECT_EQ(call.Envelope.Message, "stale");
    // The data is written out again from the parsed value, so the space after the colon in the
    // answer is gone.
    EXPECT_EQ(call.Envelope.DataToString(), R"({"n":1})");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "[KSAuth] Get " + server.Url("/status?a=1")));
}

// Both uploads are started before any frame runs, so the second finds the sign-in unfinished.
// Three requests prove the sharing: one login and two uploads, where separate sign-ins would make
// four. The login answer has no "success" member, so the token alone decides, and "{}" is enough
// of an envelope for an upload to succeed.
TEST_F(BackendClient, ASecondCallerWaitsForTheSignInUnderWay) {
    LoopbackServer server({Ok(R"({"data": {"access_token": "t1"}})"), Ok("{}"), Ok("{}")});
    Serve(server);
    Outcome first, second;
    Start(KSInternalServiceManager::SharedInstance().UpConfigs({}, first.OnSuccess(), first.OnFailure()));
    Start(KSInternalServiceManager::SharedInstance().UpConfigs({}, second.OnSuccess(), second.OnFailure()));
    ASSERT_TRUE(RunUntil([&] { return first.Reported() && second.Reported(); }));
    EXPECT_EQ(first.Successes + second.Successes, 2);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].starts_with("POST /auth/login "));
    EXPECT_TRUE(Has(requests[2], "Authorization: Bearer t1\r\n"));
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Info, "[KSAuth] EnsureAuthenticated — waiting for ongoing auth..."));
}

// Two ways to finish without traffic: EnsureAuthenticated returns at once when a token is held,
// and CallAPI with 0 attempts calls neither callback. A caller that waits for a report would wait
// forever in the second case.
TEST_F(BackendClient, CallsThatNeedNoRequestSendNone) {
    LoopbackServer server({});
    Serve(server);
    KSAuthManager::SharedInstance().SetAccessToken("held");
    Outcome ensure, none;
    Start(KSAuthManager::SharedInstance().EnsureAuthenticated(ensure.OnFailure()));
    KSAuthServiceManager client;
    Start(client.CallAPI("/x", Method::Post, {}, none.OnSuccess(), none.OnFailure(), 0, 1.0f));
    sdk.Run(1);
    EXPECT_FALSE(ensure.Reported());
    EXPECT_FALSE(none.Reported());
    EXPECT_TRUE(server.Requests().empty());
    // Also rules out a request that has started but not yet reached the server's list.
    EXPECT_EQ(platform::Http::InFlight(), 0u);
}

} // namespace
