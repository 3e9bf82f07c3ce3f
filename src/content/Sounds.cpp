#include "content/Sounds.h"

#include "platform/audio/Synth.h"

namespace cb::content {

const Sounds& sounds() {
    static const Sounds s = [] {
        Sounds x;
        x.engine = Synth::engine();
        x.horn = Synth::hornLoop();
        x.brakeHiss = Synth::brakeHiss();
        x.indicator = Synth::indicator();
        x.click = Synth::buttonClick();
        x.coins = Synth::coins();
        x.moneyEarned = Synth::moneyEarned();
        x.timeOut = Synth::timeOutWarning();
        x.letsGo = Synth::letsGo();
        x.musicDrive1 = Synth::musicDrive1();
        x.musicDrive2 = Synth::musicDrive2();
        x.musicMenu = Synth::musicMenu();
        return x;
    }();
    return s;
}

}  // namespace cb::content
