#include "control/web/web_service_results.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "control/panel/settings_store.h"
#include "control/panel_fixture.h"
#include "control/web/request_worker.h"
#include "control/web/stored_credentials.h"
#include "control/web/web_texts.h"
#include "control/web_fixture.h"
#include "foundation/text_codec.h"

namespace vexnor {
namespace {

using test_support::FakeHttpClient;
using test_support::RecordingHost;
using test_support::RecordingResultSink;

// An account field as a sign-in reply carries it: Base64 with '-' and '@', unpadded.
Text accountField(const std::string& text) {
  Text encoded = fromUtf8(TextCodec::encode(text));
  while (!encoded.empty() && encoded.back() == u'=') encoded.pop_back();
  return TextHelpers::replaceAll(TextHelpers::replaceAll(encoded, u"+", u"-"), u"/", u"@");
}

class WebServiceResultsTest : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    std::filesystem::create_directories(folder_->path() / "user");
    state_->viewWidth = 2000;
    writeData("box-links.def",
              "boxLink-0,Zero,1,links\nboxLink-1,One,1,links\nboxLink-2,Two,1,links\n"
              "boxLink-2,Two again,1,links\n");
    worker_ = std::make_unique<RequestWorker>(*state_, account_, http_,
                                              test_support::serviceSettings("http://127.0.0.1:9"), sink_);
    boxes_ = std::make_unique<SettingsStore>(*state_);
    results_ = std::make_unique<WebServiceResults>(*state_, *worker_, host_, *boxes_,
                                                   [](std::function<void()> work) { work(); });
    // Each report of the worker reaches the results as the controller forwards it.
    sink_.onResult = [this](int, const Text& value) {
      results_->handleNotification(std::stoi(toUtf8(value)));
    };
  }

  // Runs one request whose exchange answers `reply`.
  void answer(int code, TextView reply, Text value = {}) {
    const Text text(reply);
    http_.reply = [text](const HttpRequest&) { return test_support::plainServiceReply(text); };
    worker_->postRequest(code, std::move(value), Text());
    ASSERT_TRUE(worker_->runTurn());
  }
  // The fetch addresses that the queued requests ask for, in order.
  std::vector<std::string> queuedFetches() {
    http_.sent.clear();
    http_.reply = [](const HttpRequest&) { return HttpResponse{}; };
    sink_.onResult = nullptr;
    worker_->postRequest(RequestWorker::kEndCode);
    while (worker_->runTurn()) {
    }
    return http_.urls();
  }

  WebAccount account_;
  FakeHttpClient http_;
  RecordingResultSink sink_;
  RecordingHost host_;
  std::unique_ptr<RequestWorker> worker_;
  std::unique_ptr<SettingsStore> boxes_;
  std::unique_ptr<WebServiceResults> results_;
};

TEST_F(WebServiceResultsTest, SignInRepliesSetTheAccountByTheirFields) {
  const Text name = accountField("Zoë");        // 4 bytes: two '=' left out
  const Text password = accountField("p?>w~");  // '+' and '/' in its Base64
  const struct {
    Text reply;
    bool success;
    const char16_t* token;
    Text user;
    Text password;
  } cases[] = {
      {u"ok|tok1|third|4|5|6|" + name + u"|" + password, true, u"tok1", u"Zoë", u"p?>w~"},
      {u" ok |tok2 |third", true, u"tok2", u"", u""},
      {u"ok|tok3", false, u"", u"", u""},
      {u"no|tok4|third", false, u"", u"", u""},
      {u"", false, u"", u"", u""},
  };
  for (const auto& c : cases) {
    account_.userName.set(u"old");
    const Text result = results_->applySignInReply(c.reply);
    EXPECT_EQ(result, c.success ? Text(u"third") : c.reply) << toUtf8(c.reply);
    EXPECT_EQ(account_.token.get(), c.token) << toUtf8(c.reply);
    EXPECT_EQ(account_.userName.get(), c.user) << toUtf8(c.reply);
    EXPECT_EQ(account_.password.get(), c.password) << toUtf8(c.reply);
  }
  // The named account was remembered, enciphered, and reads back.
  account_.userName.set(Text());
  worker_->loadStoredText(true);
  EXPECT_EQ(account_.userName.get(), u"Zoë");
  EXPECT_EQ(account_.password.get(), u"p?>w~");
}

