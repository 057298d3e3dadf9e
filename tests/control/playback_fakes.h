// The playback thread's world in tests: sequencers whose position the test moves, and a sink
// that records the notifications.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "control/notification_sink.h"
#include "foundation/text.h"
#include "platform/audio/midi_sequencer_source.h"

namespace vexnor::test_support {

// One opened piece as the test sees and moves it. Shared between the test and the thread's
// sequencer, so every access takes the lock.
class FakePiece {
 public:
  explicit FakePiece(std::int64_t length) : length_(length) {}

  void moveTo(std::int64_t position) {
    std::scoped_lock lock(mutex_);
    position_ = position;
  }
  bool running() const {
    std::scoped_lock lock(mutex_);
    return running_ && position_ < length_;
  }
  bool closed() const {
    std::scoped_lock lock(mutex_);
    return closed_;
  }
  std::optional<std::int64_t> seekedTo() const {
    std::scoped_lock lock(mutex_);
    return seekedTo_;
  }
  int starts() const {
    std::scoped_lock lock(mutex_);
    return starts_;
  }

  // What the piece refuses, or whether its questions throw, set by the test.
  void refuseSeek() {
    std::scoped_lock lock(mutex_);
    refuseSeek_ = true;
  }
  void refuseStart() {
    std::scoped_lock lock(mutex_);
    refuseStart_ = true;
  }
  void failQuestions(bool fail) {
    std::scoped_lock lock(mutex_);
    failQuestions_ = fail;
  }

  // ---- The sequencer's side ----
  std::int64_t askLength() const {
    std::scoped_lock lock(mutex_);
    check();
    return length_;
  }
  std::int64_t askPosition() const {
    std::scoped_lock lock(mutex_);
    check();
    return closed_ ? closedPosition_ : std::min(position_, length_);
  }
  bool askRunning() const {
    std::scoped_lock lock(mutex_);
    check();
    return running_ && position_ < length_;
  }
  bool seek(std::int64_t tick) {
    std::scoped_lock lock(mutex_);
    if (closed_ || refuseSeek_) return false;
    seekedTo_ = tick;
    position_ = tick;
    return true;
  }
  bool start() {
    std::scoped_lock lock(mutex_);
    if (closed_ || refuseStart_) return false;
    running_ = true;
    ++starts_;
    return true;
  }
  bool stop() {
    std::scoped_lock lock(mutex_);
    running_ = false;
    return true;
  }
  void close() {
    std::scoped_lock lock(mutex_);
    if (!closed_) closedPosition_ = std::min(position_, length_);
    running_ = false;
    closed_ = true;
  }

 private:
  void check() const {
    if (failQuestions_) throw std::runtime_error("the sequencer does not answer");
  }

  mutable std::mutex mutex_;
  const std::int64_t length_;
  std::int64_t position_ = 0;
  std::int64_t closedPosition_ = 0;
  bool running_ = false;
  bool closed_ = false;
  bool refuseSeek_ = false;
  bool refuseStart_ = false;
  bool failQuestions_ = false;
  std::optional<std::int64_t> seekedTo_;
  int starts_ = 0;
};

class FakeSequencer final : public MidiSequencer {
 public:
  explicit FakeSequencer(std::shared_ptr<FakePiece> piece) : piece_(std::move(piece)) {}

  std::int64_t tickLength() const override { return piece_->askLength(); }
  std::int64_t tickPosition() const override { return piece_->askPosition(); }
  bool seek(std::int64_t tick) override { return piece_->seek(tick); }
  bool start() override { return piece_->start(); }
  bool stop() override { return piece_->stop(); }
  bool isRunning() const override { return piece_->askRunning(); }
  void close() override { piece_->close(); }

 private:
  std::shared_ptr<FakePiece> piece_;
};

// Files the test has put in place, by path; any other path cannot be opened.
class FakeSequencers final : public MidiSequencerSource {
 public:
  static constexpr char kMissing[] = "no such file";

  // The piece that the next open of the path gives.
  std::shared_ptr<FakePiece> put(const Text& path, std::int64_t length) {
    std::scoped_lock lock(mutex_);
    auto piece = std::make_shared<FakePiece>(length);
    files_[path] = piece;
    return piece;
  }

  // Opening the path throws.
  void breakOn(const Text& path) {
    std::scoped_lock lock(mutex_);
    broken_.push_back(path);
  }

  SequencerOpening open(TextView path) override {
    std::scoped_lock lock(mutex_);
    ++opens_;
    if (std::find(broken_.begin(), broken_.end(), path) != broken_.end())
      throw std::runtime_error("the synthesizer broke");
    const auto found = files_.find(Text(path));
    if (found == files_.end()) return SequencerOpening{nullptr, kMissing};
    return SequencerOpening{std::make_unique<FakeSequencer>(found->second), {}};
  }

  int opens() const {
    std::scoped_lock lock(mutex_);
    return opens_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<Text, std::shared_ptr<FakePiece>> files_;
  std::vector<Text> broken_;
  int opens_ = 0;
};

// Records every notification; a test may act inside one, as the controller does.
class RecordingSink final : public NotificationSink {
 public:
  void handleNotification(int code) override {
    {
      std::scoped_lock lock(mutex_);
      codes_.push_back(code);
    }
    arrived_.notify_all();
    if (onNotification) onNotification(code);
  }

  std::vector<int> codes() const {
    std::scoped_lock lock(mutex_);
    return codes_;
  }
  // The codes since the last take.
  std::vector<int> take() {
    std::scoped_lock lock(mutex_);
    return std::exchange(codes_, {});
  }
  int count(int code) const {
    std::scoped_lock lock(mutex_);
    return static_cast<int>(std::count(codes_.begin(), codes_.end(), code));
  }
  // Waits until the code has come, at most for the bound; whether it came.
  template <typename Duration>
  bool waitFor(int code, Duration bound) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, bound,
                             [&] { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); });
  }

  std::function<void(int)> onNotification;

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<int> codes_;
};

}  // namespace vexnor::test_support
