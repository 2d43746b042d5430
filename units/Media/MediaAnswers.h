// Turns the media library's later answers (metadata, decoded pictures,
// playback and medium status, renderer pushes) into the events the bridge
// hands to the screens.
#pragma once

namespace Media {

// Registers the receivers with the library; the answers then arrive on the
// GUI thread as events broadcast to the bridge's root.
void StartAnswerDelivery();

}  // namespace Media