TEST_F(WebServiceResultsTest, TheGuestAccountIsNotRemembered) {
  results_->applySignInReply(u"ok|t|x|4|5|6|" + accountField("guest") + u"|" + accountField("pw"));
  EXPECT_FALSE(std::filesystem::exists(folder_->path() / "user" / "account.dat"));
}

TEST_F(WebServiceResultsTest, ASuccessfulSignInRunsThePendingCommandOnce) {
  account_.pendingCommand.set(u"cmd=listOnline");
  account_.userName.set(u"ann");
  answer(RequestWorker::kSignInCode, u"ok|t|x");
  account_.userName.set(u"ann");
  answer(RequestWorker::kSignInCode, u"ok|t|x");
  EXPECT_EQ(host_.taken(),
            (std::vector<std::string>{"remove|Signing in...", "run|cmd=listOnline|0", "engine|1",
                                      "remove|Signing in...", "defaultLayout", "engine|1"}));
  EXPECT_TRUE(account_.pendingCommand.get().empty());
}

TEST_F(WebServiceResultsTest, AFailedSignInShowsTheReplyAndEmptySignInEntries) {
  account_.pendingCommand.set(u"cmd=listOnline");
  account_.userName.set(u"ann");
  answer(RequestWorker::kSignInCode, u"denied%20here|x");
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"remove|Signing in...", "status|denied here|x",
                                                     "textBar", "signInEntries", "engine|1"}));
  EXPECT_EQ(account_.pendingCommand.get(), u"cmd=listOnline");
}

TEST_F(WebServiceResultsTest, NoticesAreShownAndNeverStopAnything) {
  const Text link10 = u"https://ab";
  const Text link11 = u"https://abc";
  const struct {
    Text reply;
    std::vector<std::string> calls;
    Text storedLink;
  } cases[] = {
      {u"stopping|" + link10, {"statusA|" + toUtf8(texts::kStoppingNoticeText)}, u""},
      {u"stopping|" + link11,
       {"status|" + toUtf8(texts::kStoppingNoticeText) + "|" + toUtf8(texts::kStoppingNoticeItem)},
       link11},
      {u"notice|" + link11,
       {"status|" + toUtf8(texts::kPlainNoticeText) + "|" + toUtf8(texts::kPlainNoticeItem)},
       link11},
      {u"notice|" + link10, {}, u""},
      {u"update|" + link11, {"statusA|" + toUtf8(texts::kUpdateNoticeText)}, link11},
      {u"other|" + link11, {}, u""},
  };
  // An upload named before the notices arrive keeps its name.
  worker_->setNameText(u"stored-doc");
  for (const auto& c : cases) {
    worker_->setNoticeLink(Text());
    answer(RequestWorker::kNoticeCode, c.reply);
    std::vector<std::string> expected{"remove|" + toUtf8(texts::kStartupCheckStatus)};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(host_.taken(), expected) << toUtf8(c.reply);
    EXPECT_EQ(worker_->noticeLink(), c.storedLink) << toUtf8(c.reply);
  }
  answer(RequestWorker::kUploadCode, u"stored");
  EXPECT_TRUE(
      test_support::formField(http_.sent.back().formBody, "account").starts_with(u"stored-doc&action="));
}

TEST_F(WebServiceResultsTest, ADownloadWaitsForTheUnsavedChangesCheck) {
  account_.token.set(u"t");
  host_.saved = false;
  answer(RequestWorker::kDownloadCode, u"<score/>", u"song1");
  const std::string path = toUtf8(state_->userDataDir + texts::kDownloadFileName);
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"checkSaved|" + toUtf8(texts::kReloadDownloadCommand)}));
  results_->reloadPendingDownload();
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"engine|33|" + path + "|<score/>"}));
  // Held once: a second reload does nothing.
  results_->reloadPendingDownload();
  EXPECT_TRUE(host_.taken().empty());

  host_.saved = true;
  answer(RequestWorker::kDownloadCode, u"<score2/>", u"song2");
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"checkSaved|" + toUtf8(texts::kReloadDownloadCommand),
                                                     "engine|33|" + path + "|<score2/>"}));
  // A failed download replaces nothing.
  http_.reply = [](const HttpRequest&) { return HttpResponse{}; };
  worker_->postRequest(RequestWorker::kDownloadCode, u"song3", Text());
  ASSERT_TRUE(worker_->runTurn());
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"remove|" + toUtf8(texts::kDownloadStatus),
                                                     "statusA|" + toUtf8(texts::kRequestFailedText)}));
}

