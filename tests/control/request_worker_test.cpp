/*
 * Steps a RequestWorker through its queue by hand on the test's own thread, with a fake client
 * answering in place of the network. The request tests post a code with its texts, call runTurn,
 * and then look at what the sink recorded, what getResultValue holds and which forms the client
 * was sent. The test and the worker share one account, so a token set between turns changes how a
 * waiting request is treated. Two tests go through the credentials file in the test folder
 * instead, and two call static checks that need no worker.
 */
#include "control/web/request_worker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "control/panel_fixture.h"
#include "control/web/stored_credentials.h"
#include "control/web/web_texts.h"
#include "control/web_fixture.h"

namespace vexnor {
namespace {

using test_support::FakeHttpClient;
using test_support::RecordingResultSink;

// worker_ is declared last so that it is destroyed before the account, client and sink it works
// with.
class RequestWorkerTest : public test_support::PanelTest {
 protected:
  void SetUp() override {
    // folder_ belongs to the base fixture, so its set-up runs first. The credentials tests write
    // into the folder made here, and an output stream does not create missing directories.
    PanelTest::SetUp();
    std::filesystem::create_directories(folder_->path() / "user");
  }
  RequestWorker& worker() {
    if (!worker_) {
      worker_ = std::make_unique<RequestWorker>(*state_, account_, http_,
                                                test_support::serviceSettings("http://127.0.0.1:9"), sink_);
    }
    return *worker_;
  }
  std::filesystem::path credentialsFile() const { return folder_->path() / "user" / "account.dat"; }

