/*
 * Feeds command words to a controller and checks what they do to the account and which requests
 * they queue on the worker. No worker thread runs here: each test takes the worker's turns itself,
 * and a recording client stands in for the network, so the outcome doesn't depend on timing. The
 * controller knows the worker and the results only after setWebService, which lets the same words
 * be tried with and without a service.
 */
#include "control/commands/web_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/command_words.h"
#include "control/control_texts.h"
#include "control/controller_fixture.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "control/web/web_service_results.h"
#include "control/web_fixture.h"

namespace vexnor {
namespace {

using test_support::ControllerTest;

class WebCommandsTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    worker_ = std::make_unique<RequestWorker>(*state_, account_, http_,
                                              test_support::serviceSettings("http://127.0.0.1:9"), sink_);
    // Built after the worker it refers to. The last argument runs handed-over work at once, on the
    // calling thread.
    results_ = std::make_unique<WebServiceResults>(*state_, *worker_, host_, *boxes_,
                                                   [](std::function<void()> work) { work(); });
    recordCodes({ScoreEngine::kOpenCode, ScoreEngine::kSaveCode});
  }
  void TearDown() override {
    // The results refer to the worker and both refer to the state, so they go in this order and
    // before the base class's tear-down.
    results_.reset();
    worker_.reset();
    ControllerTest::TearDown();
  }

  void run(const char16_t* word) { controller_->dispatch(Text(words::kCommandKey) + u"=" + word, 0); }
  // The addresses the worker's queued requests went to.
  std::vector<std::string> sentRequests() {
    // The end code queues behind whatever the command posted, so those requests get their turns
    // before runTurn returns false.
    worker_->postRequest(RequestWorker::kEndCode);
    while (worker_->runTurn()) {
    }
    return http_.urls();
  }

  WebAccount account_;
  test_support::FakeHttpClient http_;
  test_support::RecordingResultSink sink_;
  test_support::RecordingHost host_;
  std::unique_ptr<RequestWorker> worker_;
  std::unique_ptr<WebServiceResults> results_;
};

TEST_F(WebCommandsTest, DoNothingWithoutAWebService) {
  // With a service the toggle would clear this token, so its survival shows that the command did
  // nothing.
  account_.token.set(u"tok");
  for (const char16_t* word : {words::kAccountToggle, words::kSignOut, words::kContentRefresh,
                               words::kStartupRequests, words::kHelpLinkFirst, words::kNoticeLinkOpen}) {
    run(word);
  }
  EXPECT_EQ(account_.token.get(), u"tok");
  EXPECT_TRUE(sentRequests().empty());
}

TEST_F(WebCommandsTest, AccountToggleSignsOutWhenSignedInAndInOtherwise) {
  controller_->setWebService(results_.get(), worker_.get());
  account_.token.set(u"tok");
  run(words::kAccountToggle);
  EXPECT_TRUE(account_.token.get().empty());
  EXPECT_TRUE(sentRequests().empty());

  account_.userName.set(u"ann");
  account_.password.set(u"pw");
  run(words::kAccountToggle);
  EXPECT_FALSE(sentRequests().empty());
  // Kept as the command after sign-in, the toggle would sign out again at once.
  EXPECT_TRUE(account_.pendingCommand.get().empty());
}

TEST_F(WebCommandsTest, OnlineListCommandsGoToTheStoreOnlyWithAService) {
  panel_->setTextEntryArea(&entryBox);
  entryBox.shownText = u"Title";
  account_.token.set(u"tok");
  for (const bool withService : {false, true}) {
    controller_->setWebService(withService ? results_.get() : nullptr, withService ? worker_.get() : nullptr);
    for (const char16_t* word : {words::kEntryOpen, words::kEntrySave, words::kEntryDelete}) {
      // The client's list grows over the whole test, so without this a request of an earlier word
      // would count for the next one.
      http_.sent.clear();
      layouts_->showLayout(texts::kOnlineListLayoutName, *panel_);
      state_->documentPath.set(u"/kept.vxa");
      run(word);
      runEngine();
      EXPECT_EQ(sentRequests().empty(), !withService) << toUtf8(word);
      // Nothing is saved or opened locally for the online list.
      EXPECT_TRUE(handledCodes().empty()) << toUtf8(word);
    }
  }
}

}  // namespace
}  // namespace vexnor
