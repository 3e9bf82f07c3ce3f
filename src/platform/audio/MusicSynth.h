#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cb {

/// Renders a short song (chords, bass, drums, an electric piano part and a melody written
/// from the chords) into a seamlessly looping mono clip. Notes and reverb that ring past the
/// end of the loop are folded back onto its start, so the last sample leads into the first.
class MusicSynth {
public:
    enum class Style { Pop, Drive, Lounge };

    struct Song {
        std::string name;
        double bpm = 120.0;
        int tonic = 62;               // MIDI note of the key's tonic, near the melody's range
        std::vector<int> chords;      // one per bar: scale degree 0-6 of the major key
        bool sevenths = false;
        Style style = Style::Pop;
        std::uint32_t seed = 1;
        std::vector<int> phrases;     // one per four bars: melody shape 0 or 1, or -1 for none
    };

    static Song drive1();
    static Song drive2();
    static Song menu();

    static AudioClipPtr render(const Song& song);
};

}  // namespace cb