  WebAccount account_;
  FakeHttpClient http_;
  RecordingResultSink sink_;
  std::unique_ptr<RequestWorker> worker_;
};

TEST_F(RequestWorkerTest, ADownloadWaitsInTheQueueUntilSignedIn) {
  // Echoes the first twelve characters of the request's opened text, so the result tells which
  // request was answered: song1&action is exactly twelve.
  http_.reply = [](const HttpRequest& request) {
    return test_support::plainServiceReply(u"reply to " +
                                           test_support::openedParameter(request.formBody).substr(0, 12));
  };
  worker().postRequest(RequestWorker::kDownloadCode, u"song1", Text());
  worker().postRequest(RequestWorker::kListCode);
  // The download goes back behind the list, which is served on the next turn.
  ASSERT_TRUE(worker().runTurn());
  EXPECT_TRUE(sink_.taken().empty());
  ASSERT_TRUE(worker().runTurn());
  EXPECT_EQ(sink_.taken(), std::vector<std::string>{"104:32:"});
  // The download is alone in the queue now. Without a token it is put back again, and the turn
  // still returns true.
  ASSERT_TRUE(worker().runTurn());
  EXPECT_TRUE(sink_.taken().empty());

  account_.token.set(u"tok");
  Text shown;
  worker().setStatusPoster([&](TextView text) { shown = Text(text); });
  ASSERT_TRUE(worker().runTurn());
  EXPECT_EQ(sink_.taken(), std::vector<std::string>{"104:33:"});
  EXPECT_EQ(shown, texts::kDownloadStatus);
  EXPECT_EQ(worker().getResultValue(u""), u"reply to song1&action");
  ASSERT_TRUE(worker().runTurn());
  EXPECT_TRUE(sink_.taken().empty());
}

TEST_F(RequestWorkerTest, UnusedCodesAreDroppedAndTheEndStopsTheLoop) {
  worker().postRequest(34);
  // The list stands behind the end code. The second turn returns false at the end code, so the
  // list is not served and the client sees no request.
  worker().postRequest(RequestWorker::kEndCode);
  worker().postRequest(RequestWorker::kListCode);
  EXPECT_TRUE(worker().runTurn());
  EXPECT_FALSE(worker().runTurn());
  EXPECT_TRUE(sink_.taken().empty());
  EXPECT_TRUE(http_.sent.empty());
}

TEST_F(RequestWorkerTest, AFetchKeepsItsTagBeforeTheText) {
  // The body has no closing newline, but the expected result ends its last line with one as well.
  http_.reply = [](const HttpRequest&) { return HttpResponse{true, 200, "line one\nline two"}; };
  worker().postRequest(RequestWorker::kFetchCode, u"T", u"http://127.0.0.1:9/page");
  ASSERT_TRUE(worker().runTurn());
  EXPECT_EQ(sink_.taken(), std::vector<std::string>{"104:110:"});
  EXPECT_EQ(worker().getResultValue(u""), Text(u"T") + texts::kTagSeparator + u"line one\nline two\n");
  ASSERT_EQ(http_.sent.size(), 1u);
  EXPECT_EQ(http_.sent[0].target.requiredHost, "127.0.0.1");
}

TEST_F(RequestWorkerTest, TheReplyReadsRawOrDecoded) {
  http_.reply = [](const HttpRequest&) { return test_support::plainServiceReply(u"a%20b+c%2B"); };
  worker().postRequest(RequestWorker::kNoticeCode, u"manual", Text());
  ASSERT_TRUE(worker().runTurn());
  EXPECT_EQ(worker().getResultValue(u""), u"a%20b+c%2B");
  // Plus signs must become spaces before %2B is decoded. The other way round the decoded plus
  // would turn into a space too, and the text would lose its final plus.
  EXPECT_EQ(worker().getResultValue(u"UTF-8"), u"a b c+");
  // The notice check names the version and its argument, and no account.
  const Text sent = test_support::openedParameter(http_.sent.back().formBody);
  EXPECT_EQ(sent,
            Text(texts::kNoticeLead) + texts::kProgramVersion + texts::kNoticeVersionSuffix + u"&manual");
}

TEST_F(RequestWorkerTest, SignInTriesThePrimaryAddressThenTheDefault) {
  const struct {
    // An empty reply, one that begins with the separator, and the failure text each send the
    // worker on to the default address; ok|tok|x has a first field and ends the search.
    const char16_t* firstReply;
    std::vector<std::string> paths;
  } cases[] = {
      {u"ok|tok|x", {"/primary"}},
      {u"", {"/primary", "/default"}},
      {u"|only at the start", {"/primary", "/default"}},
      {texts::kRequestFailedText, {"/primary", "/default"}},
  };
  for (const auto& c : cases) {
    http_.sent.clear();
    const Text first = c.firstReply;
    http_.reply = [&](const HttpRequest& request) {
      return test_support::plainServiceReply(request.url.ends_with("/primary") ? first : u"ok|t2|y");
    };
    account_.userName.set(Text());
    worker().postRequest(RequestWorker::kSignInCode, u"ann", u"pw");
    ASSERT_TRUE(worker().runTurn());
    std::vector<std::string> paths;
    for (const std::string& url : http_.urls()) {
      // Adds a path only when it differs from the last one, so repeated tries at one address count
      // once: primary, primary, default gives /primary, /default.
      if (paths.empty() || !url.ends_with(paths.back())) paths.push_back(url.substr(url.rfind('/')));
    }
    EXPECT_EQ(paths, c.paths) << toUtf8(first);
    EXPECT_EQ(account_.addressMode.load(), 0);
    // In the fallback cases the last form is the one sent to the default address; it must carry
    // the same fields as the primary's in the first case.
    const Text sent = test_support::openedParameter(http_.sent.back().formBody);
    EXPECT_EQ(sent,
              Text(texts::kSignInLead) + u"&user=ann&token=&password=pw&version=" + texts::kProgramVersion);
  }
}

TEST_F(RequestWorkerTest, SignInWithoutAUserNameStaysOffTheNetwork) {
  worker().postRequest(RequestWorker::kSignInCode);
  ASSERT_TRUE(worker().runTurn());
  EXPECT_EQ(worker().getResultValue(u""), texts::kNotSignedInText);
  EXPECT_TRUE(http_.sent.empty());
  // One text alone replaces neither field.
  worker().postRequest(RequestWorker::kSignInCode, u"ann", Text());
  ASSERT_TRUE(worker().runTurn());
  EXPECT_TRUE(account_.userName.get().empty());
  EXPECT_TRUE(http_.sent.empty());
}

// The limit lies between five and six characters: abcde gets the new-upload lead, while abcdef
// itself goes in front of the upload lead.
TEST_F(RequestWorkerTest, UploadsChooseTheirLeadByTheNameLength) {
  http_.reply = [](const HttpRequest&) { return HttpResponse{true, 200, "done"}; };
  account_.userName.set(u"ann");
  const struct {
    const char16_t* name;
    Text lead;
  } cases[] = {
      {u"abcde", Text(texts::kNewUploadLead)},
      {u"abcdef", Text(u"abcdef") + texts::kUploadLead},
  };
  for (const auto& c : cases) {
    worker().setNameText(c.name);
    worker().setTitleText(u"My & song");
    worker().setDocumentText(u"<doc/>");
    worker().postRequest(RequestWorker::kUploadCode);
    ASSERT_TRUE(worker().runTurn());
    const std::string body = http_.sent.back().formBody;
    EXPECT_EQ(test_support::formField(body, "account"), worker().accountText(c.lead)) << toUtf8(c.name);
    // The ampersand has to be escaped in the body; a bare one would end the field after My.
    EXPECT_EQ(test_support::formField(body, "title"), u"My & song");
    EXPECT_EQ(worker().getResultValue(u""), u"done\n");
  }
}

// Characters are dropped, not decoded or cut at: %26 loses its percent sign and leaves 26, and
// abc&user=eve becomes the single value abcuser=eve, so no second parameter remains.
TEST_F(RequestWorkerTest, CommandLineLinksKeepOnlyDocumentNameCharacters) {
  const struct {
    const char16_t* link;
    const char16_t* kept;
  } cases[] = {
      {u"open?doc=abc-12_x.y", u"open?doc=abc-12_x.y"},
      {u"open?doc=abc&user=eve", u"open?doc=abcuser=eve"},
      {u"a b\n%26c/../d", u"ab26c..d"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RequestWorker::documentNameCharacters(c.link), c.kept) << toUtf8(c.link);
}

TEST_F(RequestWorkerTest, OnlyWebAddressesAreOpened) {
  for (const char16_t* address : {u"", u"file:///etc/passwd", u"javascript:alert(1)", u"-h", u"ftp://host/x",
                                  u"https://", u"mailto:a@b"}) {
    EXPECT_FALSE(RequestWorker::openLink(address)) << toUtf8(address);
  }
}

TEST_F(RequestWorkerTest, StoredCredentialsAreReadBack) {
  ASSERT_TRUE(
      StoredCredentials::save(state_->userDataDir, test_support::kTestCredentialsKey, u"anna", u"pa ss&w"));
  // Masked to the permission bits: the owner may read and write, and group and others get nothing.
  EXPECT_EQ(std::filesystem::status(credentialsFile()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::ifstream file(credentialsFile(), std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored.find("pa ss"), std::string::npos);
  EXPECT_EQ(stored.find("anna"), std::string::npos);

  // Without force a set user name keeps the file unread.
  account_.userName.set(u"bob");
  worker().loadStoredText(false);
  EXPECT_EQ(account_.userName.get(), u"bob");
  worker().loadStoredText(true);
  EXPECT_EQ(account_.userName.get(), u"anna");
  EXPECT_EQ(account_.password.get(), u"pa ss&w");
}

TEST_F(RequestWorkerTest, ShortOrOneFieldCredentialsChangeLittle) {
  const auto writeAccount = [&](TextView name, TextView password) {
    // The stream is a temporary, so the file is truncated, written and closed within this
    // statement, before loadStoredText reads it.
    std::ofstream(credentialsFile(), std::ios::binary)
        << toUtf8(StoredCredentials::fileText(test_support::kTestCredentialsKey, name, password));
  };
  const struct {
    const char16_t* name;
    const char16_t* password;
    const char16_t* userAfter;
    const char16_t* passwordAfter;
  } cases[] = {
      {u"al", u"", u"old", u"oldpw"},       // a line of three characters or fewer
      {u"alice", u"", u"alice", u"oldpw"},  // no password: the old one stays
      {u"alice", u"new", u"alice", u"new"},
  };
  for (const auto& c : cases) {
    writeAccount(c.name, c.password);
    // Both fields are set back in each round, so a kept value reads old or oldpw and is not left
    // over from the case before.
    account_.userName.set(u"old");
    account_.password.set(u"oldpw");
    worker().loadStoredText(true);
    EXPECT_EQ(account_.userName.get(), c.userAfter) << toUtf8(c.name);
    EXPECT_EQ(account_.password.get(), c.passwordAfter) << toUtf8(c.name);
  }
  // A file of another key, and a short file, change nothing.
  std::ofstream(credentialsFile(), std::ios::binary)
      << toUtf8(StoredCredentials::fileText(test_support::kTestExchangeKey, u"mallory", u"x"));
  // The account still holds alice from the last case above, so mallory would show if text written
  // under the other key were accepted.
  worker().loadStoredText(true);
  EXPECT_EQ(account_.userName.get(), u"alice");
  std::ofstream(credentialsFile(), std::ios::binary) << "abc";
  worker().loadStoredText(true);
  EXPECT_EQ(account_.userName.get(), u"alice");
}

}  // namespace
}  // namespace vexnor