TEST_F(WebServiceResultsTest, AStoredChangeFetchesTheListAgain) {
  answer(RequestWorker::kDeleteCode, u"deleted");
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"remove|" + toUtf8(texts::kStoreStatus),
                                                     "items|" + toUtf8(texts::kListStatus)}));
  answer(RequestWorker::kNoticeCode, u"x");  // the list request went in before this one
  host_.taken();
  EXPECT_EQ(sink_.taken(), (std::vector<std::string>{"104:37:", "104:32:"}));
}

TEST_F(WebServiceResultsTest, ChainTextsFetchOnlyWhatTheirMarkersFind) {
  const Text ok = u"<main><a class=\"download\" href=\"https://host/file.zip\">";
  const struct {
    Text text;
    std::vector<std::string> fetched;
  } cases[] = {
      {ok, {"https://host/file.zip"}},
      {u"<a class=\"download-current\" x=\"https://first\"><main class=\"download\" \"https://second\"",
       {"https://second"}},
      {u"<main><a href=\"https://host/none\">", {}},
      {u"<main class=\"download\">\" but https:// has no end", {}},
      {u"<main class=\"download\"> no address", {}},
  };
  for (const auto& c : cases) {
    results_->handleFetchedText(Text(texts::kChainSecondTag) + texts::kTagSeparator + c.text);
    EXPECT_EQ(queuedFetches(), c.fetched) << toUtf8(c.text);
  }
  // The first step's text is the next address; an empty text ends the chain.
  results_->handleFetchedText(Text(texts::kChainFirstTag) + texts::kTagSeparator + u"https://host/page\n");
  results_->handleFetchedText(Text(texts::kChainFirstTag) + texts::kTagSeparator);
  results_->handleFetchedText(Text(texts::kChainThirdTag) + texts::kTagSeparator + u"https://host/next");
  EXPECT_EQ(queuedFetches(), std::vector<std::string>{"https://host/page"});
  EXPECT_TRUE(host_.taken().empty());
}

TEST_F(WebServiceResultsTest, TheLinkBoxTakesLinesByTheirNumber) {
  results_->handleFetchedText(Text(texts::kLinkBoxTag) + texts::kTagSeparator +
                              u"https://a|First%20link\nonly-one-field\nhttps://c|Third\n");
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"run|" + toUtf8(texts::kShowLinkBoxCommand) + "|0"}));
  const auto box = boxes_->findEntryByPrefix(texts::kLinkBoxName);
  ASSERT_TRUE(box);
  std::vector<std::string> items;
  for (const PanelItem& item : box->items())
    items.push_back(toUtf8(item.name + u"=" + item.fullText + u"," + item.text));
  EXPECT_EQ(items, (std::vector<std::string>{"boxLink-0=https://a,First link", "boxLink-1=,One",
                                             "boxLink-2=,Two", "boxLink-2=https://c,Third"}));
  // An empty fetched text changes nothing, whatever its tag.
  results_->handleFetchedText(Text(texts::kLinkBoxTag) + texts::kTagSeparator);
  EXPECT_TRUE(host_.taken().empty());
}

TEST_F(WebServiceResultsTest, StartUpRequestsAndSignOut) {
  results_->postStartupRequests(false);
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"status|" + toUtf8(texts::kStartupCheckStatus)}));
  http_.reply = [](const HttpRequest&) { return HttpResponse{}; };
  sink_.onResult = nullptr;
  for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(worker_->runTurn());
  ASSERT_GE(http_.sent.size(), 3u);
  EXPECT_EQ(test_support::openedParameter(http_.sent[0].formBody).ends_with(u"&manual"), true);
  const std::vector<std::string> urls = http_.urls();
  EXPECT_EQ(urls[urls.size() - 2], "http://127.0.0.1:9/" + toUtf8(texts::kContentPath));
  EXPECT_EQ(urls.back(), "http://127.0.0.1:9/" + toUtf8(texts::kLinkBoxPath));

  ASSERT_TRUE(
      StoredCredentials::save(state_->userDataDir, test_support::kTestCredentialsKey, u"anna", u"pw12"));
  account_.token.set(u"t");
  account_.userName.set(u"someone");
  results_->signOut();
  EXPECT_TRUE(account_.token.get().empty());
  EXPECT_EQ(host_.taken(), (std::vector<std::string>{"textBar", "signInEntries|anna|pw12"}));
}

}  // namespace
}  // namespace vexnor
