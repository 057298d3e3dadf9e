// Fixed texts of the playback thread, each spelled once.
#pragma once

namespace vexnor::texts {

// Diagnostics. The first is followed by the sequencer's reason, the next two by what failed.
inline constexpr char kPlaybackNotStarted[] = "playback: the piece was not started: ";
inline constexpr char kPlaybackTurnFailed[] = "playback: a turn failed, playback goes on: ";
inline constexpr char kPlaybackReportFailed[] = "playback: a notification failed: ";
inline constexpr char kPlaybackSeekRefused[] = "the sequencer refused the start point";
inline constexpr char kPlaybackStartRefused[] = "the sequencer did not start";
inline constexpr char kPlaybackUnknownFailure[] = "an unknown failure";
inline constexpr char kPlaybackThreadName[] = "playback";
// The user's notice of a start that failed, followed by the reason without its log prefix.
inline constexpr char16_t kPlaybackNotStartedNotice[] = u"Playback did not start: ";
inline constexpr char kPlaybackLogPrefix[] = "playback: ";

}  // namespace vexnor::texts
