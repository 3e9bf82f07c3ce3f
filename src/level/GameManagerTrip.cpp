// The passenger trip: the load and unload prompts, the pick-up, boarding and drop-off
// cut-scenes, and the objective panels' OK buttons.
#include "common/Required.h"
#include "level/GameManager.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/render/Animator.h"

namespace cb {

// The bus stays frozen from this prompt until firstTrigger releases it at the end of the pick-up.
void GameManager::OnFirstTriggerLoadPanel() {
    freezeBus();
    LoadUnloadPanel->setActive(true);
    LoadButton->setActive(true);
}

void GameManager::onFirstTrigger() { startSequence(firstTrigger()); }

// The drop-off counterpart: secondTrigger hides the button and later releases the bus.
void GameManager::On2ndTriggerUnLoadPanel() {
    LoadUnloadPanel->setActive(true);
    freezeBus();
    UnloadButton->setActive(true);
}

void GameManager::onSecondTrigger() { startSequence(secondTrigger()); }

void GameManager::characterInteractWithCarDoorFunction() {
    startSequence(characterInteractWithCarDoorForEntering());
}

// TimeManager leaves the clock stopped at level start, so closing this panel is what sets it
// going.
void GameManager::onStartGameObjectiveOkButtonClick() {
    startGameObjectivePanel->setActive(false);
    setTimerRunning(true);
}

void GameManager::onFirstTriggerObjectiveOkButtonClick() {
    onFirstTriggerObjectivePanel->setActive(false);
    letsGoSound->play();
    setTimerRunning(true);
}

void GameManager::onSecondTriggerObjectiveOkButtonClick() {
    onSecondTriggerObjectivePanel->setActive(false);
    setTimerRunning(true);
}

// Plays the pick-up: halts the run, sets the bus on its mark, shows the cut-scene at half speed,
// then puts the passengers in and hands control back with the clock running.
Sequence GameManager::firstTrigger() {
    LoadButton->setActive(false);
    stopFuelBurn();
    setTimerRunning(false);
    stopCarSound();
    busController().engineAudio = false;
    firstTriggerObjectiveText->text = firstTriggerObjective[levelNumber()];
    {
        const Transform& setDown = firstTriggerCarPositionOnEachLevel[levelNumber()]->transform();
        glm::vec3 p = setDown.position();
        // Only the height differs from the mark: a mark at y = 1 puts the bus at y = 4, turned the
        // same way.
        bus().transform().setPosition({p.x, p.y + 3.0f, p.z});
        bus().transform().setEulerAngles(setDown.eulerAngles());
    }
    // The cubes hand over stage by stage: first to second here, second to third in secondTrigger,
    // and levelComplete switches off the third.
    firstTriggerCube[levelNumber()]->setActive(false);
    secondTriggerCube[levelNumber()]->setActive(true);
    FlashPanel->setActive(true);
    co_await wait(0.5);

    // Half speed lasts until the scale is set back to 1 below; without that the level would go on
    // slowed.
    time().timeScale = 0.5f;
    vehicleCamera->setActive(false);
    carAnimationCamera[busNumber()]->setActive(true);
    co_await wait(2.0);

    characterOnEachLevel[levelNumber()]->setActive(false);
    // Shows this level's passengers in whichever bus is active. secondTrigger hides them through
    // busNumber(), so the two must mean the same bus.
    for (int b = 0; b <= 3; ++b)
        if (carToPlay[b]->activeInHierarchy()) passengerGroup(b)[levelNumber()]->setActive(true);
    co_await wait(0.5);

    // The cube has been inactive since the sequence began; its map marker goes only now.
    required<MinimapMarker>(*firstTriggerCube[levelNumber()], "minimap marker").remove();
    GameObject& arrows = *arrowPrintsOnEachLevel[levelNumber()];
    // The arrow sets follow the stages: child 0 until the pick-up, child 1 until the drop-off,
    // child 2 until the finish.
    arrows.child(0).setActive(false);
    arrows.child(1).setActive(true);
    canvas->setActive(true);
    FlashPanel->setActive(false);
    vehicleCamera->setActive(true);
    time().timeScale = 1;
    carAnimationCamera[busNumber()]->setActive(false);
    setTimerRunning(true);
    playCarSounds();
    releaseBus();
    log("First Trigger Entered");
    giveControl();
}

// The boarding variant ends on the objective panel, so the clock is not restarted here but by
// onFirstTriggerObjectiveOkButtonClick.
Sequence GameManager::characterInteractWithCarDoorForEntering() {
    required<Animator>(*carRightDoorOnEachLevel[busNumber()], "animator").SetBool("Open Car Door", true);
    required<Animator>(*characterOnEachLevel[levelNumber()], "animator").SetBool("Walk To Enter Car", true);
    // A fixed time, not tied to the end of the animations: a walk longer than seven seconds would
    // be cut short when the character is hidden below.
    co_await wait(7.0);

    onFirstTriggerObjectivePanel->setActive(true);
    vehicleCamera->setActive(true);
    carAnimationCamera[busNumber()]->setActive(false);
    canvas->setActive(true);
    releaseBus();
    giveControl();
    playCarSounds();
    characterOnEachLevel[levelNumber()]->setActive(false);
}

// Mirrors firstTrigger for the drop-off, without moving the bus.
Sequence GameManager::secondTrigger() {
    UnloadButton->setActive(false);
    stopFuelBurn();
    setTimerRunning(false);
    secondTriggerObjectiveText->text = secondTriggerObjective[levelNumber()];
    stopCarSound();
    secondTriggerCube[levelNumber()]->setActive(false);
    thirdTriggerCube[levelNumber()]->setActive(true);
    FlashPanel->setActive(true);
    co_await wait(0.5);

    time().timeScale = 0.5f;
    vehicleCamera->setActive(false);
    SecondTriggerAnimCamera[busNumber()]->setActive(true);
    co_await wait(2.0);

    // The riding passengers vanish and the set-down objects appear in the same step, while the
    // cut-scene camera is still on.
    passengerGroup(busNumber())[levelNumber()]->setActive(false);
    required<MinimapMarker>(*secondTriggerCube[levelNumber()], "minimap marker").remove();
    ObjectsOnSecondTriger[levelNumber()]->setActive(true);
    co_await wait(0.5);

    FlashPanel->setActive(false);
    // The clock stays stopped behind this panel; its OK handler starts it again.
    onSecondTriggerObjectivePanel->setActive(true);
    vehicleCamera->setActive(true);
    time().timeScale = 1;
    SecondTriggerAnimCamera[busNumber()]->setActive(false);
    canvas->setActive(true);
    releaseBus();
    giveControl();
    playCarSounds();
    GameObject& arrows = *arrowPrintsOnEachLevel[levelNumber()];
    arrows.child(1).setActive(false);
    arrows.child(2).setActive(true);
    log("Second Trigger Entered");
}

}  // namespace cb
